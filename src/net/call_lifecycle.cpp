// Placing a call and the two timers that watch for its answer.
#include "app/brindoma_dlg.h"
#include "dialogs/choice_dialog.h"
#include "profiles/profile_store.h"

namespace brindoma {

void BrindomaDlg::OnConnect() {
  Trace("socket_address=" + socket_address.toStdString());
  if (IsDottedIPv4(socket_address)) {
    PlaceCall(socket_address);
    return;
  }
  // A host name is looked up once, now, while the scan goes on; the call
  // then goes to its address, and so do the call's datagrams and stream.
  const QString name = socket_address.trimmed();
  contact_addresses_.LookUpForCall(name, [this, name](const QString& address) {
    if (address.isEmpty()) {
      // Told like a computer that never answers.
      Trace("nome sem resposta: " + name.toStdString());
      EndCallingFeedback();
      ShowAlert(1);
      return;
    }
    Trace(name.toStdString() + " = " + address.toStdString());
    socket_address = address;
    PlaceCall(address);
  });
}

void BrindomaDlg::PlaceCall(const QString& address) {
  if (platform_.IsOwnAddress(address)) {
    // A contact that names this very computer: the program would answer
    // its own call. Never sent; the carer mends the list.
    Trace("chamada para este computador recusada: " + address.toStdString());
    notices_.Tell(CarerNotices::Topic::kCall,
                  QStringLiteral("o contacto %1 é este computador: a chamada não foi feita").arg(socket_address));
    EndCallingFeedback();
    ShowAlert(1);
    return;
  }
  notices_.Clear(CarerNotices::Topic::kCall);
  // Answers are awaited from that address only.
  datagram_guard_.CallPlaced(address);
  SendRequest(MSG_CALL_REQUEST);
  window_->StartTimer(TIMER_CALL_REQUEST, kCallRequestMs);
}

void BrindomaDlg::RefreshContactAddresses() {
  ProfileStore store(platform_.Files(), start_directory);
  QStringList names;
  for (const QByteArray& record : store.LoadProfiles()) names << ProfileStore::SplitProfileRecord(record).address;
  contact_addresses_.Refresh(names, [this] {
    // A caller being asked about may now be known by a person's name.
    if (accept_dialog_window) platform_.PostMessage(accept_dialog_window, CALLER_KNOWN_MESSAGE);
  });
}

void BrindomaDlg::OnCallRequestTimer() {
  window_->StopTimer(TIMER_CALL_REQUEST);
  if (connection_state != CONNECTION_NONE) return;
  EndCallingFeedback();  // nobody answered: given up
  ShowAlert(1);
}

void BrindomaDlg::SettlePlacedCall() {
  contact_addresses_.CancelCall();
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
