// A connected (or connecting) stream endpoint. Arriving bytes are buffered by
// the platform and announced by a readable notice posted on the
// user-interface thread; the core takes whatever is buffered.
#pragma once

#include <QByteArray>
#include <QString>

namespace brindoma::platform {

class StreamListener {
 public:
  virtual ~StreamListener() = default;
  virtual void OnStreamReadable() = 0;
  // The peer closed the connection or it failed. A peer that vanishes
  // without closing (power cut, cable pulled) is found by keepalive probes
  // within kVanishedPeerMs, and told here too.
  virtual void OnStreamClosed() {}
};

// How long a connected peer may stay silent and unreachable before its
// connection counts as failed.
inline constexpr int kVanishedPeerMs = 25000;

class StreamEndpoint {
 public:
  virtual ~StreamEndpoint() = default;
  // Waits, running a nested loop, until the connection is made, refused, or
  // `timeout_ms` has passed. Timers and other notices go on meanwhile.
  virtual bool Connect(const QString& address, quint16 port, int timeout_ms) = 0;
  // Queues the bytes and pushes them out at once. False when the connection
  // has failed.
  virtual bool Write(const QByteArray& bytes) = 0;
  virtual QByteArray ReadAvailable() = 0;
  virtual QString PeerAddress() const = 0;
  virtual bool IsConnected() const = 0;
};

}  // namespace brindoma::platform
