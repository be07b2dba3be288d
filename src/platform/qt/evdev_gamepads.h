// Joystick and gamepad buttons from the Linux input layer, read with
// libevdev whichever window has the focus. Pads are told apart from
// keyboards and mice by the buttons they declare (sysfs, or the device
// itself); pads plugged in later are found by watching the device folder,
// and again every two seconds (a new device may get its permissions a
// moment after it appears). A pad that can't be opened is reported once.
//
//   EvdevGamepads pads;              // /dev/input and /sys/class/input
//   pads.Watch(&listener);
//   pads.AddEventStream(fd, "gravado");  // recorded events, as from a pad
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <linux/input.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/gamepad_source.h"

struct libevdev;

namespace brindoma::platform::qt {

class EvdevGamepads {
 public:
  // How a device node is opened: open(2) unless a test says otherwise.
  using Opener = std::function<int(const QByteArray& path)>;

  explicit EvdevGamepads(QString input_dir = QStringLiteral("/dev/input"),
                         QString sysfs_dir = QStringLiteral("/sys/class/input"), Opener opener = {});
  ~EvdevGamepads();
  EvdevGamepads(const EvdevGamepads&) = delete;
  EvdevGamepads& operator=(const EvdevGamepads&) = delete;

  void Watch(GamepadListener* listener);
  // Reads `struct input_event` records from `fd` (a pipe, say) as from a
  // pad; takes the descriptor. For tests and recorded sessions.
  void AddEventStream(int fd, const QString& name);
  // Looks for pads plugged in or unplugged.
  void Rescan();
  int open_devices() const { return static_cast<int>(devices_.size()); }

  // Whether a sysfs key-capability mask ("1f0000 0 0 0 0 ...", most
  // significant word first) declares joystick or gamepad buttons.
  static bool DeclaresPadButtons(const QString& key_mask);

 private:
  struct Device {
    int fd = -1;
    libevdev* evdev = nullptr;  // none for a stream of records
    QByteArray partial;         // a stream's incomplete record
    std::unique_ptr<QSocketNotifier> notifier;
  };
  // Whether the event device `name` ("event5") is a pad: by sysfs, or, when
  // sysfs doesn't say, unknown (nullopt).
  std::optional<bool> IsPad(const QString& name) const;
  void Open(const QString& name);
  void Drain(const QString& key);
  void Decode(const input_event& event);
  void Tell(std::function<void(GamepadListener&)> notice);
  void Close(const QString& key);

  QString input_dir_;
  QString sysfs_dir_;
  Opener opener_;
  GamepadListener* listener_ = nullptr;
  std::map<QString, std::unique_ptr<Device>> devices_;
  std::set<QString> reported_;
  std::set<QString> not_pads_;
  QFileSystemWatcher watcher_;
  QTimer rescan_;
  QObject context_;  // notices not yet told go with it
};

}  // namespace brindoma::platform::qt
