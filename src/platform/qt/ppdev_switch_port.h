// The switch on the parallel port, read through Linux ppdev.
//
// "LPT1" is /dev/parport0 ("LPT2" parport1, ...). The switch closes the
// acknowledge line (pin 10) to ground; the port's pull-up holds it high
// while the switch is open. The line is sampled every 20 ms, far faster than
// the 100 ms polls, and each press (open to closed) is latched until a query
// reads it. Without the device every query fails and nothing is ever pressed.
#pragma once

#include <QString>
#include <QTimer>

#include "platform/switch_port.h"

namespace brindoma::platform::qt {

// The edge latch, apart from the device so it can be tested alone.
class SwitchLatch {
 public:
  void Sample(bool closed) {
    if (closed && !was_closed_) latched_ = true;
    was_closed_ = closed;
  }
  uint32_t Take() {
    const uint32_t flags = latched_ ? SwitchPort::kPressedFlag : 0;
    latched_ = false;
    return flags;
  }

 private:
  bool was_closed_ = false;
  bool latched_ = false;
};

class PpdevSwitchPort : public SwitchPort {
 public:
  explicit PpdevSwitchPort(const QString& device);
  ~PpdevSwitchPort() override;

  bool QueryErrors(uint32_t& error_word) override;
  bool is_open() const { return fd_ >= 0; }

  static QString DevicePath(const QString& device);

 private:
  void Sample();

  int fd_ = -1;
  QTimer sampler_;
  SwitchLatch latch_;
};

}  // namespace brindoma::platform::qt
