/*
 * Packs a message id as a little-endian 32-bit integer at the start of a zero-filled datagram of
 * kSize bytes, and reads it back.
 */
#include "net/control_datagram.h"

#include <QtEndian>

namespace brindoma {

QByteArray ControlDatagram::Encode() const {
  QByteArray bytes(kSize, '\0');
  qToLittleEndian<int32_t>(msg_ID, bytes.data());
  return bytes;
}

std::optional<ControlDatagram> ControlDatagram::Decode(const QByteArray& bytes) {
  if (bytes.size() < 4 || bytes.size() > kSize) return std::nullopt;
  return ControlDatagram{qFromLittleEndian<int32_t>(bytes.constData())};
}

}  // namespace brindoma
