// The switch: the port polled every 100 ms with a lock-out until the next
// scan step, and the right mouse button, which counts as the same switch.
// Every press, whatever its source, takes the same path: the window on top
// acts on what it frames, and the scan gives the new frame a full step.
#include "app/brindoma_dlg.h"

namespace brindoma {

bool BrindomaDlg::PollSwitch(uint32_t& word) {
  // A failed query leaves the word as it was; it counts as no press, so a
  // port that fails after a press can't keep selecting on every poll.
  if (!lpt_handle || !lpt_handle->QueryErrors(word)) return false;
  return (word & platform::SwitchPort::kPressedFlag) != 0;
}

bool BrindomaDlg::PollMainSwitch() {
  // While a window is open over this one the press is left latched for that
  // window's own poll: it is the one the user sees.
  if (!switch_rules_.armed() || !window_->IsEnabled()) return false;
  if (!PollSwitch(error_word)) return false;
  window_->StopTimer(TIMER_SWITCH_POLL);
  OnSwitchPress();
  window_->StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
  return true;
}

void BrindomaDlg::OnSwitchPress() {
  if (!TakePress()) return;
  window_->StopTimer(TIMER_SCAN_STEP);
  switch_rules_.Disarm();
  SelectHighlighted();
  scanner_.pace().AfterChoice(*window_, TIMER_SCAN_STEP);
  if (!window_->IsEnabled()) return;
  window_->UpdateNow();
  TraceStep("escolha");
  AnnounceFramedItem();
}

void BrindomaDlg::RoutePress() {
  if (window_->IsEnabled()) {
    OnSwitchPress();
    return;
  }
  // The press belongs to the innermost window open over this one, the one
  // the user sees; windows in between must not take it. A window that has no
  // use for a press (an alert card, the carer's editor) ignores the message,
  // and while a message box is innermost there is nobody to tell.
  const platform::Window::Handle top = platform_.TopModalWindow();
  if (top && top != window_->handle() && TakePress()) platform_.PostMessage(top, SWITCH_PRESS_MESSAGE);
}

bool BrindomaDlg::PollDialogSwitch(platform::Window& dialog, uint32_t& word, const std::function<void()>& select) {
  if (!dialog.IsEnabled() || !PollSwitch(word)) return false;
  if (!TakePress()) return true;  // read, and ignored as a repeat
  dialog.StopTimer(TIMER_SWITCH_POLL);
  select();
  dialog.StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
  return true;
}

bool BrindomaDlg::SwitchButtonDown(platform::MouseButton button) {
  if (!switch_rules_.IsSwitchButton(button)) return false;
  return !switch_rules_.Hold(platform::InputName(button), [this] { RoutePress(); });
}

void BrindomaDlg::OnButtonDown(platform::MouseButton button, QPoint) {
  if (SwitchButtonDown(button)) OnSwitchPress();
}

void BrindomaDlg::OnMouseActivate(platform::MouseButton button) {
  if (window_->IsEnabled() && SwitchButtonDown(button)) OnSwitchPress();
}

void BrindomaDlg::OnSetCursor(platform::MouseButton button) {
  if (SwitchButtonDown(button)) RoutePress();
}

void BrindomaDlg::OnGamepadButton(const QString& input, bool down) {
  // Any button of any pad, whichever window has the focus.
  if (!down) {
    switch_rules_.Released(input);
    return;
  }
  if (!switch_rules_.Hold(input, [this] { RoutePress(); })) RoutePress();
}

void BrindomaDlg::OnGamepadProblem(const QString& message) {
  // Every other switch goes on working; a box here would stop them all
  // until a carer came.
  Trace(message.toStdString());
  notices_.Tell(CarerNotices::Topic::kSwitch, message);
}

void BrindomaDlg::OnKey(const QString& key) {
  if (!switch_rules_.IsSwitchKey(key)) return;
  if (!switch_rules_.Hold(platform::KeyInputName(key), [this] { RoutePress(); })) RoutePress();
}

}  // namespace brindoma
