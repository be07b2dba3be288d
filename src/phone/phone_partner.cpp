#include "phone/phone_partner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "phone/local_network.h"
#include "preferences/preferences.h"

namespace brindoma {

namespace {

platform::PageResponse Text(int status, const QByteArray& body) {
  return {status, "text/plain; charset=utf-8", body, {}};
}

platform::PageResponse Asset(const char* name, const QByteArray& type) {
  QFile file(QStringLiteral(":/pagina/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return Text(404, "");
  return {200, type, file.readAll(), {}};
}

QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace

PhonePartner::PhonePartner(platform::Platform& platform, PhoneScreen& screen, QString directory, Hooks hooks)
    : platform_(platform),
      screen_(screen),
      directory_(std::move(directory)),
      library_(platform.Files(), directory_, directory_ + "Directorio Simbolos/"),
      hooks_(std::move(hooks)),
      pairing_(platform, directory_, {hooks_.trace, hooks_.tell_carer}) {}

PhonePartner::~PhonePartner() {
  // The server goes first: nothing may reach this partner while it ends.
  server_.reset();
}

void PhonePartner::Configure(const PreferenceValues& values) {
  pairing_.set_fixed_code(values.phone_code);
  if (!values.phone_enabled) {
    if (server_) hooks_.trace("telemóveis: página desligada");
    server_.reset();
    connections_.clear();
    return;
  }
  if (server_ && port_ == values.phone_port) return;
  server_.reset();
  connections_.clear();
  pairing_.Load();
  catalogue_.Build(library_);
  auto server = platform_.CreatePageServer(this);
  QString why;
  if (!server->Listen(values.phone_port, &why)) {
    hooks_.trace("telemóveis: a página não abriu: " + why.toStdString());
    if (hooks_.tell_carer) hooks_.tell_carer(QStringLiteral("telemóvel: a página não abriu (%1)").arg(why));
    return;
  }
  server_ = std::move(server);
  port_ = values.phone_port;
  hooks_.trace("telemóveis: página na porta " + std::to_string(port_));
}

int PhonePartner::phones_connected() const {
  int n = 0;
  for (const auto& [socket, connection] : connections_) n += connection.phone >= 0;
  return n;
}

void PhonePartner::RemovePhone(int index) {
  pairing_.Remove(index);
  // Its connections end now; the others' indices move down with the list.
  for (auto it = connections_.begin(); it != connections_.end();) {
    Connection& connection = it->second;
    if (connection.phone == index) {
      if (server_) server_->CloseSocket(it->first);
      it = connections_.erase(it);
      continue;
    }
    if (connection.phone > index) --connection.phone;
    ++it;
  }
}

bool PhonePartner::AcceptPeer(const QString& peer) {
  const bool local = IsLocalNetworkAddress(peer);
  if (!local) hooks_.trace("telemóveis: recusado " + peer.left(64).toStdString() + " (fora da rede de casa)");
  return local;
}

bool PhonePartner::WithinRequestRate(const QString& peer) {
  const int64_t now = platform_.NowMs();
  std::deque<int64_t>& times = requests_[peer];
  while (!times.empty() && now - times.front() >= 10000) times.pop_front();
  if (static_cast<int>(times.size()) >= kRequestsPer10s) return false;
  times.push_back(now);
  if (requests_.size() > 256) {
    // Only the home network reaches here, but its addresses are many: the
    // quiet ones go.
    for (auto it = requests_.begin(); it != requests_.end();) it = it->second.empty() ? requests_.erase(it) : std::next(it);
  }
  return true;
}

std::optional<QByteArray> PhonePartner::TokenIn(const QByteArray& cookie) {
  for (const QByteArray& part : cookie.split(';')) {
    const QByteArray trimmed = part.trimmed();
    if (trimmed.startsWith("brindoma=")) return trimmed.mid(9);
  }
  return std::nullopt;
}

std::optional<int> PhonePartner::PhoneOf(const QByteArray& cookie) const {
  const auto token = TokenIn(cookie);
  return token ? pairing_.Check(*token) : std::nullopt;
}

platform::PageResponse PhonePartner::OnRequest(const platform::PageRequest& request) {
  if (!WithinRequestRate(request.peer)) return Text(429, "");
  const QByteArray& path = request.path;
  if (path.size() > 64) return Text(414, "");
  // The page itself holds nothing private: a phone must see it to pair.
  if (request.method == "GET" && path == "/") return Asset("index.html", "text/html; charset=utf-8");
  if (request.method == "GET" && path == "/pagina.js") return Asset("pagina.js", "text/javascript; charset=utf-8");
  if (request.method == "GET" && path == "/pagina.css") return Asset("pagina.css", "text/css; charset=utf-8");
  if (request.method == "POST" && path == "/parear") return Pair(request);
  // Everything else is the user's: only for a paired phone.
  if (!PhoneOf(request.cookie)) return Text(401, "");
  if (request.method == "GET" && path == "/biblioteca") {
    catalogue_.Build(library_);
    return {200, "application/json", catalogue_.Catalogue(), {}};
  }
  if (request.method == "GET" && path.startsWith("/imagem/")) {
    const QByteArray number = path.mid(8);
    bool ok = number.size() <= 6 && !number.isEmpty();
    for (const char c : number) ok = ok && c >= '0' && c <= '9';
    const QByteArray png = ok ? catalogue_.PictureBytes(number.toInt()) : QByteArray();
    if (png.isEmpty()) return Text(404, "");
    return {200, "image/png", png, {}};
  }
  return Text(404, "");
}

platform::PageResponse PhonePartner::Pair(const platform::PageRequest& request) {
  const QUrlQuery form(QString::fromUtf8(request.body));
  const QString code = form.queryItemValue(QStringLiteral("codigo"), QUrl::FullyDecoded);
  const QString name = form.queryItemValue(QStringLiteral("nome"), QUrl::FullyDecoded);
  const PhonePairing::Paired paired = pairing_.Pair(request.peer, code, name);
  switch (paired.outcome) {
    case PhonePairing::Outcome::kPaired:
      // HttpOnly: the page's own script never sees the token; every request
      // and the socket carry it.
      return {200, "text/plain; charset=utf-8", "ok",
              "brindoma=" + paired.token + "; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict"};
    case PhonePairing::Outcome::kLockedOut: return Text(429, "bloqueado");
    case PhonePairing::Outcome::kFull: return Text(409, "cheio");
    case PhonePairing::Outcome::kNotSaved: return Text(503, "nao guardado");
    case PhonePairing::Outcome::kWrongCode:
    case PhonePairing::Outcome::kNoCode: return Text(403, "codigo errado");
  }
  return Text(403, "");
}

void PhonePartner::OnSocketOpened(int socket, const QString& peer, const QByteArray& cookie) {
  const auto phone = PhoneOf(cookie);
  if (!phone) {
    hooks_.trace("telemóveis: ligação sem código válido recusada");
    server_->Send(socket, Json({{"t", "erro"}, {"porque", "sem emparelhamento"}}));
    server_->CloseSocket(socket);
    return;
  }
  if (phones_connected() >= kMaxPhonesAtOnce) {
    server_->Send(socket, Json({{"t", "erro"}, {"porque", "cheio"}}));
    server_->CloseSocket(socket);
    return;
  }
  connections_[socket] = {peer, *phone, {}};
  hooks_.trace("telemóveis: ligado \"" + pairing_.phones()[*phone].name.toStdString() + "\"");
  server_->Send(socket, State());
}

void PhonePartner::OnSocketClosed(int socket) { connections_.erase(socket); }

void PhonePartner::Drop(int socket, const char* why) {
  hooks_.trace(std::string("telemóveis: ligação terminada: ") + why);
  connections_.erase(socket);
  if (server_) server_->CloseSocket(socket);
}

void PhonePartner::OnSocketText(int socket, const QByteArray& text) {
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  const int64_t now = platform_.NowMs();
  std::deque<int64_t>& recent = it->second.recent_ms;
  while (!recent.empty() && now - recent.front() >= 1000) recent.pop_front();
  if (static_cast<int>(recent.size()) >= kMessagesPerSecond) return Drop(socket, "depressa demais");
  recent.push_back(now);
  if (text.size() > kMaxMessageBytes) return Drop(socket, "mensagem grande demais");
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return Drop(socket, "mensagem ilegível");
  const QJsonObject message = document.object();
  const QByteArray type = message.value("t").toString().toUtf8();
  const bool needs_picture = type == "imagem" || type == "pergunta";
  if (!needs_picture && type != "linha" && type != "apagar") return Drop(socket, "mensagem desconhecida");
  int picture = -1;
  if (needs_picture) {
    const QJsonValue p = message.value("p");
    const double n = p.toDouble(-1);
    if (!p.isDouble() || n != static_cast<int>(n) || !catalogue_.At(static_cast<int>(n))) {
      return Drop(socket, "imagem desconhecida");
    }
    picture = static_cast<int>(n);
  }
  if (message.size() != (needs_picture ? 2 : 1)) return Drop(socket, "mensagem com campos a mais");
  Take(socket, type, picture);
}

QImage PhonePartner::PictureForScreen(int id) const {
  const PhoneLibrary::Picture* picture = catalogue_.At(id);
  if (!picture || !platform::FileSystem::Probe(picture->absolute)) return {};
  return platform::FileSystem::Decode(picture->absolute, QSize(64, 64));
}

void PhonePartner::Take(int socket, const QByteArray& type, int picture) {
  // While another computer is in a call with the user, its receive area is
  // that partner's.
  if (screen_.InComputerCall()) {
    server_->Send(socket, Json({{"t", "erro"}, {"porque", "em chamada"}}));
    return;
  }
  if (type == "linha" || type == "apagar") {
    if (type == "linha") screen_.PhoneNewLine();
    else screen_.PhoneDelete();
    Broadcast(Json({{"t", "enviada"}, {"acao", QString::fromUtf8(type)}}));
  } else if (type == "imagem") {
    const QImage image = PictureForScreen(picture);
    if (image.isNull()) return server_->Send(socket, Json({{"t", "erro"}, {"porque", "imagem ilegível"}}));
    screen_.PhonePicture(image, catalogue_.At(picture)->word);
    // Every phone shows what was sent to the user, whoever sent it.
    Broadcast(Json({{"t", "enviada"}, {"p", picture}, {"w", catalogue_.At(picture)->word}}));
  } else if (type == "pergunta") {
    if (asking_) return server_->Send(socket, Json({{"t", "erro"}, {"porque", "pergunta aberta"}}));
    const QImage image = PictureForScreen(picture);
    if (image.isNull()) return server_->Send(socket, Json({{"t", "erro"}, {"porque", "imagem ilegível"}}));
    asking_ = true;
    screen_.PhoneQuestion(image, [this, picture](bool yes) {
      asking_ = false;
      Broadcast(Json({{"t", "resposta"}, {"p", picture}, {"sim", yes}}));
    });
  }
}

QByteArray PhonePartner::PictureJson(const ComposedPicture& picture) const {
  return Json({{"t", "imagem"}, {"p", catalogue_.IdOf(directory_ + picture.path)}, {"w", picture.name}});
}

QByteArray PhonePartner::State() const {
  QJsonArray lines;
  for (const ComposedLine& line : screen_.Message().lines()) {
    QJsonArray pictures;
    for (const ComposedPicture& picture : line) {
      pictures.append(QJsonObject{{"p", catalogue_.IdOf(directory_ + picture.path)}, {"w", picture.name}});
    }
    lines.append(pictures);
  }
  return Json({{"t", "estado"},
               {"linhas", lines},
               {"chamada", screen_.InComputerCall()},
               {"descanso", screen_.ScanResting()}});
}

void PhonePartner::Broadcast(const QByteArray& json) {
  if (!server_) return;
  for (const auto& [socket, connection] : connections_) server_->Send(socket, json);
}

void PhonePartner::Composed(const ComposedPicture& picture) { Broadcast(PictureJson(picture)); }
void PhonePartner::NewLine() { Broadcast(Json({{"t", "linha"}})); }
// A delete may go back over a new line: the whole message again is simplest
// for a phone to show right.
void PhonePartner::Deleted() { Broadcast(State()); }
void PhonePartner::Cleared() { Broadcast(State()); }
void PhonePartner::LineSaid() { Broadcast(Json({{"t", "falado"}})); }
void PhonePartner::StatusChanged() { Broadcast(State()); }

}  // namespace brindoma
