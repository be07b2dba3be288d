// The switch port ("LPT1"). The platform samples the switch line itself and
// latches a press until a query reads it; every poller shares the one latch,
// so a press is reported to exactly one query.
#pragma once

#include <cstdint>

namespace brindoma::platform {

class SwitchPort {
 public:
  // The error flag the switch raises when pressed.
  static constexpr uint32_t kPressedFlag = 0x200;

  virtual ~SwitchPort() = default;
  // Like a communications error query: on success writes the current error
  // flags into `error_word` (kPressedFlag when a press was latched) and
  // clears them. Without a device it fails and leaves `error_word` alone.
  virtual bool QueryErrors(uint32_t& error_word) = 0;
};

}  // namespace brindoma::platform
