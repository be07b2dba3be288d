#include "platform/qt/qt_page_server.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

namespace brindoma::platform::qt {

QString PeerName(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ipv4 = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ipv4).toString() : address.toString();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(descriptor) || !delegate_->AcceptPeer(PeerName(socket->peerAddress()))) {
    // Refused unread.
    socket->abort();
    socket->deleteLater();
    return;
  }
  // Connected before the HTTP server's own slot, so it sees each chunk
  // before the server reads it.
  auto window_start = std::make_shared<qint64>(QDateTime::currentMSecsSinceEpoch());
  auto received = std::make_shared<qint64>(0);
  connect(socket, &QTcpSocket::readyRead, socket, [socket, window_start, received] {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - *window_start >= 10000) {
      *window_start = now;
      *received = 0;
    }
    *received += socket->bytesAvailable();
    if (*received > kMaxBytesPer10s) socket->abort();
  });
  addPendingConnection(socket);
}

QtPageServer::QtPageServer(PageServerDelegate* delegate) : delegate_(delegate) {
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] { TakeSockets(); });
}

QtPageServer::~QtPageServer() {
  for (auto& [id, socket] : sockets_) {
    socket->disconnect(this);
    socket->abort();
  }
}

bool QtPageServer::Listen(int port, QString* why) {
  tcp_ = new GuardedTcpServer(delegate_);
  tcp_->setParent(this);
  if (!tcp_->listen(QHostAddress::Any, static_cast<quint16>(port))) {
    if (why) *why = tcp_->errorString();
    delete tcp_;
    tcp_ = nullptr;
    return false;
  }
  bind(tcp_);
  return true;
}

bool QtPageServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
  // The page's socket: Qt upgrades it once this says the path is served.
  if (path == kSocketPath && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
  PageRequest asked;
  asked.peer = PeerName(socket->peerAddress());
  switch (request.method()) {
    case QHttpServerRequest::Method::Get: asked.method = "GET"; break;
    case QHttpServerRequest::Method::Post: asked.method = "POST"; break;
    default: asked.method = "OTHER"; break;
  }
  asked.path = path;
  asked.cookie = request.value("cookie");
  asked.body = request.body();
  PageResponse response;
  if (asked.body.size() > kMaxRequestBody) response = {413, "text/plain; charset=utf-8", {}, {}};
  else response = delegate_->OnRequest(asked);
  QHttpServerResponder responder = makeResponder(request, socket);
  const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
  if (response.set_cookie.isEmpty()) {
    responder.write(response.body, {{"Content-Type", response.content_type}, {"Cache-Control", "no-store"},
                                    {"X-Content-Type-Options", "nosniff"}}, status);
  } else {
    responder.write(response.body, {{"Content-Type", response.content_type}, {"Cache-Control", "no-store"},
                                    {"X-Content-Type-Options", "nosniff"}, {"Set-Cookie", response.set_cookie}},
                    status);
  }
  return true;
}

void QtPageServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void QtPageServer::TakeSockets() {
  while (hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
    if (!socket) continue;
    if (socket->requestUrl().path() != QLatin1String(kSocketPath)) {
      socket->abort();
      continue;
    }
    socket->setMaxAllowedIncomingMessageSize(kMaxSocketMessage);
    socket->setMaxAllowedIncomingFrameSize(kMaxSocketMessage);
    const int id = next_socket_++;
    QWebSocket* raw = socket.get();
    connect(raw, &QWebSocket::textMessageReceived, this, [this, id](const QString& text) {
      delegate_->OnSocketText(id, text.toUtf8());
    });
    connect(raw, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray&) {
      // The page sends text only.
      CloseSocket(id);
    });
    connect(raw, &QWebSocket::disconnected, this, [this, id] {
      auto it = sockets_.find(id);
      if (it == sockets_.end()) return;
      it->second.release()->deleteLater();
      sockets_.erase(it);
      delegate_->OnSocketClosed(id);
    });
    const QString peer = PeerName(raw->peerAddress());
    const QByteArray cookie = raw->request().rawHeader("Cookie");
    sockets_[id] = std::move(socket);
    delegate_->OnSocketOpened(id, peer, cookie);
  }
}

void QtPageServer::Send(int socket, const QByteArray& text) {
  if (auto it = sockets_.find(socket); it != sockets_.end()) it->second->sendTextMessage(QString::fromUtf8(text));
}

void QtPageServer::CloseSocket(int socket) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end()) return;
  // Its disconnection tells the delegate, as a phone's own would.
  it->second->close(QWebSocketProtocol::CloseCodePolicyViolated);
}

}  // namespace brindoma::platform::qt
