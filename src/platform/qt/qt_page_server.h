// The phones' page on the real network: Qt's HTTP server and its WebSocket
// upgrade. A connection from an address the delegate refuses is closed
// before a byte of it is read; what a connection may send is bounded (a
// quarter of a megabyte in any ten seconds, a socket message 4 KB).
#pragma once

#include <QAbstractHttpServer>
#include <QTcpServer>
#include <QWebSocket>
#include <map>
#include <memory>

#include "platform/page_server.h"

namespace brindoma::platform::qt {

// Accepts only the peers the delegate serves, and bounds what each sends.
class GuardedTcpServer : public QTcpServer {
 public:
  static constexpr qint64 kMaxBytesPer10s = 256 * 1024;
  explicit GuardedTcpServer(PageServerDelegate* delegate) : delegate_(delegate) {}

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  PageServerDelegate* delegate_;
};

class QtPageServer : public QAbstractHttpServer, public PageServer {
 public:
  explicit QtPageServer(PageServerDelegate* delegate);
  ~QtPageServer() override;

  bool Listen(int port, QString* why) override;
  void Send(int socket, const QByteArray& text) override;
  void CloseSocket(int socket) override;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void TakeSockets();

  PageServerDelegate* delegate_;
  GuardedTcpServer* tcp_ = nullptr;  // owned by this QObject
  std::map<int, std::unique_ptr<QWebSocket>> sockets_;
  int next_socket_ = 1;
};

// The peer's address as the core names it: IPv4 as dotted, even when the
// connection came over IPv6.
QString PeerName(const QHostAddress& address);

}  // namespace brindoma::platform::qt
