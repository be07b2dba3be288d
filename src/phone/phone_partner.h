// A partner on a phone: the page on the home network where family follow
// the user's message as it is built and answer with pictures. It owns the
// page server, the pairing and the phones' sockets; the main window tells it
// what happens to the message and hears through PhoneScreen what a phone
// sends.
//
// Sockets speak JSON text, one object a message, each at most 1 KB:
//   to the phone:  {"t":"estado","linhas":[[{"p":3,"w":"eu"}]],"chamada":false,"descanso":false}
//                    (the whole message: on connecting, after a delete or a clear, and when
//                    the call or the rest changes)
//                  {"t":"imagem","p":3,"w":"eu"}  {"t":"linha"}  {"t":"falado"}
//                  {"t":"enviada","p":5,"w":"água"}  {"t":"enviada","acao":"linha"}
//                  {"t":"resposta","p":5,"sim":true}  {"t":"erro","porque":"..."}
//   from a phone:  {"t":"imagem","p":3}  {"t":"linha"}  {"t":"apagar"}  {"t":"pergunta","p":3}
// A message that is not one of these, or comes faster than a person taps,
// ends that phone's connection and changes nothing else.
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

#include "compose/composed_lines.h"
#include "phone/phone_library.h"
#include "phone/phone_pairing.h"
#include "platform/platform.h"

namespace brindoma {

struct PreferenceValues;

// What a phone asks of the main window.
class PhoneScreen {
 public:
  virtual ~PhoneScreen() = default;
  // A picture from a phone (at 64 x 64) into the receive area, as a peer's.
  virtual void PhonePicture(const QImage& picture, const QString& word) = 0;
  virtual void PhoneNewLine() = 0;
  virtual void PhoneDelete() = 0;
  // A yes/no question about `picture`; `answered` runs with the user's answer
  // (nothing when the question could not be asked).
  virtual void PhoneQuestion(const QImage& picture, std::function<void(bool yes)> answered) = 0;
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
  static constexpr int kMaxMessageBytes = 1024;
  // A phone may send this many messages in any second; more ends its connection.
  static constexpr int kMessagesPerSecond = 10;
  // Requests an address may make in ten seconds (a page and its pictures).
  static constexpr int kRequestsPer10s = 300;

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
  PhonePairing& pairing() { return pairing_; }
  // The phone's connections end at once.
  void RemovePhone(int index);
  int phones_connected() const;

  // What happens to the user's message (paths relative to the working directory).
  void Composed(const ComposedPicture& picture);
  void NewLine();
  void Deleted();
  void Cleared();
  void LineSaid();
  // The call or the rest changed.
  void StatusChanged();

  // PageServerDelegate.
  bool AcceptPeer(const QString& peer) override;
  platform::PageResponse OnRequest(const platform::PageRequest& request) override;
  void OnSocketOpened(int socket, const QString& peer, const QByteArray& cookie) override;
  void OnSocketText(int socket, const QByteArray& text) override;
  void OnSocketClosed(int socket) override;

 private:
  struct Connection {
    QString peer;
    int phone = -1;                 // its index in the pairing
    std::deque<int64_t> recent_ms;  // its last messages' times
  };
  static std::optional<QByteArray> TokenIn(const QByteArray& cookie);
  std::optional<int> PhoneOf(const QByteArray& cookie) const;
  platform::PageResponse Pair(const platform::PageRequest& request);
  bool WithinRequestRate(const QString& peer);
  void Broadcast(const QByteArray& json);
  QByteArray State() const;
  QByteArray PictureJson(const ComposedPicture& picture) const;
  // Ends a phone's connection for what it sent, traced.
  void Drop(int socket, const char* why);
  void Take(int socket, const QByteArray& type, int picture);
  QImage PictureForScreen(int id) const;

  platform::Platform& platform_;
  PhoneScreen& screen_;
  QString directory_;
  // Its own view of the library: the page's walks never disturb the board's.
  SymbolLibrary library_;
  Hooks hooks_;
  PhonePairing pairing_;
  PhoneLibrary catalogue_;
  std::unique_ptr<platform::PageServer> server_;
  int port_ = 0;
  std::map<int, Connection> connections_;
  std::map<QString, std::deque<int64_t>> requests_;  // by address, the last ten seconds'
  bool asking_ = false;  // a phone's question is open
};

}  // namespace brindoma
