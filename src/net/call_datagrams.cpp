// The call's control datagrams: sending them, and what each one that
// arrives does, by the state of the call.
#include "platform/window_messages.h"
#include "net/protocol.h"
#include "dialogs/alert_cards.h"
#include "dialogs/dialog_host.h"
#include "net/call_session.h"
#include "net/control_datagram.h"
#include "net/listening_socket.h"
#include "net/udp_socket.h"
#include "notices/carer_notices.h"
#include "platform/local_network.h"
#include "profiles/profile_store.h"
#include "resources/artwork.h"

namespace brindoma {

namespace {

quint32 IPv4Value(const QString& dotted) {
  quint32 value = 0;
  for (const QString& part : dotted.split(QLatin1Char('.'))) value = value * 256 + part.toUInt();
  return value;
}

}  // namespace

void CallSession::SendToAddress(int msg_id, const QString& address) {
  if (!udp_socket_ || address.isEmpty()) return;
  // A contact's host name not yet looked up (or that never answered): a
  // lookup here would hold up the window.
  if (!IsDottedIPv4(address)) {
    Trace("sem endereço: " + address.toStdString());
    return;
  }
  if (!udp_socket_->SendTo(ControlDatagram{msg_id}.Encode(), address, CONTROL_PORT)) {
    Trace("udp_socket->SendTo error");
    notices_.Tell(CarerNotices::Topic::kCall, QStringLiteral("a rede não deixou enviar uma mensagem a %1").arg(address));
  }
}

void CallSession::SendToPartner(int msg_id) {
  // Only the partner of a call has a receive area that shows them.
  if (in_call()) SendToAddress(msg_id, partner_);
}

void CallSession::Answer(int msg_id, const QString& address, quint16 port) {
  if (udp_socket_) udp_socket_->SendTo(ControlDatagram{msg_id}.Encode(), address, port);
}

bool CallSession::IsContactAddress(const QString& address) const {
  for (const QString& stored : contact_list_) {
    if (stored == address || contact_addresses_.Known(stored) == address) return true;
  }
  return false;
}

AcceptDialog::Caller CallSession::CallerFor(const QString& address) {
  // Known by the list of people to call: the person, not the machine.
  ProfileStore store(platform().Files(), host_.working_directory());
  for (const QByteArray& record : store.LoadProfiles()) {
    const ConnectionProfile profile = ProfileStore::SplitProfileRecord(record);
    const QString stored = profile.address.trimmed();
    if (stored != address && contact_addresses_.Known(stored) != address) continue;
    QImage picture = platform().Files().LoadPicture(profile.picture, AcceptDialog::kCallerPicture.size());
    if (picture.isNull()) picture = resources::Bitmap(resources::kQuestionMarkLarge);
    return {profile.name, picture, address};
  }
  return {address, QImage(), address};
}

void CallSession::OnDatagramReadable() {
  if (!udp_socket_) return;
  const auto bytes = udp_socket_->ReceiveFrom(ControlDatagram::kSize);
  if (!bytes) return;
  const auto datagram = ControlDatagram::Decode(*bytes);
  if (!datagram) return;
  // The source is kept here: the questions below run nested loops in which
  // other datagrams are read, and replies go to this one's sender.
  const QString source = udp_socket_->source_address;
  const quint16 port = udp_socket_->port_number;
  Trace(source.toStdString());
  Trace("msg_ID=" + std::to_string(datagram->msg_ID));
  if (port != CONTROL_PORT) {
    // Said to the trace only: a box would stop the switch user until a
    // carer came, and anyone on the network could put it there.
    Trace("port_number errado");
    return;
  }
  if (!guard_.Allows(datagram->msg_ID, source, port, in_call())) {
    Trace("ignorado: " + source.toStdString());
    return;
  }
  Dispatch(datagram->msg_ID, source, port);
}

bool CallSession::CrossesOwnCall(const QString& source) const {
  switch (state_) {
    case CallState::kLookingUp: return contact_addresses_.Known(partner_) == source;
    case CallState::kRingingOut:
    case CallState::kAskingToKeepWaiting: return partner_ == source;
    default: return false;
  }
}

bool CallSession::KeepsCrossedCall(const QString& source) const {
  const QString own = host_.platform().OwnAddressFacing(source);
  // Not knowing its own address, a side keeps its call: the other side, if
  // it knows, withdraws; if neither does, both calls go unanswered and end.
  if (!IsDottedIPv4(own)) return true;
  return IPv4Value(own) < IPv4Value(source);
}

void CallSession::Dispatch(int msg_id, const QString& source, quint16 port) {
  const bool placing = state_ == CallState::kRingingOut || state_ == CallState::kAskingToKeepWaiting;
  switch (msg_id) {
    case MSG_CALL_REQUEST:
      OnCallRequest(source, port);
      break;
    case MSG_CALL_ACCEPTED:
      // Only a call still waiting for its answer connects; a second
      // acceptance while connecting starts nothing.
      if (!placing) break;
      SettlePlacedCall();
      screen_.ClearMessageAreas(CallEdge::kBegins);
      ConnectToPeer(1);
      break;
    case MSG_CALL_REFUSED:
      if (!placing) break;
      SettlePlacedCall();
      SetState(CallState::kIdle);
      cards_.Show(5);
      break;
    case MSG_CALL_RINGING:
      if (state_ != CallState::kRingingOut) break;
      Disarm(request_timer_);
      if (!answer_timer_) Arm(answer_timer_, kAnswerWaitMs, &CallSession::OnAnswerWaitTimeout);
      break;
    case MSG_CALL_CANCELLED:
      if (accept_dialog_) platform().PostMessage(accept_dialog_, CLOSE_DIALOG_MESSAGE);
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
      if (in_call()) End(2);
      break;
    case MSG_NEW_LINE:
      if (in_call()) screen_.ShowReceived(kItemNewLine, {});
      break;
    case MSG_DELETE:
      // Only a partner whose stream is open has pictures here to erase.
      if (!PartnerStreamOpen()) {
        Trace("apagar ignorado: sem ligação aberta");
        break;
      }
      screen_.ShowReceived(kItemDelete, {});
      break;
    case MSG_CALLEE_BUSY:
      // Busy answers a request still waiting; one that comes later (a
      // request that crossed ours, answered after the call was made) is
      // about nothing.
      if (!placing) {
        Trace("ocupado ignorado: " + std::string(CallStateName(state_)));
        break;
      }
      SettlePlacedCall();
      SetState(CallState::kIdle);
      cards_.Show(8);
      break;
    default:
      break;
  }
}

void CallSession::OnCallRequest(const QString& source, quint16 port) {
  // This computer never calls itself; such a request is forged.
  if (platform().IsOwnAddress(source)) {
    Trace("pedido de chamada do próprio computador ignorado");
    return;
  }
  if (!IsLocalNetworkAddress(source) && !IsContactAddress(source)) {
    Trace("pedido de chamada de fora da rede de casa ignorado: " + source.left(64).toStdString());
    return;
  }
  if (!call_requests_.Allow(source, platform().NowMs())) {
    Trace("pedidos de chamada a mais de " + source.toStdString() + ": ignorado");
    return;
  }
  if (CrossesOwnCall(source)) {
    if (KeepsCrossedCall(source)) {
      // The other side withdraws its request when ours reaches it.
      Trace("chamadas cruzadas com " + source.toStdString() + ": fica a deste computador");
      return;
    }
    Trace("chamadas cruzadas com " + source.toStdString() + ": fica a de " + source.toStdString());
    SettlePlacedCall();
    SetState(CallState::kIdle);
  }
  const bool question_open = accept_dialog_ && platform().WindowExists(accept_dialog_);
  if (state_ != CallState::kIdle || question_open) {
    Answer(MSG_CALLEE_BUSY, source, port);
    return;
  }
  Answer(MSG_CALL_RINGING, source, port);
  SetState(CallState::kAskedToAccept);
  partner_ = source;
  int result = kResultClosed;
  guard_.Asking(source);
  {
    const AcceptDialog::Caller caller = CallerFor(source);
    // Unknown: perhaps a contact stored by a name whose address changed.
    if (caller.picture.isNull()) RefreshContactAddresses();
    AcceptDialog dialog(host_, &accept_dialog_, caller,
                        [this](const QString& address) { return CallerFor(address); });
    result = dialog.DoModal();
  }
  guard_.Answered();
  accept_dialog_ = 0;
  if (state_ != CallState::kAskedToAccept) return;  // the program is ending
  if (result == kResultYes) {
    screen_.ClearMessageAreas(CallEdge::kBegins);
    guard_.CallAccepted(source);
    SetState(CallState::kAwaitingCaller);
    // Listening first: a caller that connects the moment it hears
    // "accepted" must find the door open.
    if (Listen()) {
      Answer(MSG_CALL_ACCEPTED, source, port);
    } else {
      Trace("não foi possivel escutar: chamada recusada");
      guard_.CallGivenUp();
      SetState(CallState::kIdle);
      Answer(MSG_CALL_REFUSED, source, port);
    }
  } else if (result == kResultNo) {
    SetState(CallState::kIdle);
    Answer(MSG_CALL_REFUSED, source, port);
  } else {
    // The caller gave up before the user answered: no call began, so the
    // user's message and the receive area stay as they are.
    Trace("o pedido de chamada foi retirado antes da resposta");
    guard_.CallGivenUp();
    SetState(CallState::kIdle);
  }
}

}  // namespace brindoma
