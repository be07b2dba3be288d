/*
 * Wraps Qt's UDP, TCP and listening sockets so that no socket signal reaches a listener directly.
 * Datagrams are drained into a bounded queue and popped one at a time by ReceiveFrom, while stream
 * bytes are appended to a buffer that ReadAvailable hands over whole. Each arrival posts a
 * separate listener notice through Post. Each notice holds only a weak pointer to its endpoint's
 * alive_ flag, so notices still queued when an endpoint is destroyed are skipped. Connect blocks
 * the caller in a nested event loop until the socket connects, fails or times out; accepted and
 * connected streams both get PrepareCallStream's socket options.
 */
#include "platform/qt/qt_network.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QTimer>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace brindoma::platform::qt {

namespace {

// Runs `notice` later, as an event of its own, unless its endpoint is gone.
void Post(const std::shared_ptr<bool>& alive, std::function<void()> notice) {
  // Queued on qApp, the call runs from the event loop after the current signal has returned. The
  // weak pointer does not keep the flag alive, so lock() yields null once the endpoint and its
  // shared_ptr are gone.
  QMetaObject::invokeMethod(
      qApp,
      [weak = std::weak_ptr<bool>(alive), notice = std::move(notice)] {
        if (weak.lock()) notice();
      },
      Qt::QueuedConnection);
}

// Pictures go out at once, and a partner whose computer loses power or
// cable is found by the kernel's keepalive probes: idle 10 s, then three
// probes 5 s apart; data left unacknowledged as long fails the same way.
void PrepareCallStream(QTcpSocket* socket) {
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const int fd = static_cast<int>(socket->socketDescriptor());
  // A socket that isn't open has descriptor -1; it keeps only Qt's two options.
  if (fd < 0) return;
  const int idle_s = 10, interval_s = 5, probes = 3;
  const unsigned int user_timeout_ms = kVanishedPeerMs;
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof idle_s);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof interval_s);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
  setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &user_timeout_ms, sizeof user_timeout_ms);
}

}  // namespace

QHostAddress ParseIPv4(const QString& address) {
  // Names are looked up before, off this thread; a lookup here would hold
  // up the window for as long as the name server takes to answer.
  const QHostAddress parsed(address);
  return parsed.protocol() == QAbstractSocket::IPv4Protocol ? parsed : QHostAddress();
}

// --- datagrams

QtDatagramEndpoint::QtDatagramEndpoint(DatagramListener* listener) : listener_(listener) {
  QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { Drain(); });
}

QtDatagramEndpoint::~QtDatagramEndpoint() { *alive_ = false; }

bool QtDatagramEndpoint::Bind(quint16 port) {
  // Exclusive: a second copy on the same machine must fail to bind.
  return socket_.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

bool QtDatagramEndpoint::SendTo(const QByteArray& bytes, const QString& address, quint16 port) {
  const QHostAddress host = ParseIPv4(address);
  if (host.isNull()) return false;
  // A partial write or an error result of -1 both count as failure.
  return socket_.writeDatagram(bytes, host, port) == bytes.size();
}

void QtDatagramEndpoint::Drain() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram received = socket_.receiveDatagram();
    // With the queue full, the datagram is still taken off the socket and discarded, so this loop
    // ends and the socket's queue is emptied.
    if (queue_.size() >= kMaxQueued) continue;
    QHostAddress source = received.senderAddress();
    bool ok = false;
    const QHostAddress v4(source.toIPv4Address(&ok));
    queue_.push_back({received.data(), (ok ? v4 : source).toString(), static_cast<quint16>(received.senderPort())});
    Post(alive_, [this] {
      if (listener_) listener_->OnDatagramReadable();
    });
  }
}

std::optional<Datagram> QtDatagramEndpoint::ReceiveFrom(int max_size) {
  if (queue_.empty()) return std::nullopt;
  Datagram datagram = std::move(queue_.front());
  queue_.pop_front();
  // An oversized datagram has already been popped, so it is lost and the caller sees the same
  // result as an empty queue.
  if (datagram.bytes.size() > max_size) return std::nullopt;
  return datagram;
}

// --- streams

QtStreamEndpoint::QtStreamEndpoint(StreamListener* listener, QTcpSocket* socket)
    : listener_(listener), socket_(socket ? socket : new QTcpSocket) {
  // Parentless, the socket outlives a QTcpServer that handed it over; this endpoint alone deletes
  // it, in the destructor.
  socket_->setParent(nullptr);
  Wire();
  // Bytes that came with the connection, before anyone listened.
  if (socket_->bytesAvailable() > 0) Drain();
}

QtStreamEndpoint::~QtStreamEndpoint() {
  *alive_ = false;
  // Signals are cut before abort, so the disconnected or error signals it raises can't reach
  // lambdas that capture a dying this.
  socket_->disconnect();
  socket_->abort();
  socket_->deleteLater();
}

void QtStreamEndpoint::Wire() {
  QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [this] { Drain(); });
  auto closed = [this] {
    // disconnected and errorOccurred can both fire for one loss; the flag keeps it to a single
    // OnStreamClosed.
    if (closed_notified_) return;
    closed_notified_ = true;
    Post(alive_, [this] {
      if (listener_) listener_->OnStreamClosed();
    });
  };
  QObject::connect(socket_, &QTcpSocket::disconnected, socket_, closed);
  QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_, [this, closed](QAbstractSocket::SocketError) {
    // Errors while still connected are ignored; only a socket left unconnected that still reports
    // a peer address counts as closed.
    if (socket_->state() == QAbstractSocket::ConnectedState || closed_notified_) return;
    if (socket_->state() == QAbstractSocket::UnconnectedState && !socket_->peerAddress().isNull()) closed();
  });
}

void QtStreamEndpoint::Drain() {
  const QByteArray bytes = socket_->readAll();
  if (bytes.isEmpty()) return;
  buffer_.append(bytes);
  // One notice per readyRead; an earlier ReadAvailable may already have taken these bytes, so the
  // listener can read an empty array.
  Post(alive_, [this] {
    if (listener_) listener_->OnStreamReadable();
  });
}

bool QtStreamEndpoint::Connect(const QString& address, quint16 port, int timeout_ms) {
  const QHostAddress host = ParseIPv4(address);
  if (host.isNull()) return false;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  auto c1 = QObject::connect(socket_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
  auto c2 = QObject::connect(socket_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
  socket_->connectToHost(host, port);
  timeout.start(timeout_ms);
  // connectToHost can succeed or fail before returning; running the loop then would wait out the
  // whole timeout.
  if (socket_->state() != QAbstractSocket::ConnectedState &&
      socket_->state() != QAbstractSocket::UnconnectedState) {
    loop.exec();
  }
  QObject::disconnect(c1);
  QObject::disconnect(c2);
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    PrepareCallStream(socket_);
    return true;
  }
  // After a timeout or error, abort resets the socket so a later Connect starts afresh.
  socket_->abort();
  return false;
}

bool QtStreamEndpoint::Write(const QByteArray& bytes) {
  if (socket_->state() != QAbstractSocket::ConnectedState) return false;
  if (socket_->write(bytes) != bytes.size()) return false;
  socket_->flush();
  return true;
}

QByteArray QtStreamEndpoint::ReadAvailable() {
  QByteArray bytes;
  // The swap leaves the buffer empty, so each byte is returned exactly once.
  bytes.swap(buffer_);
  return bytes;
}

QString QtStreamEndpoint::PeerAddress() const {
  bool ok = false;
  const QHostAddress v4(socket_->peerAddress().toIPv4Address(&ok));
  return (ok ? v4 : socket_->peerAddress()).toString();
}

bool QtStreamEndpoint::IsConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

// --- listening

QtListeningEndpoint::QtListeningEndpoint(ListeningListener* listener) : listener_(listener) {
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
    Post(alive_, [this] {
      if (listener_) listener_->OnIncomingConnection();
    });
  });
}

QtListeningEndpoint::~QtListeningEndpoint() { *alive_ = false; }

bool QtListeningEndpoint::Listen(quint16 port, int backlog) {
  server_.setMaxPendingConnections(backlog);
  return server_.listen(QHostAddress::AnyIPv4, port);
}

std::unique_ptr<StreamEndpoint> QtListeningEndpoint::Accept(StreamListener* listener) {
  // Null when nothing is pending, such as when a second notice arrives for a connection already
  // taken.
  QTcpSocket* socket = server_.nextPendingConnection();
  if (!socket) return nullptr;
  PrepareCallStream(socket);
  return std::make_unique<QtStreamEndpoint>(listener, socket);
}

}  // namespace brindoma::platform::qt
