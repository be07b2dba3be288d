// A partner on a phone: the page on the home network where family follow
// the user's message as it is built and answer with pictures. It owns the
// page server, the pairing, the phones' sockets, the library as the page
// sees it, and the phones' questions waiting for the user; the main window
// tells it what happens to the message and hears through PhoneScreen what
// a phone sends.
//
// Sockets speak JSON text, one object a message, each at most 1 KB:
//   to the phone:  {"t":"estado","linhas":[[{"p":3,"w":"eu"}]],"chamada":false,"descanso":false}
//                    (the whole message: on connecting, after a delete or a clear, and when
//                    the call or the rest changes)
//                  {"t":"imagem","p":3,"w":"eu"}  {"t":"linha"}  {"t":"falado"}
//                  {"t":"enviada","p":5,"w":"água"}  {"t":"enviada","acao":"linha"}
//                  {"t":"resposta","p":5,"sim":true}  {"t":"resposta","p":5,"sem_resposta":true}
//                  {"t":"nao_entregue","p":5,"porque":"em chamada"}  {"t":"erro","porque":"..."}
//   from a phone:  {"t":"imagem","p":3}  {"t":"linha"}  {"t":"apagar"}  {"t":"pergunta","p":3}
// A message that is not one of these, or comes faster than a person taps,
// ends that phone's connection and changes nothing else. Errors that end
// a connection for good ("cheio", "removido", "substituída") are told
// first, so that the page stops trying and says why.
//
// Nothing a phone asks for runs on the window's thread: the library is
// walked, and pictures decoded and encoded, in the platform's background
// pool, and a phone's actions reach the user in the order it sent them.
//
//   PhonePartner phone(platform, screen, directory, hooks);
//   phone.Configure(values);          // [phone] enabled=true: listens
//   phone.Composed(path, "eu");       // every phone sees it at once
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compose/composed_lines.h"
#include "phone/address_table.h"
#include "phone/phone_library.h"
#include "phone/phone_pairing.h"
#include "platform/platform.h"
#include "platform/recent_times.h"

namespace brindoma {

struct PreferenceValues;

enum class QuestionAnswer { kYes, kNo, kNone };

// What a phone asks of the main window.
class PhoneScreen {
 public:
  virtual ~PhoneScreen() = default;
  // A picture from a phone (at 64 x 64) into the receive area, as a peer's.
  virtual void PhonePicture(const QImage& picture, const QString& word) = 0;
  virtual void PhoneNewLine() = 0;
  virtual void PhoneDelete() = 0;
  // Whether a question may open now: nothing (another question, a carer's
  // window) is open over the main window.
  virtual bool CanAskQuestion() const = 0;
  // Asks the user, with the switch, a yes/no question about `picture`, and
  // returns the answer once given (kNone: it closed without one).
  virtual QuestionAnswer AskQuestion(const QImage& picture) = 0;
  // A call with another computer is on: its receive area is the partner's.
  virtual bool InComputerCall() const = 0;
  virtual bool ScanResting() const = 0;
  // The user's message, line by line, for a phone that connects.
  virtual const ComposedLines& Message() const = 0;
};

class PhonePartner : public platform::PageServerDelegate {
 public:
  static constexpr int kDefaultPort = 31280;
  static constexpr int kMaxPhonesAtOnce = 8;
  // A phone may hold this many sockets (two tabs); a third replaces the oldest.
  static constexpr int kSocketsPerPhone = 2;
  // Connections of any kind: in all, and from one address (a /64 in IPv6).
  // A browser opens six at once for a page's pictures, and a phone's two
  // sockets come on top.
  static constexpr int kMaxConnections = 32;
  static constexpr int kConnectionsPerAddress = 8;
  static constexpr int kMaxMessageBytes = 1024;
  // A phone may send this many messages in any second; more ends its connection.
  static constexpr int kMessagesPerSecond = 10;
  // Requests an address may make in ten seconds (a page and its pictures).
  static constexpr int kRequestsPer10s = 300;
  static constexpr int kQuestionsWaiting = 3;
  static constexpr int kQuestionRetryMs = 500;

  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;
  };

  // `directory`: the working directory, where the library and the paired
  // phones are.
  PhonePartner(platform::Platform& platform, PhoneScreen& screen, QString directory, Hooks hooks);
  ~PhonePartner() override;

  // Starts or stops the page as brindoma.ini says.
  void Configure(const PreferenceValues& values);
  bool listening() const { return server_ != nullptr; }
  int port() const { return port_; }
  const PhonePairing& pairing() const { return pairing_; }
  // The carer's "Telemóvel" opened or closed: a code is taken only between.
  void OpenPairing();
  void ClosePairing();
  // The phone has no access from now on and its sockets end at once; false
  // when that could not be saved (the carer is told).
  bool RemovePhone(int phone);
  bool connected(int phone) const;
  int phones_connected() const;
  // Told whenever what "Telemóvel" shows changes (a phone paired, came,
  // went or was removed; the code changed).
  void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }
  int connections_open() const { return connections_total_; }
  size_t tracked_addresses() const { return requests_.size() + pairing_.tracked_addresses() + per_network_.size(); }

  // What happens to the user's message (paths relative to the working directory).
  void Composed(const ComposedPicture& picture);
  void NewLine();
  void Deleted();
  void Cleared();
  void LineSaid();
  // The call or the rest changed.
  void StatusChanged();

  // PageServerDelegate.
  bool OnConnectionOpened(const QString& peer) override;
  void OnConnectionClosed(const QString& peer) override;
  platform::PageResponse OnRequest(const platform::PageRequest& request) override;
  void OnSocketOpened(int socket, const platform::PageRequest& upgrade) override;
  void OnSocketText(int socket, const QByteArray& text) override;
  void OnSocketClosed(int socket) override;

 private:
  struct Connection {
    QString peer;
    int phone = 0;                  // its id in the pairing
    RecentTimes recent;  // its last messages
  };
  // What a phone sent, waiting for its picture to be decoded so that its
  // actions reach the user in the order sent.
  struct Action {
    int seq = 0;
    int socket = 0;
    QByteArray type;
    int64_t picture = -1;
    QImage image;
    bool ready = false;
    int decode = 0;
  };
  struct Question {
    int64_t picture;
    QImage image;
  };
  static std::optional<QByteArray> TokenIn(const QByteArray& cookie);
  static bool FromOwnPage(const platform::PageRequest& request);
  std::optional<int> PhoneOf(const QByteArray& cookie);
  platform::PageResponse Pair(const platform::PageRequest& request);
  platform::PageResponse Picture(const platform::PageRequest& request);
  bool WithinRequestRate(const QString& peer);
  void RefreshLibrary();
  void Broadcast(const QByteArray& json);
  QByteArray State() const;
  // Ends a phone's connection for what it sent, traced.
  void Drop(int socket, const char* why);
  // Tells the socket why it ends, and ends it.
  void EndSocket(int socket, const char* why);
  void Queue(int socket, const QByteArray& type, int64_t picture);
  void TakeReadyActions();
  void Take(const Action& action);
  void AskNextQuestion();
  void Changed();
  void Stop();

  platform::Platform& platform_;
  PhoneScreen& screen_;
  QString directory_;
  Hooks hooks_;
  PhonePairing pairing_;
  PhoneLibrary library_;
  int library_job_ = 0;
  std::vector<int> library_waiting_;                  // requests for the catalogue
  std::map<int64_t, std::vector<int>> pictures_waiting_;  // requests, by picture
  std::map<int64_t, int> picture_jobs_;
  std::unique_ptr<platform::PageServer> server_;
  int port_ = 0;
  std::map<int, Connection> sockets_;
  int connections_total_ = 0;
  std::map<QString, int> per_network_;  // live connections only: as bounded as they are
  int connections_refused_ = 0;
  AddressTable<RecentTimes> requests_{1024};  // by network, the last ten seconds'
  std::deque<Action> actions_;
  int next_action_ = 0;
  std::deque<Question> questions_;
  bool asking_ = false;
  int question_timer_ = 0;
  std::function<void()> on_change_;
};

}  // namespace brindoma
