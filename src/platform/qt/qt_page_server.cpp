#include "platform/qt/qt_page_server.h"

#include <QDateTime>
#include <QDir>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <sys/resource.h>

#include "platform/local_network.h"

namespace brindoma::platform::qt {

namespace {

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// How many more files the process may open before its limit.
qint64 FreeDescriptors() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
  const qint64 open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
  return qint64(limit.rlim_cur) - open;
}

QByteArray StatusLine(int status) {
  switch (status) {
    case 200: return "200 OK";
    case 404: return "404 Not Found";
    case 503: return "503 Service Unavailable";
    default: return QByteArray::number(status) + " Status";
  }
}

}  // namespace

QString PeerName(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ipv4 = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ipv4).toString() : address.toString();
}

QByteArray OwnHost(const QHostAddress& address, quint16 port) {
  return AddressInUrl(PeerName(address)).toUtf8() + ':' + QByteArray::number(port);
}

GuardedTcpServer::GuardedTcpServer(PageServerDelegate* delegate, const PageLimits& limits)
    : delegate_(delegate), limits_(limits) {
  sweep_.setInterval(500);
  connect(&sweep_, &QTimer::timeout, this, [this] { Sweep(); });
  sweep_.start();
  // Short of descriptors, Qt stops accepting for good: the page would be
  // gone until a restart. It starts again a moment later.
  connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
    pauseAccepting();
    QTimer::singleShot(1000, this, [this] { resumeAccepting(); });
  });
}

GuardedTcpServer::~GuardedTcpServer() { *alive_ = false; }

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QTcpSocket(this);
  const bool open = socket->setSocketDescriptor(descriptor);
  const QString peer = PeerName(socket->peerAddress());
  // The delegate's counts first: a flood is refused before the descriptors
  // are counted (a walk of the process's own table).
  bool taken = open && delegate_->OnConnectionOpened(peer);
  if (taken && FreeDescriptors() < kReservedDescriptors) {
    delegate_->OnConnectionClosed(peer);
    taken = false;
  }
  if (!taken) {
    // Refused unread.
    socket->abort();
    socket->deleteLater();
    return;
  }
  watched_[socket] = {socket, NowMs(), 0, 0, 0, false};
  // Told once when the socket goes, whoever holds it by then (the
  // WebSocket server takes it over on an upgrade and drops its signals).
  auto* watch = new QObject(socket);
  connect(watch, &QObject::destroyed, [this, socket, peer, alive = alive_, delegate = delegate_] {
    if (!*alive) return;
    watched_.erase(socket);
    delegate->OnConnectionClosed(peer);
  });
  // Connected before the HTTP server's own slot, so it sees each chunk
  // before the server reads and buffers it.
  auto window_start = std::make_shared<qint64>(NowMs());
  auto received = std::make_shared<qint64>(0);
  connect(socket, &QTcpSocket::readyRead, socket, [this, socket, window_start, received] {
    const qint64 now = NowMs(), bytes = socket->bytesAvailable();
    if (now - *window_start >= 10000) {
      *window_start = now;
      *received = 0;
    }
    *received += bytes;
    Watched* watched = Find(socket);
    if (!watched) return;
    watched->last_byte_ms = now;
    if (!watched->upgraded) {
      if (!watched->request_started_ms) watched->request_started_ms = now;
      watched->request_bytes += bytes;
    }
    if (*received > kMaxBytesPer10s || (!watched->upgraded && watched->request_bytes > limits_.max_request_bytes)) {
      socket->abort();
    }
  });
  addPendingConnection(socket);
}

GuardedTcpServer::Watched* GuardedTcpServer::Find(QTcpSocket* socket) {
  auto it = watched_.find(socket);
  return it == watched_.end() ? nullptr : &it->second;
}

void GuardedTcpServer::RequestTaken(QTcpSocket* socket, bool answered_later) {
  Watched* watched = Find(socket);
  if (!watched) return;
  watched->request_started_ms = 0;
  watched->request_bytes = 0;
  watched->last_byte_ms = NowMs();
  if (answered_later) ++watched->answers_pending;
}

void GuardedTcpServer::Answered(QTcpSocket* socket) {
  if (Watched* watched = Find(socket); watched && watched->answers_pending > 0) {
    --watched->answers_pending;
    watched->last_byte_ms = NowMs();
  }
}

void GuardedTcpServer::Upgraded(QTcpSocket* socket) {
  if (Watched* watched = Find(socket)) watched->upgraded = true;
}

void GuardedTcpServer::Sweep() {
  const qint64 now = NowMs();
  std::vector<QTcpSocket*> dropped;
  for (auto& [raw, watched] : watched_) {
    if (!watched.socket || watched.upgraded || watched.answers_pending > 0) continue;
    const bool slow = watched.request_started_ms && now - watched.request_started_ms > limits_.request_ms;
    const bool idle = now - watched.last_byte_ms > limits_.idle_ms;
    if (slow || idle) dropped.push_back(raw);
  }
  // Aborting tells the HTTP server, which deletes the socket later.
  for (QTcpSocket* socket : dropped) socket->abort();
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

bool QtPageServer::Listen(int port, const PageLimits& limits, QString* why) {
  tcp_ = new GuardedTcpServer(delegate_, limits);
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
  PageRequest asked;
  asked.peer = PeerName(socket->peerAddress());
  asked.own_address = OwnHost(socket->localAddress(), socket->localPort());
  asked.host = request.value("host");
  asked.origin = request.value("origin");
  asked.cookie = request.value("cookie");
  const QByteArray path = request.url().path(QUrl::FullyEncoded).toUtf8();
  // The page's socket: Qt upgrades it once this says the path is served.
  if (path == kSocketPath && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
    if (tcp_) tcp_->Upgraded(socket);
    return true;
  }
  switch (request.method()) {
    case QHttpServerRequest::Method::Get: asked.method = "GET"; break;
    case QHttpServerRequest::Method::Post: asked.method = "POST"; break;
    default: asked.method = "OTHER"; break;
  }
  asked.path = path;
  asked.body = request.body();
  asked.id = next_request_++;
  PageResponse response;
  if (asked.body.size() > kMaxRequestBody) response = {413, "text/plain; charset=utf-8", {}, {}, false};
  else response = delegate_->OnRequest(asked);
  if (tcp_) tcp_->RequestTaken(socket, response.later);
  if (response.later) {
    waiting_[asked.id] = socket;
    return true;
  }
  QHttpServerResponder responder = makeResponder(request, socket);
  const auto status = static_cast<QHttpServerResponder::StatusCode>(response.status);
  // Qt takes the headers as a braced list only: one list with a cookie, one without.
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

void QtPageServer::Respond(int request, const PageResponse& response) {
  auto it = waiting_.find(request);
  if (it == waiting_.end()) return;
  QPointer<QTcpSocket> socket = it->second;
  waiting_.erase(it);
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
  // Written whole here, and the connection closed after it: the HTTP
  // server's own answer has long returned, and a browser opens another.
  QByteArray bytes = "HTTP/1.1 " + StatusLine(response.status) + "\r\nContent-Type: " + response.content_type +
                     "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n" +
                     response.body;
  socket->write(bytes);
  if (tcp_) tcp_->Answered(socket);
  socket->disconnectFromHost();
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
    // The upgrade's request, as the WebSocket kept it.
    PageRequest upgrade;
    upgrade.peer = PeerName(raw->peerAddress());
    upgrade.own_address = OwnHost(raw->localAddress(), raw->localPort());
    upgrade.host = raw->request().rawHeader("Host");
    upgrade.origin = raw->request().rawHeader("Origin");
    upgrade.cookie = raw->request().rawHeader("Cookie");
    upgrade.method = "GET";
    upgrade.path = kSocketPath;
    sockets_[id] = std::move(socket);
    delegate_->OnSocketOpened(id, upgrade);
  }
}

void QtPageServer::Send(int socket, const QByteArray& text) {
  if (auto it = sockets_.find(socket); it != sockets_.end()) it->second->sendTextMessage(QString::fromUtf8(text));
}

void QtPageServer::CloseSocket(int socket) {
  auto it = sockets_.find(socket);
  if (it == sockets_.end()) return;
  // Out of the list first, and the delegate told later, never from inside
  // this call: the caller may be walking its own list of sockets.
  QWebSocket* raw = it->second.release();
  sockets_.erase(it);
  raw->disconnect(this);
  raw->close(QWebSocketProtocol::CloseCodePolicyViolated);
  raw->deleteLater();
  QMetaObject::invokeMethod(this, [this, socket] { delegate_->OnSocketClosed(socket); }, Qt::QueuedConnection);
}

}  // namespace brindoma::platform::qt
