/*
 * Implements the simulated endpoints on top of SimLan. Each endpoint registers with its host
 * world's network and sends through it, and it buffers what the network hands it and announces
 * that to its listener. A stream connect blocks by running the host's thread nested until SimLan
 * reports the outcome or the timeout fires. A listening endpoint keeps server ends that have
 * arrived but not been claimed until Accept hands them over.
 */
#include "platform/sim/sim_network.h"

#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_platform.h"

namespace brindoma::platform::sim {

// --- datagrams

SimDatagramEndpoint::~SimDatagramEndpoint() {
  // A port of 0 means Bind never succeeded, so there is nothing to release.
  if (port_) host_.world().lan().UnbindDatagram(&host_, port_, this);
}

bool SimDatagramEndpoint::Bind(quint16 port) {
  if (!host_.world().lan().BindDatagram(&host_, port, this)) return false;
  port_ = port;
  return true;
}

bool SimDatagramEndpoint::SendTo(const QByteArray& bytes, const QString& address, quint16 port) {
  if (!port_) return false;
  return host_.world().lan().SendDatagram(&host_, port_, address, port, bytes);
}

std::optional<Datagram> SimDatagramEndpoint::ReceiveFrom(int max_size) {
  if (queue_.empty()) return std::nullopt;
  Datagram datagram = std::move(queue_.front());
  queue_.pop_front();
  // The oversized datagram has already been taken off the queue, so it is dropped and this call
  // returns nothing.
  if (datagram.bytes.size() > max_size) return std::nullopt;
  return datagram;
}

void SimDatagramEndpoint::Deliver(Datagram datagram) {
  queue_.push_back(std::move(datagram));
  if (listener_) listener_->OnDatagramReadable();
}

// --- streams

SimStreamEndpoint::SimStreamEndpoint(SimPlatform& host, StreamListener* listener)
    : host_(host), listener_(listener), id_(host.world().lan().RegisterStream(this)) {}

SimStreamEndpoint::~SimStreamEndpoint() {
  SimLan& lan = host_.world().lan();
  // Tells the peer of the close only when linked and only if the peer has not closed first.
  if (peer_id_ && !closed_) lan.CloseStream(id_, peer_id_);
  lan.UnregisterStream(id_);
}

bool SimStreamEndpoint::Connect(const QString& address, quint16 port, int timeout_ms) {
  SimWorld& world = host_.world();
  connecting_ = Connecting::kWaiting;
  world.lan().Connect(this, address, port);
  // The timeout marks failure only while still waiting, and ConnectFinished checks the same state,
  // so whichever comes second changes nothing; the timer is cancelled after the nested run either
  // way.
  const auto timeout = world.Schedule(&host_.thread(), world.Now() + timeout_ms, [this] {
    if (connecting_ == Connecting::kWaiting) connecting_ = Connecting::kFailed;
  });
  // Runs the host thread's events until the outcome is known, so Connect returns a result while
  // other simulated events go on.
  host_.thread().RunNested([this] { return connecting_ != Connecting::kWaiting; });
  world.Cancel(timeout);
  return connecting_ == Connecting::kDone;
}

void SimStreamEndpoint::ConnectFinished(bool ok) {
  if (connecting_ == Connecting::kWaiting) connecting_ = ok ? Connecting::kDone : Connecting::kFailed;
}

void SimStreamEndpoint::Link(int peer_id, const QString& peer_address) {
  peer_id_ = peer_id;
  peer_address_ = peer_address;
}

void SimStreamEndpoint::SetListener(StreamListener* listener) {
  listener_ = listener;
  if (listener_ && !buffer_.isEmpty()) {
    // Bytes that came before the accept are announced now, as a posted notice.
    SimWorld& world = host_.world();
    const int id = id_;
    SimLan* lan = &world.lan();
    // The posted notice finds the stream by id, so it does nothing if the endpoint was destroyed
    // before it runs.
    world.Schedule(&host_.thread(), world.Now(), [lan, id] {
      if (auto* s = lan->Stream(id); s && s->listener_) s->listener_->OnStreamReadable();
    });
  }
}

bool SimStreamEndpoint::Write(const QByteArray& bytes) {
  if (!IsConnected() || broken_) return false;
  host_.world().lan().SendStream(id_, peer_id_, bytes);
  return true;
}

// Hands over everything buffered and leaves the buffer empty.
QByteArray SimStreamEndpoint::ReadAvailable() {
  QByteArray bytes;
  bytes.swap(buffer_);
  return bytes;
}

void SimStreamEndpoint::Receive(const QByteArray& bytes) {
  buffer_.append(bytes);
  if (listener_) listener_->OnStreamReadable();
}

void SimStreamEndpoint::PeerClosed() {
  closed_ = true;
  if (listener_) listener_->OnStreamClosed();
}

// --- listening

SimListeningEndpoint::~SimListeningEndpoint() {
  if (port_) host_.world().lan().StopListening(&host_, port_, this);
}

bool SimListeningEndpoint::Listen(quint16 port, int backlog) {
  if (!host_.world().lan().Listen(&host_, port, this)) return false;
  port_ = port;
  backlog_ = backlog;
  return true;
}

bool SimListeningEndpoint::Incoming(std::unique_ptr<SimStreamEndpoint> endpoint) {
  // Refuses once backlog_ connections are pending, and SimLan turns that into a failed connect; a
  // backlog of 0 refuses every connection.
  if (static_cast<int>(pending_.size()) >= backlog_) return false;
  pending_.push_back(std::move(endpoint));
  if (listener_) listener_->OnIncomingConnection();
  return true;
}

std::unique_ptr<StreamEndpoint> SimListeningEndpoint::Accept(StreamListener* listener) {
  if (pending_.empty()) return nullptr;
  auto endpoint = std::move(pending_.front());
  pending_.pop_front();
  endpoint->SetListener(listener);
  return endpoint;
}

}  // namespace brindoma::platform::sim
