// The real endpoints over Qt network. Qt's socket signals never run core
// handlers directly: the bytes or datagrams are taken into a queue and each
// notice is posted as an event of its own. A handler may then sit in a
// nested modal loop and still be told of what arrives meanwhile, which Qt
// would not do from inside its own readyRead emission.
#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <deque>
#include <memory>

#include "platform/datagram_endpoint.h"
#include "platform/listening_endpoint.h"
#include "platform/stream_endpoint.h"

namespace brindoma::platform::qt {

// A dotted IPv4 address as an address; null for anything else.
QHostAddress ParseIPv4(const QString& address);

class QtDatagramEndpoint : public DatagramEndpoint {
 public:
  // Datagrams waiting beyond this many are dropped, so a flood can't grow
  // the queue without bound.
  static constexpr size_t kMaxQueued = 256;

  explicit QtDatagramEndpoint(DatagramListener* listener);
  ~QtDatagramEndpoint() override;

  bool Bind(quint16 port) override;
  bool SendTo(const QByteArray& bytes, const QString& address, quint16 port) override;
  std::optional<Datagram> ReceiveFrom(int max_size) override;

 private:
  void Drain();

  DatagramListener* listener_;
  QUdpSocket socket_;
  std::deque<Datagram> queue_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtStreamEndpoint : public StreamEndpoint {
 public:
  QtStreamEndpoint(StreamListener* listener, QTcpSocket* socket = nullptr);
  ~QtStreamEndpoint() override;

  bool Connect(const QString& address, quint16 port, int timeout_ms) override;
  bool Write(const QByteArray& bytes) override;
  QByteArray ReadAvailable() override;
  QString PeerAddress() const override;
  bool IsConnected() const override;

 private:
  void Wire();
  void Drain();

  StreamListener* listener_;
  QTcpSocket* socket_;
  QByteArray buffer_;
  bool closed_notified_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtListeningEndpoint : public ListeningEndpoint {
 public:
  explicit QtListeningEndpoint(ListeningListener* listener);
  ~QtListeningEndpoint() override;

  bool Listen(quint16 port, int backlog) override;
  std::unique_ptr<StreamEndpoint> Accept(StreamListener* listener) override;

 private:
  ListeningListener* listener_;
  QTcpServer server_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brindoma::platform::qt
