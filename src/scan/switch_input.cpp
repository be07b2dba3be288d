#include "scan/switch_input.h"

#include "platform/window_messages.h"
#include "scan/scan_timers.h"

namespace brindoma {

SwitchInput::SwitchInput(platform::Platform& platform, std::function<void()> press_main)
    : platform_(platform), press_main_(std::move(press_main)), rules_(platform) {
  platform_.SetReleaseListener([this](const QString& input) { rules_.Released(input); });
}

SwitchInput::~SwitchInput() {
  // The platform outlives the program: it must not tell an input that is gone.
  platform_.SetReleaseListener(nullptr);
}

void SwitchInput::OpenPort() { port_ = &platform_.OpenSwitchPort(QStringLiteral("LPT1")); }

bool SwitchInput::PollPort(uint32_t& word) {
  // A failed query leaves the word as it was; it counts as no press, so a
  // port that fails after a press can't keep selecting on every poll.
  if (!port_ || !port_->QueryErrors(word)) return false;
  return (word & platform::SwitchPort::kPressedFlag) != 0;
}

bool SwitchInput::PollFor(platform::Window& window, uint32_t& word, const std::function<void()>& select) {
  if (!window.IsEnabled() || !PollPort(word)) return false;
  if (!TakePress()) return true;  // read, and ignored as a repeat
  window.StopTimer(TIMER_SWITCH_POLL);
  select();
  window.StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
  return true;
}

bool SwitchInput::ButtonDown(platform::MouseButton button) {
  if (!rules_.IsSwitchButton(button)) return false;
  return !rules_.Hold(platform::InputName(button), [this] { Route(); });
}

void SwitchInput::CoveredButtonDown(platform::MouseButton button) {
  if (ButtonDown(button)) Route();
}

void SwitchInput::Key(const QString& key) {
  if (!rules_.IsSwitchKey(key)) return;
  if (!rules_.Hold(platform::KeyInputName(key), [this] { Route(); })) Route();
}

void SwitchInput::GamepadButton(const QString& input, bool down) {
  // Any button of any pad, whichever window has the focus.
  if (!down) {
    rules_.Released(input);
    return;
  }
  if (!rules_.Hold(input, [this] { Route(); })) Route();
}

void SwitchInput::Route() {
  // The repeat rule holds whichever window takes the press.
  if (!TakePress()) return;
  if (main_ && main_->IsEnabled()) {
    press_main_();
    return;
  }
  // The press belongs to the innermost window open over the main one, the
  // one the user sees; windows in between must not take it. A window that
  // has no use for a press (an alert card, the carer's editor) ignores the
  // message, and while a message box is innermost there is nobody to tell.
  const platform::Window::Handle top = platform_.TopModalWindow();
  if (top && (!main_ || top != main_->handle())) platform_.PostMessage(top, SWITCH_PRESS_MESSAGE);
}

}  // namespace brindoma
