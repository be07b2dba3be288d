// The simulated datagram, listening and stream endpoints (see SimLan).
#pragma once

#include <deque>
#include <memory>

#include "platform/datagram_endpoint.h"
#include "platform/listening_endpoint.h"
#include "platform/stream_endpoint.h"

namespace brindoma::platform::sim {

class SimPlatform;

// A datagram endpoint with no real socket: it binds a port in SimLan and keeps arrived datagrams
// in queue_ until they are read.
class SimDatagramEndpoint : public DatagramEndpoint {
 public:
  SimDatagramEndpoint(SimPlatform& host, DatagramListener* listener) : host_(host), listener_(listener) {}
  ~SimDatagramEndpoint() override;

  bool Bind(quint16 port) override;
  bool SendTo(const QByteArray& bytes, const QString& address, quint16 port) override;
  std::optional<Datagram> ReceiveFrom(int max_size) override;

  void Deliver(Datagram datagram);

 private:
  SimPlatform& host_;
  DatagramListener* listener_;
  // Stays 0 until Bind succeeds, and SendTo fails while it is 0.
  quint16 port_ = 0;
  std::deque<Datagram> queue_;
};

class SimStreamEndpoint : public StreamEndpoint {
 public:
  SimStreamEndpoint(SimPlatform& host, StreamListener* listener);
  ~SimStreamEndpoint() override;

  bool Connect(const QString& address, quint16 port, int timeout_ms) override;
  bool Write(const QByteArray& bytes) override;
  QByteArray ReadAvailable() override;
  QString PeerAddress() const override { return peer_address_; }
  // Connected once linked and until the peer closes; a stream broken by BreakForTest still counts
  // as connected.
  bool IsConnected() const override { return peer_id_ != 0 && !closed_; }

  // Used by SimLan and SimListeningEndpoint.
  int id() const { return id_; }
  SimPlatform& host() { return host_; }
  void SetListener(StreamListener* listener);
  void Link(int peer_id, const QString& peer_address);
  void ConnectFinished(bool ok);
  void Receive(const QByteArray& bytes);
  void PeerClosed();
  // Makes the next writes fail, as a broken connection would.
  void BreakForTest() { broken_ = true; }

 private:
  SimPlatform& host_;
  StreamListener* listener_;
  // Assigned by SimLan at construction; the peer and scheduled events use it to find this
  // endpoint, which may be gone by then.
  int id_;
  // Stays 0 until Link, and because ids start at 1, 0 means no peer.
  int peer_id_ = 0;
  QString peer_address_;
  QByteArray buffer_;
  bool closed_ = false;
  bool broken_ = false;
  // kWaiting holds only during Connect, and the timeout and ConnectFinished each leave it only
  // from kWaiting.
  enum class Connecting { kIdle, kWaiting, kDone, kFailed } connecting_ = Connecting::kIdle;
};

class SimListeningEndpoint : public ListeningEndpoint {
 public:
  SimListeningEndpoint(SimPlatform& host, ListeningListener* listener) : host_(host), listener_(listener) {}
  ~SimListeningEndpoint() override;

  bool Listen(quint16 port, int backlog) override;
  std::unique_ptr<StreamEndpoint> Accept(StreamListener* listener) override;

  // A connection arrived; returns false when the backlog is full.
  bool Incoming(std::unique_ptr<SimStreamEndpoint> endpoint);

 private:
  SimPlatform& host_;
  ListeningListener* listener_;
  quint16 port_ = 0;
  int backlog_ = 0;
  // Server ends that SimLan made on connect and that wait for Accept; their listener is set only
  // when they are accepted.
  std::deque<std::unique_ptr<SimStreamEndpoint>> pending_;
};

}  // namespace brindoma::platform::sim
