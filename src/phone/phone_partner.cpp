/*
 * Runs the family's page for phones on the home network and relays between their sockets and the
 * main window. HTTP requests pass a rate check, an origin check and, past the public files and
 * pairing, a cookie check in OnRequest. The catalogue and pictures are answered later, through
 * server_->Respond, once background jobs finish. Socket messages are checked in OnSocketText,
 * queued in actions_ in arrival order, and handed to the screen only from the front, so a quick
 * action waits behind an earlier picture still decoding. Phone questions wait in questions_ and
 * are asked from a timer. Stop cancels every pending job and timer so that no callback outlives
 * the server.
 */
#include "phone/phone_partner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <set>

#include "platform/local_network.h"
#include "preferences/preferences.h"

namespace brindoma {

namespace {

// An answer given now; the final false is the flag that Later sets to true, where the reply is
// sent afterwards through Respond.
platform::PageResponse Text(int status, const QByteArray& body) {
  return {status, "text/plain; charset=utf-8", body, {}, false};
}

platform::PageResponse Later() { return {0, {}, {}, {}, true}; }

// Files come from the program's Qt resources under ":/pagina/"; a resource that cannot be opened
// gives an empty 404.
platform::PageResponse Asset(const char* name, const QByteArray& type) {
  QFile file(QStringLiteral(":/pagina/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return Text(404, "");
  return {200, type, file.readAll(), {}, false};
}

QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// JSON numbers are doubles; ids reach at most 2^48 - 1 (the bound OnSocketText checks), well
// inside a double's 53 exact bits.
QJsonValue Number(int64_t id) { return static_cast<double>(id); }

}  // namespace

// pairing_ is declared after hooks_, so hooks_ already holds the moved hooks when pairing_ copies
// trace and tell_carer from it.
PhonePartner::PhonePartner(platform::Platform& platform, PhoneScreen& screen, QString directory, Hooks hooks)
    : platform_(platform),
      screen_(screen),
      directory_(std::move(directory)),
      hooks_(std::move(hooks)),
      pairing_(platform, directory_, {hooks_.trace, hooks_.tell_carer}) {}

PhonePartner::~PhonePartner() {
  // The server goes first: nothing may reach this partner while it ends.
  Stop();
}

// The server is reset before anything else so no delegate call arrives mid-teardown; each
// background job and the question timer is cancelled so none of their callbacks runs against the
// cleared state. The waiting request ids belonged to the old server and are dropped, while
// library_ and pairing_ are kept.
void PhonePartner::Stop() {
  server_.reset();
  sockets_.clear();
  connections_total_ = 0;
  per_network_.clear();
  if (library_job_) platform_.CancelDecode(library_job_);
  library_job_ = 0;
  library_waiting_.clear();
  for (const auto& [id, job] : picture_jobs_) platform_.CancelDecode(job);
  picture_jobs_.clear();
  pictures_waiting_.clear();
  for (const Action& action : actions_) {
    if (action.decode) platform_.CancelDecode(action.decode);
  }
  actions_.clear();
  questions_.clear();
  if (question_timer_) platform_.StopTimer(question_timer_);
  question_timer_ = 0;
}

// The fixed code is applied even when the page is off. A running server on the same port is left
// alone; any other change stops everything and listens afresh with the pairing reloaded.
void PhonePartner::Configure(const PreferenceValues& values) {
  pairing_.set_fixed_code(values.phone_code);
  if (!values.phone_enabled) {
    if (server_) hooks_.trace("telemóveis: página desligada");
    Stop();
    return;
  }
  // Example: running on 31280 and asked for 31280 returns here; asked for 31281 stops, reloads and
  // listens on 31281.
  if (server_ && port_ == values.phone_port) return;
  Stop();
  pairing_.Load();
  auto server = platform_.CreatePageServer(this);
  QString why;
  // On failure server_ stays empty, so listening() reports false, and the carer is told when a
  // tell_carer hook is set.
  if (!server->Listen(values.phone_port, platform::PageLimits{}, &why)) {
    hooks_.trace("telemóveis: a página não abriu: " + why.toStdString());
    if (hooks_.tell_carer) hooks_.tell_carer(QStringLiteral("telemóvel: a página não abriu (%1)").arg(why));
    return;
  }
  server_ = std::move(server);
  port_ = values.phone_port;
  hooks_.trace("telemóveis: página na porta " + std::to_string(port_));
  // Walked once now, in the background, and again only when it changes.
  RefreshLibrary();
}

void PhonePartner::Changed() {
  if (on_change_) on_change_();
}

void PhonePartner::OpenPairing() {
  pairing_.OpenWindow();
  Changed();
}

void PhonePartner::ClosePairing() { pairing_.CloseWindow(); }

// Distinct phones, not sockets: sockets of phones 3, 3 and 5 count as 2, since one phone may hold
// two tabs.
int PhonePartner::phones_connected() const {
  std::set<int> phones;
  for (const auto& [socket, connection] : sockets_) phones.insert(connection.phone);
  return static_cast<int>(phones.size());
}

bool PhonePartner::connected(int phone) const {
  for (const auto& [socket, connection] : sockets_) {
    if (connection.phone == phone) return true;
  }
  return false;
}

bool PhonePartner::RemovePhone(int phone) {
  const bool saved = pairing_.Remove(phone);
  // Its sockets are collected first and then ended: ending one changes the
  // list being walked.
  std::vector<int> theirs;
  for (const auto& [socket, connection] : sockets_) {
    if (connection.phone == phone) theirs.push_back(socket);
  }
  for (const int socket : theirs) EndSocket(socket, "removido");
  Changed();
  return saved;
}

// Only peers on the home network get a connection at all, then at most 32 in all and 8 from one
// network; for example a ninth connection from the same network is refused.
bool PhonePartner::OnConnectionOpened(const QString& peer) {
  if (!IsLocalNetworkAddress(peer)) {
    hooks_.trace("telemóveis: recusado " + peer.left(64).toStdString() + " (fora da rede de casa)");
    return false;
  }
  const QString network = NetworkOf(peer);
  const auto it = per_network_.find(network);
  const int theirs = it == per_network_.end() ? 0 : it->second;
  if (connections_total_ >= kMaxConnections || theirs >= kConnectionsPerAddress) {
    // Told once in a while: a flood must not flood the trace too.
    if (connections_refused_++ % 100 == 0) {
      hooks_.trace("telemóveis: ligação recusada de " + network.toStdString() + " (ligações a mais)");
    }
    return false;
  }
  ++connections_total_;
  ++per_network_[network];
  return true;
}

// A network not in the table (for instance one cleared by Stop) is ignored, so connections_total_
// never goes below what is counted.
void PhonePartner::OnConnectionClosed(const QString& peer) {
  auto it = per_network_.find(NetworkOf(peer));
  if (it == per_network_.end()) return;
  --connections_total_;
  if (--it->second <= 0) per_network_.erase(it);
}

// Each network keeps the times of its recent requests; the 301st within any ten seconds gets 429
// and is not recorded, so it does not lengthen the block.
bool PhonePartner::WithinRequestRate(const QString& peer) {
  const int64_t now = platform_.NowMs();
  RecentTimes& times = requests_.At(NetworkOf(peer), [now](const RecentTimes& t) { return t.QuietFor(now, 10000); });
  if (times.CountWithin(now, 10000) >= kRequestsPer10s) return false;
  times.Add(now);
  return true;
}

// The first ';'-separated part starting with "brindoma=" wins and its 9 leading characters are
// cut: "a=1; brindoma=XYZ" gives "XYZ".
std::optional<QByteArray> PhonePartner::TokenIn(const QByteArray& cookie) {
  for (const QByteArray& part : cookie.split(';')) {
    const QByteArray trimmed = part.trimmed();
    if (trimmed.startsWith("brindoma=")) return trimmed.mid(9);
  }
  return std::nullopt;
}

std::optional<int> PhonePartner::PhoneOf(const QByteArray& cookie) {
  const auto token = TokenIn(cookie);
  return token ? pairing_.Check(*token) : std::nullopt;
}

// An empty own_address refuses every request; a request without Origin passes on Host alone.
bool PhonePartner::FromOwnPage(const platform::PageRequest& request) {
  // The page is opened by its address and port: another name in Host is a
  // page of somewhere else pointed at this one, and another Origin is a
  // page served from elsewhere using the family's cookie.
  if (request.own_address.isEmpty() || request.host.toLower() != request.own_address.toLower()) return false;
  return request.origin.isEmpty() || request.origin.toLower() == "http://" + request.own_address.toLower();
}

// The rate check comes first so that refused requests still count, then the path length, then the
// origin; only after the page files and pairing is a paired cookie needed.
platform::PageResponse PhonePartner::OnRequest(const platform::PageRequest& request) {
  if (!WithinRequestRate(request.peer)) return Text(429, "");
  const QByteArray& path = request.path;
  if (path.size() > 64) return Text(414, "");
  if (!FromOwnPage(request)) {
    hooks_.trace("telemóveis: pedido de outra origem recusado");
    return Text(403, "");
  }
  // The page itself holds nothing private: a phone must see it to pair.
  if (request.method == "GET" && path == "/") return Asset("index.html", "text/html; charset=utf-8");
  if (request.method == "GET" && path == "/pagina.js") return Asset("pagina.js", "text/javascript; charset=utf-8");
  if (request.method == "GET" && path == "/pagina.css") return Asset("pagina.css", "text/css; charset=utf-8");
  if (request.method == "POST" && path == "/parear") return Pair(request);
  // Everything else is the user's: only for a paired phone.
  if (!PhoneOf(request.cookie)) return Text(401, "");
  // The request id is held and answered when the walk ends; a walk already running serves every
  // request that joined it.
  if (request.method == "GET" && path == "/biblioteca") {
    library_waiting_.push_back(request.id);
    if (!library_job_) RefreshLibrary();
    return Later();
  }
  if (request.method == "GET" && path.startsWith("/imagem/")) return Picture(request);
  return Text(404, "");
}

// The walk captures copies of the directory, stamp and built flag because it runs off the window's
// thread. It rebuilds only when nothing was built yet or the folder's stamp differs. The returned
// closure is the completion step: it clears library_job_, swaps in a new library if there is one,
// and answers every waiting catalogue request, even with an unchanged library.
void PhonePartner::RefreshLibrary() {
  const QString directory = directory_;
  const PhoneLibrary::Stamp known = library_.stamp();
  const bool built = library_.built();
  library_job_ = platform_.RunInBackground([this, directory, known, built]() -> std::function<void()> {
    // Away from the window's thread: only the copies above are used here.
    auto fresh = std::make_shared<std::optional<PhoneLibrary>>();
    if (!built || PhoneLibrary::StampOf(directory) != known) fresh->emplace(PhoneLibrary::Build(directory));
    return [this, fresh] {
      library_job_ = 0;
      if (fresh->has_value()) {
        library_ = std::move(**fresh);
        hooks_.trace("telemóveis: biblioteca lida (" + std::to_string(library_.size()) + " imagens)");
      }
      for (const int request : library_waiting_) {
        if (server_) server_->Respond(request, {200, "application/json", library_.catalogue(), {}, false});
      }
      library_waiting_.clear();
    };
  });
}

// The text after "/imagem/" (8 characters) must be 1 to 15 digits, which keeps toLongLong in
// range; anything else becomes -1. A PNG already encoded is served at once; otherwise the request
// joins the waiting list for that id.
platform::PageResponse PhonePartner::Picture(const platform::PageRequest& request) {
  const QByteArray number = request.path.mid(8);
  bool ok = number.size() <= 15 && !number.isEmpty();
  for (const char c : number) ok = ok && c >= '0' && c <= '9';
  const int64_t id = ok ? number.toLongLong() : -1;
  const PhoneLibrary::Picture* picture = library_.At(id);
  if (!picture) return Text(404, "");
  if (const QByteArray* png = library_.Encoded(id)) return {200, "image/png", *png, {}, false};
  pictures_waiting_[id].push_back(request.id);
  // Only the first request for an id starts an encode: two requests for /imagem/42 share one job
  // and both get its answer.
  if (picture_jobs_.count(id)) return Later();
  const QString absolute = picture->absolute;
  picture_jobs_[id] = platform_.RunInBackground([this, id, absolute]() -> std::function<void()> {
    const QByteArray png = PhoneLibrary::Encode(absolute);
    return [this, id, absolute, png] {
      picture_jobs_.erase(id);
      // Kept only while the number still means the same file.
      const PhoneLibrary::Picture* now = library_.At(id);
      if (now && now->absolute == absolute) library_.Keep(id, png);
      // An empty encode answers every waiter with 404.
      const platform::PageResponse answer =
          png.isEmpty() ? Text(404, "") : platform::PageResponse{200, "image/png", png, {}, false};
      for (const int request : pictures_waiting_[id]) {
        if (server_) server_->Respond(request, answer);
      }
      pictures_waiting_.erase(id);
    };
  });
  return Later();
}

platform::PageResponse PhonePartner::Pair(const platform::PageRequest& request) {
  // A form as browsers send it: a space is "+", a "+" itself is "%2B".
  const QUrlQuery form(QString::fromUtf8(request.body).replace(u'+', u' '));
  const QString code = form.queryItemValue(QStringLiteral("codigo"), QUrl::FullyDecoded);
  const QString name = form.queryItemValue(QStringLiteral("nome"), QUrl::FullyDecoded);
  // Whether this browser already holds a valid token is passed on to the pairing with the code and
  // name.
  const bool paired_already = PhoneOf(request.cookie).has_value();
  const PhonePairing::Paired paired = pairing_.Pair(request.peer, code, name, paired_already);
  switch (paired.outcome) {
    case PhonePairing::Outcome::kPaired:
      Changed();
      // HttpOnly: the page's own script never sees the token; every request
      // and the socket carry it.
      return {200, "text/plain; charset=utf-8", "ok",
              "brindoma=" + paired.token + "; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict", false};
    case PhonePairing::Outcome::kLockedOut: return Text(429, "bloqueado");
    case PhonePairing::Outcome::kFull: return Text(409, "cheio");
    case PhonePairing::Outcome::kNotSaved: return Text(503, "nao guardado");
    case PhonePairing::Outcome::kMalformed: return Text(400, "so algarismos");
    case PhonePairing::Outcome::kNoCode:
      Changed();  // the code may just have gone void
      return Text(403, "sem codigo");
    case PhonePairing::Outcome::kWrongCode:
      Changed();
      return Text(403, "codigo errado");
  }
  return Text(403, "");
}

// The reason is sent before the socket ends so the page can say why. The socket is erased before
// closing, so an OnSocketClosed that follows finds nothing and does not call Changed again.
void PhonePartner::EndSocket(int socket, const char* why) {
  if (!server_) return;
  server_->Send(socket, Json({{"t", "erro"}, {"porque", why}}));
  sockets_.erase(socket);
  server_->CloseSocket(socket);
}

// A socket must pass the same origin check as a request and carry a paired cookie; a refused one
// is told why where a reason exists and then closed.
void PhonePartner::OnSocketOpened(int socket, const platform::PageRequest& upgrade) {
  if (!FromOwnPage(upgrade)) {
    hooks_.trace("telemóveis: ligação de outra origem recusada");
    server_->CloseSocket(socket);
    return;
  }
  const auto phone = PhoneOf(upgrade.cookie);
  if (!phone) {
    hooks_.trace("telemóveis: ligação sem código válido recusada");
    server_->Send(socket, Json({{"t", "erro"}, {"porque", "sem emparelhamento"}}));
    server_->CloseSocket(socket);
    return;
  }
  // One phone may hold two (a second tab); a third replaces its oldest.
  std::vector<int> its;
  for (const auto& [open, connection] : sockets_) {
    if (connection.phone == *phone) its.push_back(open);
  }
  // its holds the phone's sockets in map order, so the lowest-numbered is ended: phone 3 holding
  // 10 and 14 opens 20, 10 ends and 14 and 20 stay. A phone with no socket open yet is refused
  // once 8 phones are connected.
  if (static_cast<int>(its.size()) >= kSocketsPerPhone) EndSocket(its.front(), "substituída");
  else if (its.empty() && phones_connected() >= kMaxPhonesAtOnce) {
    server_->Send(socket, Json({{"t", "erro"}, {"porque", "cheio"}}));
    server_->CloseSocket(socket);
    return;
  }
  sockets_[socket] = {upgrade.peer, *phone, {}};
  hooks_.trace("telemóveis: ligado \"" + pairing_.Find(*phone)->name.toStdString() + "\"");
  // The new socket gets the whole message at once so the page starts in step.
  server_->Send(socket, State());
  Changed();
}

// Changed is called only for a socket this partner still held.
void PhonePartner::OnSocketClosed(int socket) {
  if (sockets_.erase(socket)) Changed();
}

void PhonePartner::Drop(int socket, const char* why) {
  hooks_.trace(std::string("telemóveis: ligação terminada: ") + why);
  sockets_.erase(socket);
  if (server_) server_->CloseSocket(socket);
  Changed();
}

// The rate is counted before size and parsing, so oversized or unreadable messages count too; an
// 11th message within 1000 ms drops the socket.
void PhonePartner::OnSocketText(int socket, const QByteArray& text) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end()) return;
  const int64_t now = platform_.NowMs();
  RecentTimes& recent = it->second.recent;
  if (recent.CountWithin(now, 1000) >= kMessagesPerSecond) return Drop(socket, "depressa demais");
  recent.Add(now);
  if (text.size() > kMaxMessageBytes) return Drop(socket, "mensagem grande demais");
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return Drop(socket, "mensagem ilegível");
  const QJsonObject message = document.object();
  const QByteArray type = message.value("t").toString().toUtf8();
  const bool needs_picture = type == "imagem" || type == "pergunta";
  if (!needs_picture && type != "linha" && type != "apagar") return Drop(socket, "mensagem desconhecida");
  int64_t picture = -1;
  if (needs_picture) {
    const QJsonValue p = message.value("p");
    const double n = p.toDouble(-1);
    // The picture id must be a JSON number, whole, from 0 to 2^48 - 1, and name a picture in the
    // current library.
    if (!p.isDouble() || n < 0 || n > 281474976710655.0 || n != static_cast<double>(static_cast<int64_t>(n)) ||
        !library_.At(static_cast<int64_t>(n))) {
      return Drop(socket, "imagem desconhecida");
    }
    picture = static_cast<int64_t>(n);
  }
  // Exactly "t", plus "p" for a picture: {"t":"linha","x":1} is dropped.
  if (message.size() != (needs_picture ? 2 : 1)) return Drop(socket, "mensagem com campos a mais");
  Queue(socket, type, picture);
}

// Each action gets a sequence number. One without a picture is ready at once; one with a picture
// waits for its 64 by 64 decode, whose callback finds it by seq since the deque may have moved
// meanwhile. Example: imagem (seq 1) then linha (seq 2): linha is ready but waits until seq 1
// decodes.
void PhonePartner::Queue(int socket, const QByteArray& type, int64_t picture) {
  const int seq = ++next_action_;
  actions_.push_back({seq, socket, type, picture, {}, picture < 0, 0});
  if (picture < 0) return TakeReadyActions();
  // Decoded in the background; what the phone sent after it waits its turn.
  actions_.back().decode =
      platform_.DecodePicture(library_.At(picture)->absolute, QSize(64, 64), [this, seq](const QImage& image) {
        for (Action& waiting : actions_) {
          if (waiting.seq != seq) continue;
          waiting.image = image;
          waiting.ready = true;
          waiting.decode = 0;
        }
        TakeReadyActions();
      });
}

// Only a ready front is taken, which keeps each phone's actions in the order sent. The front is
// copied before pop_front because popping destroys it.
void PhonePartner::TakeReadyActions() {
  while (!actions_.empty() && actions_.front().ready) {
    const Action action = actions_.front();
    actions_.pop_front();
    Take(action);
  }
}

// The picture is looked up again because the library may have been replaced during the decode; for
// "linha" and "apagar" the id is -1.
void PhonePartner::Take(const Action& action) {
  const int socket = action.socket;
  const PhoneLibrary::Picture* picture = library_.At(action.picture);
  // While another computer is in a call with the user, its receive area is
  // that partner's: nothing from a phone goes there, and the phone is told
  // plainly what was not delivered.
  if (screen_.InComputerCall()) {
    QJsonObject refused{{"t", "nao_entregue"}, {"porque", "em chamada"}};
    if (picture) refused.insert("p", Number(action.picture));
    else refused.insert("acao", QString::fromUtf8(action.type));
    if (server_) server_->Send(socket, Json(refused));
    return;
  }
  if (action.type == "linha" || action.type == "apagar") {
    if (action.type == "linha") screen_.PhoneNewLine();
    else screen_.PhoneDelete();
    Broadcast(Json({{"t", "enviada"}, {"acao", QString::fromUtf8(action.type)}}));
    return;
  }
  // Reached when the decode gave no image or the id no longer names a picture.
  if (!picture || action.image.isNull()) {
    if (server_) server_->Send(socket, Json({{"t", "erro"}, {"porque", "imagem ilegível"}}));
    return;
  }
  if (action.type == "imagem") {
    screen_.PhonePicture(action.image, picture->word);
    // Every phone shows what was sent to the user, whoever sent it.
    Broadcast(Json({{"t", "enviada"}, {"p", Number(action.picture)}, {"w", picture->word}}));
    return;
  }
  // At most 3 questions wait; a fourth is refused to its sender alone.
  if (static_cast<int>(questions_.size()) >= kQuestionsWaiting) {
    if (server_) server_->Send(socket, Json({{"t", "erro"}, {"porque", "perguntas a mais"}}));
    return;
  }
  questions_.push_back({action.picture, action.image});
  AskNextQuestion();
}

// At most one timer runs, and nothing starts while a question is open. The timer ticks every 500
// ms until the screen allows a question. It is stopped and cleared before asking, so the
// AskNextQuestion after the answer can start the next one.
void PhonePartner::AskNextQuestion() {
  if (asking_ || question_timer_ || questions_.empty()) return;
  // Asked from a timer of its own, never from inside a phone's message, and
  // only when nothing else is open over the main window: the question waits
  // its turn.
  question_timer_ = platform_.StartTimer(kQuestionRetryMs, [this] {
    if (!screen_.CanAskQuestion() || asking_) return;  // still busy: tried again next tick
    platform_.StopTimer(question_timer_);
    question_timer_ = 0;
    if (questions_.empty()) return;
    const Question question = questions_.front();
    questions_.pop_front();
    asking_ = true;
    const QuestionAnswer answer = screen_.AskQuestion(question.image);
    asking_ = false;
    QJsonObject told{{"t", "resposta"}, {"p", Number(question.picture)}};
    // A question closed without an answer is sent as sem_resposta rather than as a no.
    if (answer == QuestionAnswer::kNone) told.insert("sem_resposta", true);
    else told.insert("sim", answer == QuestionAnswer::kYes);
    Broadcast(Json(told));
    AskNextQuestion();
  });
}

// The whole message as lines of {p, w}, with ids taken from each picture's path, plus the call and
// rest flags.
QByteArray PhonePartner::State() const {
  QJsonArray lines;
  for (const ComposedLine& line : screen_.Message().lines()) {
    QJsonArray pictures;
    for (const ComposedPicture& picture : line) {
      pictures.append(QJsonObject{{"p", Number(PhoneLibrary::IdOf(picture.path))}, {"w", picture.name}});
    }
    lines.append(pictures);
  }
  return Json({{"t", "estado"},
               {"linhas", lines},
               {"chamada", screen_.InComputerCall()},
               {"descanso", screen_.ScanResting()}});
}

// Every open socket gets the same bytes, whichever phone caused them; nothing is sent without a
// server.
void PhonePartner::Broadcast(const QByteArray& json) {
  if (!server_) return;
  for (const auto& [socket, connection] : sockets_) server_->Send(socket, json);
}

// A new picture, a new line and a spoken line go out as small updates; a delete, a clear and a
// change of status resend the whole state.
void PhonePartner::Composed(const ComposedPicture& picture) {
  Broadcast(Json({{"t", "imagem"}, {"p", Number(PhoneLibrary::IdOf(picture.path))}, {"w", picture.name}}));
}
void PhonePartner::NewLine() { Broadcast(Json({{"t", "linha"}})); }
// A delete may go back over a new line: the whole message again is simplest
// for a phone to show right.
void PhonePartner::Deleted() { Broadcast(State()); }
void PhonePartner::Cleared() { Broadcast(State()); }
void PhonePartner::LineSaid() { Broadcast(Json({{"t", "falado"}})); }
void PhonePartner::StatusChanged() { Broadcast(State()); }

}  // namespace brindoma
