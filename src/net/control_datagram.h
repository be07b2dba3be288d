// The 20-byte control datagram: a message id, signed 32-bit little-endian,
// then 16 reserved bytes sent as zeros and never read.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace brindoma {

struct ControlDatagram {
  static constexpr int kSize = 20;

  int32_t msg_ID = 0;

  QByteArray Encode() const;
  // The id of a datagram of 4 to 20 bytes; nothing for any other size.
  static std::optional<ControlDatagram> Decode(const QByteArray& bytes);
};

}  // namespace brindoma
