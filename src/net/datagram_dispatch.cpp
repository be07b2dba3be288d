// The call protocol's control datagrams: sending them, and what the main
// window does with each one that arrives.
#include "app/brindoma_dlg.h"
#include "dialogs/choice_dialog.h"
#include "net/control_datagram.h"
#include "net/listening_socket.h"
#include "net/udp_socket.h"
#include "profiles/profile_store.h"
#include "resources/artwork.h"

namespace brindoma {

void BrindomaDlg::SendRequest(int msg_id) {
  // Without a datagram endpoint, or before any peer was ever called, there
  // is nobody to tell.
  if (!udp_socket || socket_address.isEmpty()) return;
  // A contact's host name not yet looked up (or that never answered): a
  // lookup here would hold up the window, and the call isn't placed yet.
  if (!IsDottedIPv4(socket_address)) {
    Trace("sem endereço: " + socket_address.toStdString());
    return;
  }
  if (!udp_socket->SendTo(ControlDatagram{msg_id}.Encode(), socket_address, CONTROL_PORT)) {
    Trace("udp_socket->SendTo error");
    notices_.Tell(CarerNotices::Topic::kCall, QStringLiteral("a rede não deixou enviar uma mensagem a %1").arg(socket_address));
  }
}

void BrindomaDlg::SendReply(int msg_id, const QString& address, quint16 port) {
  if (udp_socket) udp_socket->SendTo(ControlDatagram{msg_id}.Encode(), address, port);
}

AcceptDialog::Caller BrindomaDlg::CallerFor(const QString& address) {
  // Known by the list of people to call: the person, not the machine.
  ProfileStore store(platform_.Files(), start_directory);
  for (const QByteArray& record : store.LoadProfiles()) {
    const ConnectionProfile profile = ProfileStore::SplitProfileRecord(record);
    const QString stored = profile.address.trimmed();
    if (stored != address && contact_addresses_.Known(stored) != address) continue;
    QImage picture = platform_.Files().LoadPicture(profile.picture, AcceptDialog::kCallerPicture.size());
    if (picture.isNull()) picture = resources::Bitmap(resources::kQuestionMarkLarge);
    return {profile.name, picture, address};
  }
  return {address, QImage(), address};
}

void BrindomaDlg::DatagramDispatch() {
  if (!udp_socket) return;
  const auto bytes = udp_socket->ReceiveFrom(ControlDatagram::kSize);
  if (!bytes) return;
  const auto datagram = ControlDatagram::Decode(*bytes);
  if (!datagram) return;
  // The request's source is kept here: the dialogs below run nested loops in
  // which other datagrams are read, and replies must go to this one's sender.
  const QString source = udp_socket->source_address;
  const quint16 port = udp_socket->port_number;
  Trace(source.toStdString());
  Trace("msg_ID=", datagram->msg_ID);
  if (port != CONTROL_PORT) {
    // Said to the trace only: a box would stop the switch user until a
    // carer came, and anyone on the network could put it there.
    Trace("port_number errado");
    return;
  }
  // A callee that accepted listens for its caller before the call is up;
  // the caller may already hang up then.
  const bool in_call = connection_state != CONNECTION_NONE || listen_socket != nullptr;
  if (!datagram_guard_.Allows(datagram->msg_ID, source, port, in_call)) {
    Trace("ignorado: " + source.toStdString());
    return;
  }
  switch (datagram->msg_ID) {
    case MSG_CALL_REQUEST: {
      // This computer never calls itself; such a request is forged.
      if (platform_.IsOwnAddress(source)) {
        Trace("pedido de chamada do próprio computador ignorado");
        break;
      }
      const bool dialog_open = accept_dialog_window && platform_.WindowExists(accept_dialog_window);
      if (connection_state != CONNECTION_NONE || dialog_open) {
        SendReply(MSG_CALLEE_BUSY, source, port);
        break;
      }
      SendReply(MSG_CALL_RINGING, source, port);
      int result = kResultClosed;
      datagram_guard_.Asking(source);
      {
        const AcceptDialog::Caller caller = CallerFor(source);
        // Unknown: perhaps a contact stored by a name whose address changed.
        if (caller.picture.isNull()) RefreshContactAddresses();
        AcceptDialog dialog(*this, caller);
        result = dialog.DoModal();
      }
      datagram_guard_.Answered();
      accept_dialog_window = 0;
      if (result == kResultYes) {
        SocketDisconnect();
        CleanBitmapWindows();
        socket_address = source;
        datagram_guard_.CallAccepted(source);
        // Listening first: a caller that connects the moment it hears
        // "accepted" must find the door open.
        if (ActivateSocket()) {
          SendReply(MSG_CALL_ACCEPTED, source, port);
        } else {
          Trace("não foi possivel escutar: chamada recusada");
          SendReply(MSG_CALL_REFUSED, source, port);
        }
      } else if (result == kResultNo) {
        SendReply(MSG_CALL_REFUSED, source, port);
      } else {
        SocketDisconnect();
        CleanBitmapWindows();
      }
      break;
    }
    case MSG_CALL_ACCEPTED:
      // A connect already under way waits in a nested loop; another
      // acceptance meanwhile must not start a second one inside it. Before
      // any call there is no address to connect to: the connect could only
      // fail, and its retry question would wait for a carer.
      if (connecting_ || socket_address.isEmpty()) break;
      SocketDisconnect();
      CleanBitmapWindows();
      ConnectToPeer();
      break;
    case MSG_CALL_REFUSED:
      SettlePlacedCall();
      window_->StopTimer(TIMER_CALL_REQUEST);
      window_->StopTimer(TIMER_ANSWER_WAIT);
      ShowAlert(5);
      break;
    case MSG_CALL_RINGING:
      window_->StopTimer(TIMER_CALL_REQUEST);
      window_->StartTimer(TIMER_ANSWER_WAIT, kAnswerWaitMs);
      break;
    case MSG_CALL_CANCELLED:
      if (accept_dialog_window) platform_.PostMessage(accept_dialog_window, CLOSE_DIALOG_MESSAGE);
      break;
    case MSG_HANG_UP:
      // A hang-up datagram carries no proof of its sender; the partner's
      // stream does. A partner that hangs up closes its stream too, and that
      // close ends the call here (as does keepalive, when the partner's
      // computer is gone). While the stream stays open, the datagram is
      // someone else's.
      if (PartnerStreamOpen()) {
        Trace("desligar ignorado: a ligação com " + source.toStdString() + " continua aberta");
        break;
      }
      ShowAlert(2);
      SocketDisconnect();
      CleanBitmapWindows();
      break;
    case MSG_NEW_LINE:
      ShowReceivedItem(kItemNewLine);
      break;
    case MSG_DELETE:
      // Only a partner whose stream is open has pictures here to erase.
      if (!PartnerStreamOpen()) {
        Trace("apagar ignorado: sem ligação aberta");
        break;
      }
      ShowReceivedItem(kItemDelete);
      break;
    case MSG_CALLEE_BUSY:
      ShowAlert(8);
      SocketDisconnect();
      CleanBitmapWindows();
      break;
    default:
      break;
  }
}

}  // namespace brindoma
