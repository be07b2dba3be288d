// What a switch press does to the main window: the port polled every 100 ms
// with a lock-out until the next scan step, and the press that the switch
// input hands it, whatever its source, while it is on top. It acts on what
// it frames, and the scan gives the new frame a full step.
#include "app/brindoma_dlg.h"

namespace brindoma {

bool BrindomaDlg::PollMainSwitch() {
  // While a window is open over this one the press is left latched for that
  // window's own poll: it is the one the user sees.
  if (!switch_input_.rules().armed() || !window_->IsEnabled()) return false;
  uint32_t word = 0;
  return switch_input_.PollFor(*window_, word, [this] { OnSwitchPress(); });
}

void BrindomaDlg::OnSwitchPress() {
  window_->StopTimer(TIMER_SCAN_STEP);
  switch_input_.rules().Disarm();
  scanner_.rest().Pressed();
  // A press on a resting scan only wakes it, and one while the line is
  // being said only stops it: either way the user had no frame to follow.
  if (WakeFromRest() || announcer_.CutOffMessage()) {
    scanner_.pace().AfterChoice(*window_, TIMER_SCAN_STEP);
    return;
  }
  SelectHighlighted();
  scanner_.pace().AfterChoice(*window_, TIMER_SCAN_STEP);
  if (!window_->IsEnabled()) return;
  window_->UpdateNow();
  TraceStep("escolha");
  AnnounceFramedItem();
}

void BrindomaDlg::OnButtonDown(platform::MouseButton button, QPoint) {
  if (switch_input_.ButtonDown(button)) switch_input_.Route();
}

void BrindomaDlg::OnMouseActivate(platform::MouseButton button) {
  if (window_->IsEnabled() && switch_input_.ButtonDown(button)) switch_input_.Route();
}

void BrindomaDlg::OnSetCursor(platform::MouseButton button) { switch_input_.CoveredButtonDown(button); }

void BrindomaDlg::OnGamepadButton(const QString& input, bool down) { switch_input_.GamepadButton(input, down); }

void BrindomaDlg::OnGamepadProblem(const QString& message) {
  // Every other switch goes on working; a box here would stop them all
  // until a carer came.
  Trace(message.toStdString());
  notices_.Tell(CarerNotices::Topic::kSwitch, message);
}

void BrindomaDlg::OnKey(const QString& key) { switch_input_.Key(key); }

}  // namespace brindoma
