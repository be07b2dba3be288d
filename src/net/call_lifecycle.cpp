// Placing a call and the two timers that watch for its answer.
#include "app/brindoma_dlg.h"
#include "dialogs/choice_dialog.h"

namespace brindoma {

void BrindomaDlg::OnConnect() {
  Trace("socket_address=" + socket_address.toStdString());
  // Answers come from the contact's address, whatever name it was stored by.
  const QString resolved = platform_.ResolveIPv4(socket_address);
  datagram_guard_.CallPlaced(resolved.isEmpty() ? socket_address : resolved);
  SendRequest(MSG_CALL_REQUEST);
  window_->StartTimer(TIMER_CALL_REQUEST, kCallRequestMs);
}

void BrindomaDlg::OnCallRequestTimer() {
  window_->StopTimer(TIMER_CALL_REQUEST);
  if (connection_state != CONNECTION_NONE) return;
  EndCallingFeedback();  // nobody answered: given up
  ShowAlert(1);
}

void BrindomaDlg::SettlePlacedCall() {
  datagram_guard_.CallSettled();
  EndCallingFeedback();
}

void BrindomaDlg::EndCallingFeedback() {
  if (!calling_panel_.shown()) return;
  calling_panel_.Hide();
  // The receive area is shown again whole where the panel was.
  shown_receive_key_ = 0;
  window_->Invalidate(receive_region);
}

void BrindomaDlg::OnAnswerWaitTimer() {
  window_->StopTimer(TIMER_ANSWER_WAIT);
  if (connection_state != CONNECTION_NONE) return;
  // The question already on the screen decides; ringing replies that keep
  // coming while nobody answers must not stack one question over another.
  if (wait_dialog_window && platform_.WindowExists(wait_dialog_window)) return;
  int result = kResultClosed;
  {
    WaitDialog dialog(*this);
    result = dialog.DoModal();
  }
  wait_dialog_window = 0;
  if (result == kResultYes) {
    window_->StartTimer(TIMER_ANSWER_WAIT, kAnswerWaitAgainMs);
  } else {
    SettlePlacedCall();
    SendRequest(MSG_CALL_CANCELLED);
  }
}

}  // namespace brindoma
