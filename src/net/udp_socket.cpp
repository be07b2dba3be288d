#include "net/udp_socket.h"

#include "app/brindoma_dlg.h"

namespace brindoma {

UDPSocket::UDPSocket(BrindomaDlg& dlg)
    : dlg_(dlg), endpoint_(dlg.platform().CreateDatagramEndpoint(this)) {}

UDPSocket::~UDPSocket() = default;

bool UDPSocket::Create(quint16 port) { return endpoint_->Bind(port); }

bool UDPSocket::SendTo(const QByteArray& bytes, const QString& address, quint16 port) {
  return endpoint_->SendTo(bytes, address, port);
}

std::optional<QByteArray> UDPSocket::ReceiveFrom(int max_size) {
  auto datagram = endpoint_->ReceiveFrom(max_size);
  if (!datagram) return std::nullopt;
  source_address = datagram->source_address;
  port_number = datagram->source_port;
  return datagram->bytes;
}

void UDPSocket::OnDatagramReadable() { dlg_.DatagramDispatch(); }

}  // namespace brindoma
