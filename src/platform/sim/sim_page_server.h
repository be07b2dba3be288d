// The phones' page server on virtual time, and phones to drive it. A phone
// asks for pages and opens sockets as a browser would; each request and
// message reaches the program on its own thread, a moment later, and what
// the program sends is kept for the test to read.
//
//   SimPhone phone(world, *platform.page_server(), "192.168.1.20");
//   auto answer = phone.Request("POST", "/parear", "codigo=123456&nome=Mãe");
//   int socket = phone.Open();
//   phone.Send(socket, R"({"t":"imagem","p":3})");
//   world.RunFor(10);
//   phone.Received(socket);      // what the program sent on it
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "platform/page_server.h"
#include "platform/sim/sim_thread.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {

class SimPageServer : public PageServer {
 public:
  SimPageServer(SimWorld& world, SimThread& thread, PageServerDelegate* delegate)
      : world_(world), thread_(thread), delegate_(delegate) {}
  ~SimPageServer() override;

  bool Listen(int port, QString* why) override;
  void Send(int socket, const QByteArray& text) override;
  void CloseSocket(int socket) override;

  int port() const { return port_; }
  bool listening() const { return port_ != 0; }
  // Ports a test makes busy, as another program holding them would.
  static std::vector<int>& busy_ports();

  // Used by SimPhone; each runs on the program's thread, now.
  std::optional<PageResponse> Request(const PageRequest& request);
  // The socket's number, or 0 when the connection was refused.
  int Open(const QString& peer, const QByteArray& cookie);
  void PhoneSends(int socket, const QByteArray& text);
  void PhoneCloses(int socket);
  bool IsOpen(int socket) const { return sockets_.count(socket) && sockets_.at(socket).open; }
  const std::vector<QByteArray>& Sent(int socket) const;

 private:
  struct Socket {
    QString peer;
    bool open = true;
    std::vector<QByteArray> sent;
  };
  void Run(const std::function<void()>& task);

  SimWorld& world_;
  SimThread& thread_;
  PageServerDelegate* delegate_;
  int port_ = 0;
  int next_socket_ = 1;
  std::map<int, Socket> sockets_;
};

class SimPhone {
 public:
  SimPhone(SimWorld& world, SimPageServer& server, QString address) : world_(world), server_(server), address_(std::move(address)) {}

  // A request with this phone's cookie (the token the program gave it);
  // nothing when the connection was refused.
  std::optional<PageResponse> Request(const QByteArray& method, const QByteArray& path, const QByteArray& body = {});
  // Pairs with `code`; true when the program gave a token (kept as a cookie).
  bool Pair(const QString& code, const QString& name = QStringLiteral("Telemóvel"));
  int Open();
  void Send(int socket, const QByteArray& text) { server_.PhoneSends(socket, text); }
  void Close(int socket) { server_.PhoneCloses(socket); }
  bool IsOpen(int socket) const { return server_.IsOpen(socket); }
  const std::vector<QByteArray>& Received(int socket) const { return server_.Sent(socket); }

  QByteArray cookie;  // as a browser keeps it

 private:
  SimWorld& world_;
  SimPageServer& server_;
  QString address_;
};

}  // namespace brindoma::platform::sim
