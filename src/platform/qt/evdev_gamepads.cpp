/*
 * Finds joystick and gamepad event devices and turns their button presses into notices for one
 * listener. Watch stores the listener and starts a folder watch and a two-second timer, both of
 * which run Rescan. Rescan closes tracked nodes whose file is gone and calls Open for each new
 * event node not already ruled out. Open checks the sysfs key mask, then the codes the device
 * itself declares through libevdev, and keeps a socket notifier so that Drain reads the device
 * when data arrives. Drain passes each event to Decode, which queues its notice through Tell
 * instead of calling the listener directly.
 */
#include "platform/qt/evdev_gamepads.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

namespace brindoma::platform::qt {

namespace {

// Joystick buttons (BTN_TRIGGER...), gamepad buttons (BTN_SOUTH...) and the
// extra buttons of larger pads.
bool IsPadButton(int code) {
  // The first range is half-open, so BTN_DIGI and the tablet codes after it are left out; the
  // second range includes its last code, BTN_TRIGGER_HAPPY40.
  return (code >= BTN_JOYSTICK && code < BTN_DIGI) || (code >= BTN_TRIGGER_HAPPY && code <= BTN_TRIGGER_HAPPY40);
}

// Reads at most 4096 bytes and trims the newline that sysfs files end with; an empty result stands
// for an unreadable file and an empty one alike.
QString ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(4096)).trimmed();
}

}  // namespace

EvdevGamepads::EvdevGamepads(QString input_dir, QString sysfs_dir, Opener opener)
    : input_dir_(std::move(input_dir)), sysfs_dir_(std::move(sysfs_dir)), opener_(std::move(opener)) {
  if (!opener_) {
    // Non-blocking, so that Drain's reads end with EAGAIN instead of waiting for the next event.
    opener_ = [](const QByteArray& path) { return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); };
  }
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { Rescan(); });
  QObject::connect(&rescan_, &QTimer::timeout, [this] { Rescan(); });
}

EvdevGamepads::~EvdevGamepads() {
  while (!devices_.empty()) Close(devices_.begin()->first);
}

// A null listener stops the timer only; open devices stay open, and Rescan and Tell do nothing
// while there is no listener.
void EvdevGamepads::Watch(GamepadListener* listener) {
  listener_ = listener;
  if (!listener_) {
    rescan_.stop();
    return;
  }
  if (QDir(input_dir_).exists()) watcher_.addPath(input_dir_);
  rescan_.start(2000);
  Rescan();
}

// Worked example, where unsigned long is 64 bits: in "1f0000 0 0 0 0" the first word is i = 4, so
// its bits 16 to 20 are codes 272 to 276. These lie below BTN_JOYSTICK (288), so the answer is
// false.
bool EvdevGamepads::DeclaresPadButtons(const QString& key_mask) {
  const QStringList words = key_mask.split(u' ', Qt::SkipEmptyParts);
  constexpr int kWordBits = sizeof(unsigned long) * CHAR_BIT;
  // The last word holds codes 0 to kWordBits - 1.
  for (int i = 0; i < words.size(); ++i) {
    bool ok = false;
    // A word that is not hexadecimal makes the whole mask answer false.
    const unsigned long long word = words[words.size() - 1 - i].toULongLong(&ok, 16);
    if (!ok) return false;
    for (int bit = 0; bit < kWordBits && word; ++bit) {
      if ((word >> bit) & 1ULL && IsPadButton(i * kWordBits + bit)) return true;
    }
  }
  return false;
}

std::optional<bool> EvdevGamepads::IsPad(const QString& name) const {
  const QString mask = ReadSmallFile(sysfs_dir_ + "/" + name + "/device/capabilities/key");
  // An unreadable or empty sysfs file leaves the question open, and Open then asks the device
  // itself.
  if (mask.isEmpty()) return std::nullopt;
  return DeclaresPadButtons(mask);
}

void EvdevGamepads::Rescan() {
  if (!listener_) return;
  // Unplugged: its node is gone (its reads also fail, and close it).
  std::vector<QString> gone;
  for (const auto& [key, device] : devices_) {
    // Streams have no libevdev and no node, so they are never closed here.
    if (device->evdev && !QFile::exists(input_dir_ + "/" + key)) gone.push_back(key);
  }
  // Closing is done after the loop because Close erases from the map being walked.
  for (const QString& key : gone) Close(key);
  // Device nodes are not regular files, so QDir::System is needed to list them.
  const QStringList names = QDir(input_dir_).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files);
  for (const QString& name : names) {
    // A node refused for permission is not put in not_pads_, so each later rescan tries it again
    // until its permissions allow it to be opened.
    if (!devices_.count(name) && !not_pads_.count(name)) Open(name);
  }
}

void EvdevGamepads::Open(const QString& name) {
  const std::optional<bool> pad = IsPad(name);
  if (pad == false) {
    not_pads_.insert(name);
    return;
  }
  const QByteArray path = QFile::encodeName(input_dir_ + "/" + name);
  const int fd = opener_(path);
  if (fd < 0) {
    // Only a device known to be a pad is worth the carer's attention: any
    // keyboard or mouse is as unreadable without the group.
    if ((errno == EACCES || errno == EPERM) && pad == true && reported_.insert(name).second) {
      QString device = ReadSmallFile(sysfs_dir_ + "/" + name + "/device/name");
      if (device.isEmpty()) device = name;
      const QString message =
          QStringLiteral("O comando \"%1\" (%2) não pode ser lido: falta permissão. Para o usar como manípulo, "
                         "junte o utilizador ao grupo input (sudo adduser $USER input) e volte a entrar na sessão.")
              .arg(device, QString::fromUtf8(path));
      Tell([message](GamepadListener& listener) { listener.OnGamepadProblem(message); });
    }
    return;
  }
  libevdev* evdev = nullptr;
  // A node libevdev can't take is never tried again.
  if (libevdev_new_from_fd(fd, &evdev) < 0) {
    ::close(fd);
    not_pads_.insert(name);
    return;
  }
  bool has_pad_button = false;
  // Stops at the first declared pad button. This settles nodes that sysfs couldn't classify and
  // checks again those it called pads.
  for (int code = BTN_JOYSTICK; code <= BTN_TRIGGER_HAPPY40 && !has_pad_button; ++code) {
    has_pad_button = IsPadButton(code) && libevdev_has_event_code(evdev, EV_KEY, code);
  }
  if (!has_pad_button) {
    libevdev_free(evdev);
    ::close(fd);
    not_pads_.insert(name);
    return;
  }
  auto device = std::make_unique<Device>();
  device->fd = fd;
  device->evdev = evdev;
  device->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  // The key is captured by value and looked up again in Drain, so a signal arriving after Close
  // finds nothing.
  QObject::connect(device->notifier.get(), &QSocketNotifier::activated, [this, name] { Drain(name); });
  devices_[name] = std::move(device);
}

void EvdevGamepads::AddEventStream(int fd, const QString& name) {
  const QString key = "stream:" + name;
  // Closes any earlier stream of the same name, with its descriptor, before replacing it.
  Close(key);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  auto device = std::make_unique<Device>();
  device->fd = fd;
  device->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(device->notifier.get(), &QSocketNotifier::activated, [this, key] { Drain(key); });
  devices_[key] = std::move(device);
}

void EvdevGamepads::Drain(const QString& key) {
  auto it = devices_.find(key);
  if (it == devices_.end()) return;
  Device& device = *it->second;
  if (device.evdev) {
    input_event event{};
    int status = 0;
    do {
      status = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
      // Events were dropped (the kernel's buffer overflowed): libevdev
      // replays the changes of state, so a button let go meanwhile is not
      // left held.
      while (status == LIBEVDEV_READ_STATUS_SYNC) {
        Decode(event);
        status = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_SYNC, &event);
      }
      if (status == LIBEVDEV_READ_STATUS_SUCCESS) Decode(event);
    } while (status == LIBEVDEV_READ_STATUS_SUCCESS || status == LIBEVDEV_READ_STATUS_SYNC);
    // Any status other than -EAGAIN ends the device.
    if (status != -EAGAIN) Close(key);  // unplugged
    return;
  }
  char buffer[64 * sizeof(input_event)];
  while (true) {
    const ssize_t got = ::read(device.fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
      Close(key);
      return;
    }
    // Bytes are gathered until a whole record is there. With 24-byte records, a read of 50 bytes
    // decodes two and keeps 2 bytes for the next read.
    device.partial.append(buffer, static_cast<int>(got));
    int used = 0;
    while (device.partial.size() - used >= static_cast<int>(sizeof(input_event))) {
      input_event event;
      std::memcpy(&event, device.partial.constData() + used, sizeof event);
      used += sizeof event;
      Decode(event);
      if (!devices_.count(key)) return;  // the listener stopped everything
    }
    device.partial.remove(0, used);
  }
}

void EvdevGamepads::Decode(const input_event& event) {
  // 1 down, 0 up; 2 is the kernel's auto-repeat, never a press.
  if (event.type != EV_KEY || event.code < BTN_MISC || event.value > 1) return;
  // Told as an event of its own: what a press does may run a nested loop,
  // which must not read this device again from inside its own read.
  Tell([input = GamepadInputName(event.code), down = event.value == 1](GamepadListener& listener) {
    listener.OnGamepadButton(input, down);
  });
}

// The notice is queued on context_, so it is dropped if this object is destroyed first. The
// listener is checked when the notice is delivered, not when it is queued.
void EvdevGamepads::Tell(std::function<void(GamepadListener&)> notice) {
  QMetaObject::invokeMethod(
      &context_,
      [this, notice = std::move(notice)] {
        if (listener_) notice(*listener_);
      },
      Qt::QueuedConnection);
}

void EvdevGamepads::Close(const QString& key) {
  auto it = devices_.find(key);
  if (it == devices_.end()) return;
  Device& device = *it->second;
  // The notifier may be the one whose signal is being handled.
  device.notifier->setEnabled(false);
  // The notifier is released from its unique_ptr so that only deleteLater destroys it, after the
  // current signal has returned.
  device.notifier.release()->deleteLater();
  if (device.evdev) libevdev_free(device.evdev);
  ::close(device.fd);
  devices_.erase(it);
}

}  // namespace brindoma::platform::qt
