// Joystick and gamepad buttons read from the Linux input layer: recorded
// events through a pipe everywhere, a kernel uinput pad where one can be made.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include "platform/qt/evdev_gamepads.h"
#include "support/spin.h"

namespace brindoma::platform::qt {
namespace {

using brindoma::testing::SpinUntil;

struct Log : GamepadListener {
  void OnGamepadButton(const QString& input, bool down) override { buttons.push_back((down ? "+" : "-") + input); }
  void OnGamepadProblem(const QString& message) override { problems.push_back(message); }
  std::vector<QString> buttons;
  std::vector<QString> problems;
};

QByteArray Record(int type, int code, int value) {
  input_event event{};
  event.type = type;
  event.code = code;
  event.value = value;
  return QByteArray(reinterpret_cast<const char*>(&event), sizeof event);
}

TEST(QtGamepadTest, RecordedEventsThroughAPipeGiveButtonsDownAndUp) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Log log;
  QTemporaryDir none;  // no devices: only the stream
  EvdevGamepads pads(none.path(), none.path());
  pads.Watch(&log);
  pads.AddEventStream(fds[0], "gravado");
  QByteArray events = Record(EV_KEY, BTN_SOUTH, 1) + Record(EV_SYN, SYN_REPORT, 0) +
                      Record(EV_KEY, BTN_SOUTH, 2) +  // the kernel's repeat: no press
                      Record(EV_KEY, KEY_A, 1) +      // a key, not a button
                      Record(EV_ABS, ABS_X, 200) + Record(EV_KEY, BTN_SOUTH, 0) + Record(EV_KEY, BTN_TRIGGER, 1);
  // Written in pieces that cut records in two.
  for (int at = 0; at < events.size(); at += 7) ASSERT_GT(write(fds[1], events.constData() + at, std::min<int>(7, events.size() - at)), 0);
  ASSERT_TRUE(SpinUntil([&] { return log.buttons.size() == 3; }));
  EXPECT_EQ(log.buttons, (std::vector<QString>{"+gamepad:304", "-gamepad:304", "+gamepad:288"}));
  // The stream ends, as an unplugged pad: it is closed, nothing else happens.
  close(fds[1]);
  EXPECT_TRUE(SpinUntil([&] { return pads.open_devices() == 0; }));
  EXPECT_TRUE(log.problems.empty());
}

TEST(QtGamepadTest, PadsAreToldFromKeyboardsByTheButtonsTheyDeclare) {
  // A gamepad (BTN_SOUTH..BTN_THUMBR, BTN_MODE), as sysfs words of 64 bits.
  EXPECT_TRUE(EvdevGamepads::DeclaresPadButtons("7fdb000000000000 0 0 0 0"));
  // A joystick's BTN_TRIGGER..BTN_BASE6 (0x120 to 0x12b).
  EXPECT_TRUE(EvdevGamepads::DeclaresPadButtons("fff00000000 0 0 0 0"));
  // A keyboard and a mouse (BTN_LEFT..BTN_TASK, 0x110 to 0x117).
  EXPECT_FALSE(EvdevGamepads::DeclaresPadButtons("ffff000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe"));
  EXPECT_FALSE(EvdevGamepads::DeclaresPadButtons("ff0000 0 0 0 0"));
  EXPECT_FALSE(EvdevGamepads::DeclaresPadButtons("zz 0"));
  EXPECT_FALSE(EvdevGamepads::DeclaresPadButtons(""));
}

TEST(QtGamepadTest, APadThatCantBeOpenedIsReportedOnceAndOthersGoOn) {
  QTemporaryDir input, sysfs;
  auto device = [&](const QString& name, const QByteArray& mask) {
    QFile node(input.path() + "/" + name);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(sysfs.path()).mkpath(name + "/device/capabilities"));
    QFile caps(sysfs.path() + "/" + name + "/device/capabilities/key");
    ASSERT_TRUE(caps.open(QIODevice::WriteOnly));
    caps.write(mask + "\n");
    QFile label(sysfs.path() + "/" + name + "/device/name");
    ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    label.write(name == "event3" ? "Comando USB\n" : "Teclado\n");
  };
  device("event3", "7fdb000000000000 0 0 0 0");  // a pad
  device("event4", "ff0000 0 0 0 0");            // a mouse
  std::vector<QByteArray> opened;
  EvdevGamepads pads(input.path(), sysfs.path(), [&](const QByteArray& path) {
    opened.push_back(path);
    errno = EACCES;
    return -1;
  });
  Log log;
  pads.Watch(&log);
  pads.Rescan();
  pads.Rescan();
  ASSERT_TRUE(SpinUntil([&] { return !log.problems.empty(); }));
  SpinUntil([] { return false; }, 100);
  ASSERT_EQ(log.problems.size(), 1u);
  EXPECT_TRUE(log.problems[0].contains("Comando USB"));
  EXPECT_TRUE(log.problems[0].contains("grupo input"));
  // Only the pad is tried (again at each look, in case the carer fixed it).
  for (const QByteArray& path : opened) EXPECT_TRUE(path.endsWith("event3")) << path.constData();
}

TEST(QtGamepadTest, AKernelPadIsFoundWhenPluggedAndItsButtonsRead) {
  const int uinput = open("/dev/uinput", O_RDWR | O_CLOEXEC);
  if (uinput < 0) GTEST_SKIP() << "no /dev/uinput on this machine; the recorded-events test covers the reading";
  libevdev* prototype = libevdev_new();
  libevdev_set_name(prototype, "Brindoma test pad");
  libevdev_enable_event_type(prototype, EV_KEY);
  libevdev_enable_event_code(prototype, EV_KEY, BTN_SOUTH, nullptr);
  libevdev_enable_event_code(prototype, EV_KEY, BTN_EAST, nullptr);
  Log log;
  EvdevGamepads pads;
  pads.Watch(&log);
  libevdev_uinput* pad = nullptr;
  const int created = libevdev_uinput_create_from_device(prototype, uinput, &pad);
  libevdev_free(prototype);
  if (created < 0) {
    close(uinput);
    GTEST_SKIP() << "uinput refused to make a device here";
  }
  const bool found = SpinUntil([&] { return pads.open_devices() > 0; }, 5000);
  if (found) {
    libevdev_uinput_write_event(pad, EV_KEY, BTN_EAST, 1);
    libevdev_uinput_write_event(pad, EV_SYN, SYN_REPORT, 0);
    libevdev_uinput_write_event(pad, EV_KEY, BTN_EAST, 0);
    libevdev_uinput_write_event(pad, EV_SYN, SYN_REPORT, 0);
    SpinUntil([&] { return log.buttons.size() == 2; });
  }
  libevdev_uinput_destroy(pad);
  close(uinput);
  ASSERT_TRUE(found) << "the new pad was not found within 5 s";
  EXPECT_EQ(log.buttons, (std::vector<QString>{"+gamepad:305", "-gamepad:305"}));
  // Unplugged: it is closed.
  EXPECT_TRUE(SpinUntil([&] { return pads.open_devices() == 0; }, 5000));
}

}  // namespace
}  // namespace brindoma::platform::qt
