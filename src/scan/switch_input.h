// The one way in for every switch: the port (polled, with its latch), mouse
// buttons, keys and gamepad buttons, with the carer's rules for holding and
// repeats. Each press that counts goes to the window on top, and only to
// it: the main window when nothing is open over it, or else the innermost
// window open over it, told with SWITCH_PRESS_MESSAGE. A window beneath
// another gets nothing.
//
//   SwitchInput input(platform, [&] { main.OnSwitchPress(); });  // taken presses only
//   input.Configure(preferences);
//   input.SetMainWindow(window);            // once it exists
//   input.OpenPort();
//   if (input.Key("Space")) ...             // from any window's key notice
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "preferences/preferences.h"
#include "platform/platform.h"
#include "scan/switch_rules.h"

namespace brindoma {

class SwitchInput {
 public:
  SwitchInput(platform::Platform& platform, std::function<void()> press_main);
  ~SwitchInput();
  SwitchInput(const SwitchInput&) = delete;
  SwitchInput& operator=(const SwitchInput&) = delete;

  void Configure(const PreferenceValues& values) { rules_.Configure(values); }
  void SetMainWindow(platform::Window* window) { main_ = window; }
  void OpenPort();
  const SwitchRules& rules() const { return rules_; }
  SwitchRules& rules() { return rules_; }
  bool port_open() const { return port_ != nullptr; }

  // Reads the port's latch into `word`; true when a press was latched.
  bool PollPort(uint32_t& word);
  // Drops a press latched meanwhile: it was meant for a window now gone.
  void DropLatchedPress() {
    uint32_t discarded = 0;
    PollPort(discarded);
  }
  // A scanning window's own poll of the port: on a press that counts,
  // `select` runs with the window's poll stopped meanwhile. True when a
  // press was read.
  bool PollFor(platform::Window& window, uint32_t& word, const std::function<void()>& select);
  // Whether a press happening now is taken (the repeat rule).
  bool TakePress() { return rules_.Take(platform_.NowMs()); }
  // A mouse button went down over one of the program's windows: true when
  // it is the switch and acts now (with a hold time it acts later instead,
  // once held long enough, for whichever window is on top by then).
  bool ButtonDown(platform::MouseButton button);
  // A press over a window that another covers (the cursor-setting notice).
  void CoveredButtonDown(platform::MouseButton button);
  void Key(const QString& key);
  void GamepadButton(const QString& input, bool down);
  void Released(const QString& input) { rules_.Released(input); }
  // A press for whichever window is on top, if the repeat rule takes it.
  void Route();

 private:
  platform::Platform& platform_;
  std::function<void()> press_main_;
  platform::Window* main_ = nullptr;
  platform::SwitchPort* port_ = nullptr;
  SwitchRules rules_;
};

}  // namespace brindoma
