// The page for phones, as the core sees it: an HTTP server on the home
// network and the WebSocket connections of its page. The delegate decides
// which connections are taken (before any byte of one is read) and how
// long a request may take; the backend enforces it, bounds what it buffers,
// and hands each request and socket message to the delegate on the
// window's thread. Sockets and requests are known by number, so nothing the
// core keeps can outlive its connection.
//
//   auto server = platform.CreatePageServer(&partner);
//   server->Listen(31280, limits, &why);
//   server->Send(socket, R"({"t":"linha"})");
//   server->Respond(request.id, png);   // a request answered later
#pragma once

#include <QByteArray>
#include <QString>

namespace brindoma::platform {

struct PageRequest {
  int id = 0;          // for PageServer::Respond, when the answer comes later
  QString peer;        // the phone's address (IPv4 as dotted, IPv6 as text)
  // The address and port the connection came to, as a browser writes them
  // in Host ("192.168.1.10:31280", "[fd00::5]:31280").
  QByteArray own_address;
  QByteArray host;     // the Host header as sent
  QByteArray origin;   // the Origin header, or empty when there was none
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
  // Answered later, through PageServer::Respond (the work runs elsewhere).
  bool later = false;
};

// What the backend holds a connection to. Every bound is the core's choice.
struct PageLimits {
  // A connection that sends nothing for this long before its request is
  // whole (an idle keep-alive, a stalled header) is dropped.
  int idle_ms = 5000;
  // A request must be whole this long after its first byte (a slow body).
  int request_ms = 10000;
  // Header and body of one request together; more ends the connection
  // before it is buffered.
  int max_request_bytes = 16 * 1024;
};

class PageServerDelegate {
 public:
  virtual ~PageServerDelegate() = default;
  // A connection from `peer`, before anything of it is read: false closes
  // it. Every connection taken is told once to OnConnectionClosed, also
  // when it became the page's socket.
  virtual bool OnConnectionOpened(const QString& peer) = 0;
  virtual void OnConnectionClosed(const QString& peer) = 0;
  virtual PageResponse OnRequest(const PageRequest& request) = 0;
  // The page opened a socket on kSocketPath; `upgrade` is the request that
  // asked for it (its cookie, Host and Origin).
  virtual void OnSocketOpened(int socket, const PageRequest& upgrade) = 0;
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
  virtual bool Listen(int port, const PageLimits& limits, QString* why) = 0;
  virtual void Send(int socket, const QByteArray& text) = 0;
  // Closes the socket; OnSocketClosed follows later, never from inside.
  virtual void CloseSocket(int socket) = 0;
  // The answer to a request that OnRequest left for later; nothing when its
  // connection has gone meanwhile.
  virtual void Respond(int request, const PageResponse& response) = 0;
};

}  // namespace brindoma::platform
