/*
 * Wraps the platform datagram endpoint, binding it in Create and passing readable notices to the
 * call session.
 */
#include "net/udp_socket.h"

#include "net/call_session.h"

namespace brindoma {

UDPSocket::UDPSocket(CallSession& call)
    : call_(call), endpoint_(call.platform().CreateDatagramEndpoint(this)) {}

UDPSocket::~UDPSocket() = default;

bool UDPSocket::Create(quint16 port) { return endpoint_->Bind(port); }

bool UDPSocket::SendTo(const QByteArray& bytes, const QString& address, quint16 port) {
  return endpoint_->SendTo(bytes, address, port);
}

std::optional<QByteArray> UDPSocket::ReceiveFrom(int max_size) {
  auto datagram = endpoint_->ReceiveFrom(max_size);
  if (!datagram) return std::nullopt;
  // The next read overwrites these public fields, so a caller copies them before anything that may
  // read again.
  source_address = datagram->source_address;
  port_number = datagram->source_port;
  return datagram->bytes;
}

void UDPSocket::OnDatagramReadable() { call_.OnDatagramReadable(); }

}  // namespace brindoma
