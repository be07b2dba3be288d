/*
 * Plays a phone browser's traffic against the program's page server from tests. Each request, held
 * connection or socket action runs on the program's thread through Run, which schedules the task
 * for now and then runs pending events. The delegate hears of connections opening and closing,
 * requests and socket messages, and connections_open_ counts the connections it accepted. Tasks
 * scheduled for later capture alive_, which the destructor clears, so they do nothing once the
 * server is gone. SimPhone builds the requests a browser would send from its address, the server's
 * host and its cookie.
 */
#include "platform/sim/sim_page_server.h"

#include <QUrl>
#include <algorithm>

namespace brindoma::platform::sim {

// A function-local static shared by every SimPageServer in the process; any port listed here makes
// Listen fail.
std::vector<int>& SimPageServer::busy_ports() {
  static std::vector<int> ports;
  return ports;
}

SimPageServer::~SimPageServer() { *alive_ = false; }

bool SimPageServer::Listen(int port, const PageLimits& limits, QString* why) {
  if (std::count(busy_ports().begin(), busy_ports().end(), port)) {
    if (why) *why = QStringLiteral("a porta %1 está ocupada").arg(port);
    return false;
  }
  port_ = port;
  limits_ = limits;
  return true;
}

void SimPageServer::Run(const std::function<void()>& task) {
  // On the program's thread, as the real server's signals come.
  world_.Schedule(&thread_, world_.Now(), task);
  world_.RunPending();
}

bool SimPageServer::Connect(const QString& peer) {
  // A connection the delegate refuses is not counted, and the caller stops there.
  if (!delegate_->OnConnectionOpened(peer)) return false;
  ++connections_open_;
  return true;
}

void SimPageServer::Disconnect(const QString& peer) {
  --connections_open_;
  delegate_->OnConnectionClosed(peer);
}

void SimPageServer::Send(int socket, const QByteArray& text) {
  if (auto it = sockets_.find(socket); it != sockets_.end() && it->second.open) it->second.sent.push_back(text);
}

void SimPageServer::CloseSocket(int socket) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end() || !it->second.open) return;
  it->second.open = false;
  // The close is told later, as a real socket's disconnection is.
  const QString peer = it->second.peer;
  world_.Schedule(&thread_, world_.Now(), [this, socket, peer, alive = alive_] {
    if (!*alive) return;
    delegate_->OnSocketClosed(socket);
    Disconnect(peer);
  });
}

void SimPageServer::Respond(int request, const PageResponse& response) {
  if (auto it = waiting_.find(request); it != waiting_.end()) it->second = response;
}

std::optional<PageResponse> SimPageServer::Request(PageRequest request) {
  if (!listening()) return std::nullopt;
  std::optional<PageResponse> response;
  request.own_address = host();
  request.id = next_request_++;
  bool connected = false;
  Run([&] {
    connected = Connect(request.peer);
    if (!connected) return;
    // Bodies over kMaxRequestBody get a 413 without reaching the delegate.
    if (request.body.size() > kMaxRequestBody) {
      response = PageResponse{413, "text/plain; charset=utf-8", "", "", false};
      Disconnect(request.peer);
      connected = false;
      return;
    }
    // Creates an empty slot for Respond to fill with a later answer, since Respond ignores ids
    // that have no slot.
    waiting_[request.id];
    response = delegate_->OnRequest(request);
    // Answered at once: the connection ends in the same turn, as a browser
    // closing it right after would be told.
    if (!response->later) {
      Disconnect(request.peer);
      connected = false;
    }
  });
  if (response && response->later) {
    // Answered from work done elsewhere: waited for as a browser would,
    // as long as the server lets a request take.
    response.reset();
    const int64_t give_up = world_.Now() + limits_.request_ms;
    while (!waiting_[request.id] && world_.Now() < give_up) world_.RunFor(1);
    response = waiting_[request.id];
  }
  waiting_.erase(request.id);
  // A later answer keeps the connection open through the wait, so it is closed here in a turn of
  // its own.
  if (connected) Run([&] { Disconnect(request.peer); });
  return response;
}

// Returns 0 when not listening or when refused; ids come from next_socket_, which Open shares.
int SimPageServer::Hold(const QString& peer) {
  if (!listening()) return 0;
  int connection = 0;
  Run([&] {
    if (!Connect(peer)) return;
    connection = next_socket_++;
    held_[connection] = peer;
    // Nothing whole ever comes: dropped when it has been idle too long.
    world_.Schedule(&thread_, world_.Now() + limits_.idle_ms, [this, connection, alive = alive_] {
      if (!*alive) return;
      auto it = held_.find(connection);
      if (it == held_.end()) return;
      const QString gone = it->second;
      held_.erase(it);
      Disconnect(gone);
    });
  });
  return connection;
}

int SimPageServer::Open(PageRequest upgrade) {
  if (!listening()) return 0;
  int socket = 0;
  upgrade.own_address = host();
  upgrade.id = next_request_++;
  Run([&] {
    if (!Connect(upgrade.peer)) return;
    socket = next_socket_++;
    sockets_[socket].peer = upgrade.peer;
    delegate_->OnSocketOpened(socket, upgrade);
  });
  return socket;
}

void SimPageServer::PhoneSends(int socket, const QByteArray& text) {
  if (!IsOpen(socket)) return;
  Run([&] {
    // Checked again because pending events that run before the task may have closed the socket.
    if (!IsOpen(socket)) return;
    if (text.size() > kMaxSocketMessage) {
      // The backend refuses it unread and ends the connection.
      CloseSocket(socket);
      return;
    }
    delegate_->OnSocketText(socket, text);
  });
}

void SimPageServer::PhoneCloses(int socket) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end() || !it->second.open) return;
  // Marked closed before the delegate hears of it, so a Send to this socket from within
  // OnSocketClosed is dropped.
  it->second.open = false;
  const QString peer = it->second.peer;
  Run([&] {
    delegate_->OnSocketClosed(socket);
    Disconnect(peer);
  });
}

// An unknown socket gets a shared empty list, and nothing is inserted.
const std::vector<QByteArray>& SimPageServer::Sent(int socket) const {
  static const std::vector<QByteArray> none;
  auto it = sockets_.find(socket);
  return it == sockets_.end() ? none : it->second.sent;
}

PageRequest SimPhone::Make(const QByteArray& method, const QByteArray& path, const QByteArray& body) const {
  PageRequest request;
  request.peer = address_;
  request.host = server_.host();
  request.method = method;
  request.path = path;
  request.cookie = cookie;
  request.body = body;
  // A browser sends its page's origin with a POST and a socket's upgrade.
  if (method != "GET") request.origin = "http://" + server_.host();
  return request;
}

std::optional<PageResponse> SimPhone::Request(const QByteArray& method, const QByteArray& path, const QByteArray& body) {
  return server_.Request(Make(method, path, body));
}

std::optional<PageResponse> SimPhone::RequestWith(const QByteArray& host, const QByteArray& origin,
                                                  const QByteArray& method, const QByteArray& path,
                                                  const QByteArray& body) {
  PageRequest request = Make(method, path, body);
  request.host = host;
  request.origin = origin;
  return server_.Request(request);
}

bool SimPhone::Pair(const QString& code, const QString& name) {
  const auto answer = Request("POST", "/parear",
                              "codigo=" + QUrl::toPercentEncoding(code) + "&nome=" + QUrl::toPercentEncoding(name));
  if (!answer || answer->status != 200 || answer->set_cookie.isEmpty()) return false;
  // Keeps only the name=value part of Set-Cookie and drops everything from the first semicolon on.
  cookie = answer->set_cookie.split(';').front();
  return true;
}

int SimPhone::Open() { return OpenFrom("http://" + server_.host()); }

int SimPhone::OpenFrom(const QByteArray& origin) {
  PageRequest upgrade = Make("GET", PageServer::kSocketPath, {});
  upgrade.origin = origin;
  return server_.Open(upgrade);
}

}  // namespace brindoma::platform::sim
