// The page for phones, as the core sees it: an HTTP server on the home
// network and the WebSocket connections of its page. The backend refuses a
// connection from an address the delegate won't serve before reading any of
// it, bounds what it reads, and hands each request and socket message to the
// delegate on the window's thread. Sockets are known by number, so nothing
// the core keeps can outlive its connection.
//
//   auto server = platform.CreatePageServer(&partner);
//   server->Listen(31280, &why);
//   server->Send(socket, R"({"t":"linha"})");
#pragma once

#include <QByteArray>
#include <QString>

namespace brindoma::platform {

struct PageRequest {
  QString peer;        // the phone's address (IPv4 as dotted, IPv6 as text)
  QByteArray method;   // "GET", "POST", ...
  QByteArray path;     // without its query
  QByteArray cookie;   // the Cookie header as sent, or empty
  QByteArray body;     // at most PageServer::kMaxRequestBody bytes
};

struct PageResponse {
  int status = 404;
  QByteArray content_type = "text/plain; charset=utf-8";
  QByteArray body;
  QByteArray set_cookie;  // a Set-Cookie value, or empty
};

class PageServerDelegate {
 public:
  virtual ~PageServerDelegate() = default;
  // Before anything of a new connection is read: false closes it.
  virtual bool AcceptPeer(const QString& peer) = 0;
  virtual PageResponse OnRequest(const PageRequest& request) = 0;
  // The page opened a socket on kSocketPath; `cookie` as its upgrade carried it.
  virtual void OnSocketOpened(int socket, const QString& peer, const QByteArray& cookie) = 0;
  virtual void OnSocketText(int socket, const QByteArray& text) = 0;
  // Closed by the phone, by the network, or by CloseSocket.
  virtual void OnSocketClosed(int socket) = 0;
};

class PageServer {
 public:
  static constexpr const char* kSocketPath = "/ligacao";
  // Larger requests and socket messages are refused and their connection closed.
  static constexpr int kMaxRequestBody = 4096;
  static constexpr int kMaxSocketMessage = 4096;

  virtual ~PageServer() = default;
  // Listens on every interface; false, and why in words for the carer, when
  // it can't.
  virtual bool Listen(int port, QString* why) = 0;
  virtual void Send(int socket, const QByteArray& text) = 0;
  virtual void CloseSocket(int socket) = 0;
};

}  // namespace brindoma::platform
