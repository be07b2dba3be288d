// The switch: the port polled every 100 ms with a lock-out until the next
// scan step, and the right mouse button, which counts as the same switch.
#include "app/brindoma_dlg.h"

namespace brindoma {

bool BrindomaDlg::PollSwitch(uint32_t& word) {
  // A failed query leaves the word as it was; it counts as no press, so a
  // port that fails after a press can't keep selecting on every poll.
  if (!lpt_handle || !lpt_handle->QueryErrors(word)) return false;
  return (word & platform::SwitchPort::kPressedFlag) != 0;
}

void BrindomaDlg::PollMainSwitch() {
  if (switch_armed != 1) return;
  if (!PollSwitch(error_word)) return;
  window_->StopTimer(TIMER_SWITCH_POLL);
  if (window_->IsEnabled()) {
    window_->StopTimer(TIMER_SCAN_STEP);
    switch_armed = 0;
    SelectHighlighted();
    window_->StartTimer(TIMER_SCAN_STEP, kScanPeriodMs);
  }
  window_->StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
}

void BrindomaDlg::PollDialogSwitch(platform::Window& dialog, uint32_t& word, const std::function<void()>& select) {
  if (!PollSwitch(word)) return;
  dialog.StopTimer(TIMER_SWITCH_POLL);
  if (dialog.IsEnabled()) select();
  dialog.StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
}

void BrindomaDlg::OnButtonDown(platform::MouseButton button, QPoint) {
  if (button == platform::MouseButton::kRight) SelectHighlighted();
}

void BrindomaDlg::OnMouseActivate(platform::MouseButton button) {
  if (button == platform::MouseButton::kRight) SelectHighlighted();
}

void BrindomaDlg::OnSetCursor(platform::MouseButton button) {
  if (button != platform::MouseButton::kRight) return;
  // The press belongs to the picture dialog open over this window.
  for (platform::Window::Handle handle : {select_dialog_window, accept_dialog_window, wait_dialog_window}) {
    if (handle && platform_.WindowExists(handle)) {
      platform_.PostMessage(handle, SWITCH_PRESS_MESSAGE);
      return;
    }
  }
}

}  // namespace brindoma
