/*
 * Opens a parallel port through ppdev, claims it, and on a 20 ms timer feeds the state of its
 * acknowledge line to a SwitchLatch. QueryErrors samples once more and hands over the latched
 * press. A port that can't be opened or claimed leaves fd_ at -1 and starts no timer, so every
 * query fails.
 */
#include "platform/qt/ppdev_switch_port.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brindoma::platform::qt {

QString PpdevSwitchPort::DevicePath(const QString& device) {
  const QString upper = device.toUpper();
  if (upper.startsWith("LPT")) {
    bool ok = false;
    const int number = upper.mid(3).toInt(&ok);
    // "LPT1" gives /dev/parport0. "LPT0" and names with no number after LPT fall through
    // unchanged.
    if (ok && number >= 1) return QString("/dev/parport%1").arg(number - 1);
  }
  return device;
}

PpdevSwitchPort::PpdevSwitchPort(const QString& device) {
  const QByteArray path = DevicePath(device).toLocal8Bit();
  fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  if (fd_ >= 0 && ::ioctl(fd_, PPCLAIM) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) return;
  sampler_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&sampler_, &QTimer::timeout, &sampler_, [this] { Sample(); });
  sampler_.start(20);
}

PpdevSwitchPort::~PpdevSwitchPort() {
  if (fd_ < 0) return;
  ::ioctl(fd_, PPRELEASE);
  ::close(fd_);
}

void PpdevSwitchPort::Sample() {
  unsigned char status = 0;
  if (::ioctl(fd_, PPRSTATUS, &status) != 0) return;
  // A clear ACK bit means the line is held low, that is, the switch is closed.
  latch_.Sample((status & PARPORT_STATUS_ACK) == 0);
}

bool PpdevSwitchPort::QueryErrors(uint32_t& error_word) {
  if (fd_ < 0) return false;
  Sample();
  error_word = latch_.Take();
  return true;
}

}  // namespace brindoma::platform::qt
