// The phones' page on the real network: Qt's HTTP server and its WebSocket
// upgrade. A connection the delegate refuses is closed before a byte of it
// is read; what a connection may send is bounded before it is buffered (a
// request's size, a quarter of a megabyte in any ten seconds, a socket
// message 4 KB); a connection idle or slow beyond the delegate's limits is
// dropped; and none is taken while the program is short of file
// descriptors, which its own files and calls need first.
#pragma once

#include <QAbstractHttpServer>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>
#include <map>
#include <memory>

#include "platform/page_server.h"

namespace brindoma::platform::qt {

// Accepts only the connections the delegate takes, bounds what each sends,
// and drops the idle and the slow.
class GuardedTcpServer : public QTcpServer {
 public:
  static constexpr qint64 kMaxBytesPer10s = 256 * 1024;
  // Descriptors kept free for the program's own files and calls: no
  // connection is taken when fewer remain.
  static constexpr int kReservedDescriptors = 64;

  GuardedTcpServer(PageServerDelegate* delegate, const PageLimits& limits);
  ~GuardedTcpServer() override;

  // The socket's request was handed over whole (its timers start again),
  // or is being answered later (it isn't idle meanwhile).
  void RequestTaken(QTcpSocket* socket, bool answered_later);
  void Answered(QTcpSocket* socket);
  // The socket became the page's WebSocket: no request deadline applies.
  void Upgraded(QTcpSocket* socket);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  struct Watched {
    QPointer<QTcpSocket> socket;
    qint64 last_byte_ms = 0;
    qint64 request_started_ms = 0;  // 0: no request begun
    qint64 request_bytes = 0;
    int answers_pending = 0;
    bool upgraded = false;
  };
  void Sweep();
  Watched* Find(QTcpSocket* socket);

  PageServerDelegate* delegate_;
  PageLimits limits_;
  std::map<QTcpSocket*, Watched> watched_;
  QTimer sweep_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtPageServer : public QAbstractHttpServer, public PageServer {
 public:
  explicit QtPageServer(PageServerDelegate* delegate);
  ~QtPageServer() override;

  bool Listen(int port, const PageLimits& limits, QString* why) override;
  void Send(int socket, const QByteArray& text) override;
  void CloseSocket(int socket) override;
  void Respond(int request, const PageResponse& response) override;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void TakeSockets();

  PageServerDelegate* delegate_;
  GuardedTcpServer* tcp_ = nullptr;  // owned by this QObject
  std::map<int, std::unique_ptr<QWebSocket>> sockets_;
  std::map<int, QPointer<QTcpSocket>> waiting_;  // requests answered later
  int next_socket_ = 1;
  int next_request_ = 1;
};

// The peer's address as the core names it: IPv4 as dotted, even when the
// connection came over IPv6.
QString PeerName(const QHostAddress& address);
// This end's address and port as a browser writes them in Host.
QByteArray OwnHost(const QHostAddress& address, quint16 port);

}  // namespace brindoma::platform::qt
