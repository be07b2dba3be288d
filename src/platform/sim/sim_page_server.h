// The phones' page server on virtual time, and phones to drive it. A phone
// asks for pages and opens sockets as a browser would; each connection,
// request and message reaches the program on its own thread, a moment
// later, and what the program sends is kept for the test to read. A phone
// may also hold a connection open and send nothing, as a stranger would:
// the server drops it when the program's limits say.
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
#include <memory>
#include <optional>
#include <vector>

#include "platform/page_server.h"
#include "platform/sim/sim_thread.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {

class SimPageServer : public PageServer {
 public:
  SimPageServer(SimWorld& world, SimThread& thread, PageServerDelegate* delegate, QString own_address)
      : world_(world), thread_(thread), delegate_(delegate), own_address_(std::move(own_address)) {}
  ~SimPageServer() override;

  bool Listen(int port, const PageLimits& limits, QString* why) override;
  void Send(int socket, const QByteArray& text) override;
  void CloseSocket(int socket) override;
  void Respond(int request, const PageResponse& response) override;

  int port() const { return port_; }
  bool listening() const { return port_ != 0; }
  // "address:port" as a browser that opened the page writes it in Host.
  QByteArray host() const { return own_address_.toUtf8() + ':' + QByteArray::number(port_); }
  // Ports a test makes busy, as another program holding them would.
  static std::vector<int>& busy_ports();

  // Used by SimPhone; each runs on the program's thread, now. A request
  // answered later is waited for on virtual time.
  std::optional<PageResponse> Request(PageRequest request);
  // The socket's number, or 0 when the connection was refused.
  int Open(PageRequest upgrade);
  // A connection that sends nothing (or a request it never finishes): its
  // number, or 0 when refused. It stays until the server drops it.
  int Hold(const QString& peer);
  bool Held(int connection) const { return held_.count(connection) > 0; }
  int connections_open() const { return connections_open_; }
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
  bool Connect(const QString& peer);
  void Disconnect(const QString& peer);

  SimWorld& world_;
  SimThread& thread_;
  PageServerDelegate* delegate_;
  QString own_address_;
  PageLimits limits_;
  int port_ = 0;
  int next_socket_ = 1;
  int next_request_ = 1;
  int connections_open_ = 0;
  std::map<int, Socket> sockets_;
  std::map<int, QString> held_;  // idle connections by number, their peer
  std::map<int, std::optional<PageResponse>> waiting_;  // requests answered later
  // What the server scheduled for later does nothing once it has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SimPhone {
 public:
  SimPhone(SimWorld& world, SimPageServer& server, QString address) : world_(world), server_(server), address_(std::move(address)) {}

  // A request with this phone's cookie (the token the program gave it),
  // sent to the page's own address; nothing when the connection was refused.
  std::optional<PageResponse> Request(const QByteArray& method, const QByteArray& path, const QByteArray& body = {});
  // The same with the Host and Origin headers given (empty: none).
  std::optional<PageResponse> RequestWith(const QByteArray& host, const QByteArray& origin, const QByteArray& method,
                                          const QByteArray& path, const QByteArray& body = {});
  // Pairs with `code`; true when the program gave a token (kept as a cookie).
  bool Pair(const QString& code, const QString& name = QStringLiteral("Telemóvel"));
  int Open();
  int OpenFrom(const QByteArray& origin);
  int Hold() { return server_.Hold(address_); }
  void Send(int socket, const QByteArray& text) { server_.PhoneSends(socket, text); }
  void Close(int socket) { server_.PhoneCloses(socket); }
  bool IsOpen(int socket) const { return server_.IsOpen(socket); }
  const std::vector<QByteArray>& Received(int socket) const { return server_.Sent(socket); }
  const QString& address() const { return address_; }

  QByteArray cookie;  // as a browser keeps it

 private:
  PageRequest Make(const QByteArray& method, const QByteArray& path, const QByteArray& body) const;

  SimWorld& world_;
  SimPageServer& server_;
  QString address_;
};

}  // namespace brindoma::platform::sim
