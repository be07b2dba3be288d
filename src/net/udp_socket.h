// The datagram endpoint of the call protocol, bound to port 31222 for the
// whole life of the program. It keeps the source of the datagram last
// read, to which replies go, and hands every read notice to the main
// window's dispatcher.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/platform.h"

namespace brindoma {

class CallSession;

class UDPSocket : public platform::DatagramListener {
 public:
  explicit UDPSocket(CallSession& call);
  ~UDPSocket() override;

  bool Create(quint16 port);
  bool SendTo(const QByteArray& bytes, const QString& address, quint16 port);
  // Reads one datagram of at most `max_size` bytes and remembers its source.
  std::optional<QByteArray> ReceiveFrom(int max_size);

  void OnDatagramReadable() override;

  QString source_address;
  quint16 port_number = 0;

 private:
  CallSession& call_;
  std::unique_ptr<platform::DatagramEndpoint> endpoint_;
};

}  // namespace brindoma
