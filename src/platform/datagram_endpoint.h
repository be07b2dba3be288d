// A datagram endpoint bound to a local port. Each arriving datagram gives one
// readable notice, delivered as a posted event on the user-interface thread
// (never from inside another handler), so a handler that runs a nested modal
// loop still sees the datagrams that arrive meanwhile.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brindoma::platform {

struct Datagram {
  QByteArray bytes;
  QString source_address;
  quint16 source_port = 0;
};

class DatagramListener {
 public:
  virtual ~DatagramListener() = default;
  virtual void OnDatagramReadable() = 0;
};

class DatagramEndpoint {
 public:
  virtual ~DatagramEndpoint() = default;
  // Binds every local address. False when the port is taken.
  virtual bool Bind(quint16 port) = 0;
  // `address` is a dotted IPv4 address; anything else fails at once.
  virtual bool SendTo(const QByteArray& bytes, const QString& address, quint16 port) = 0;
  // Takes the oldest waiting datagram. A datagram longer than `max_size`
  // is consumed and the read fails (nullopt), as does a read with none waiting.
  virtual std::optional<Datagram> ReceiveFrom(int max_size) = 0;
};

}  // namespace brindoma::platform
