#include "platform/sim/sim_page_server.h"

#include <QUrl>
#include <algorithm>

namespace brindoma::platform::sim {

std::vector<int>& SimPageServer::busy_ports() {
  static std::vector<int> ports;
  return ports;
}

SimPageServer::~SimPageServer() = default;

bool SimPageServer::Listen(int port, QString* why) {
  if (std::count(busy_ports().begin(), busy_ports().end(), port)) {
    if (why) *why = QStringLiteral("a porta %1 está ocupada").arg(port);
    return false;
  }
  port_ = port;
  return true;
}

void SimPageServer::Run(const std::function<void()>& task) {
  // On the program's thread, as the real server's signals come.
  world_.Schedule(&thread_, world_.Now(), task);
  world_.RunPending();
}

void SimPageServer::Send(int socket, const QByteArray& text) {
  if (auto it = sockets_.find(socket); it != sockets_.end() && it->second.open) it->second.sent.push_back(text);
}

void SimPageServer::CloseSocket(int socket) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end() || !it->second.open) return;
  it->second.open = false;
  // The close is told later, as a real socket's disconnection is.
  world_.Schedule(&thread_, world_.Now(), [this, socket] { delegate_->OnSocketClosed(socket); });
}

std::optional<PageResponse> SimPageServer::Request(const PageRequest& request) {
  if (!listening()) return std::nullopt;
  std::optional<PageResponse> response;
  Run([&] {
    if (!delegate_->AcceptPeer(request.peer)) return;
    if (request.body.size() > kMaxRequestBody) {
      response = PageResponse{413, "text/plain; charset=utf-8", "", ""};
      return;
    }
    response = delegate_->OnRequest(request);
  });
  return response;
}

int SimPageServer::Open(const QString& peer, const QByteArray& cookie) {
  if (!listening()) return 0;
  int socket = 0;
  Run([&] {
    if (!delegate_->AcceptPeer(peer)) return;
    socket = next_socket_++;
    sockets_[socket].peer = peer;
    delegate_->OnSocketOpened(socket, peer, cookie);
  });
  return socket;
}

void SimPageServer::PhoneSends(int socket, const QByteArray& text) {
  if (!IsOpen(socket)) return;
  Run([&] {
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
  it->second.open = false;
  Run([&] { delegate_->OnSocketClosed(socket); });
}

const std::vector<QByteArray>& SimPageServer::Sent(int socket) const {
  static const std::vector<QByteArray> none;
  auto it = sockets_.find(socket);
  return it == sockets_.end() ? none : it->second.sent;
}

std::optional<PageResponse> SimPhone::Request(const QByteArray& method, const QByteArray& path, const QByteArray& body) {
  return server_.Request({address_, method, path, cookie, body});
}

bool SimPhone::Pair(const QString& code, const QString& name) {
  const auto answer = Request("POST", "/parear",
                              "codigo=" + QUrl::toPercentEncoding(code) + "&nome=" + QUrl::toPercentEncoding(name));
  if (!answer || answer->status != 200 || answer->set_cookie.isEmpty()) return false;
  cookie = answer->set_cookie.split(';').front();
  return true;
}

int SimPhone::Open() { return server_.Open(address_, cookie); }

}  // namespace brindoma::platform::sim
