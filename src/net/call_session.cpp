// The call's states, placing a call, its timers and its end.
#include "net/call_session.h"

#include "platform/window_messages.h"
#include "net/protocol.h"
#include "dialogs/alert_cards.h"
#include "dialogs/dialog_host.h"
#include "net/client_socket.h"
#include "net/listening_socket.h"
#include "net/remote_socket.h"
#include "net/udp_socket.h"
#include "notices/carer_notices.h"
#include "profiles/profile_select.h"
#include "profiles/profile_store.h"

namespace brindoma {

const char* CallStateName(CallState state) {
  switch (state) {
    case CallState::kIdle: return "livre";
    case CallState::kLookingUp: return "a procurar o endereço";
    case CallState::kRingingOut: return "a chamar";
    case CallState::kAskingToKeepWaiting: return "a perguntar se espera";
    case CallState::kConnecting: return "a ligar";
    case CallState::kAskedToAccept: return "a perguntar se aceita";
    case CallState::kAwaitingCaller: return "à espera de quem chamou";
    case CallState::kConnectedAsCaller: return "ligado (chamou)";
    case CallState::kConnectedAsCallee: return "ligado (atendeu)";
    case CallState::kEnding: return "a terminar";
  }
  return "?";
}

CallSession::CallSession(DialogHost& host, AlertCards& cards, CarerNotices& notices, CallScreen& screen)
    : host_(host), cards_(cards), notices_(notices), screen_(screen), contact_addresses_(host.platform()) {}

CallSession::~CallSession() { StopTimers(); }

void CallSession::StopTimers() {
  Disarm(request_timer_);
  Disarm(answer_timer_);
  Disarm(retry_timer_);
}

void CallSession::DropStreams() {
  if (client_socket_ || listen_socket_) {
    Trace("delete client_socket");
    Trace("delete listen_socket");
  }
  if (remote_socket_) Trace("delete remote_socket");
  client_socket_.reset();
  listen_socket_.reset();
  remote_socket_.reset();
}

platform::Platform& CallSession::platform() { return host_.platform(); }

void CallSession::Trace(const std::string& line) { host_.platform().Trace(line); }

bool CallSession::in_call() const {
  return state_ == CallState::kAwaitingCaller || connected();
}

void CallSession::Open() {
  udp_socket_ = std::make_unique<UDPSocket>(*this);
  if (!udp_socket_->Create(CONTROL_PORT)) {
    udp_socket_.reset();
    cards_.Show(3);
  }
  RefreshContactAddresses();
}

void CallSession::Close() {
  Trace("DestroyWindow() ");
  if (in_call()) SendToAddress(MSG_HANG_UP, partner_);
  udp_socket_.reset();
  StopTimers();
  DropStreams();
  state_ = CallState::kIdle;
}

void CallSession::SetState(CallState state) {
  if (state == state_) return;
  Trace(std::string("chamada: ") + CallStateName(state_) + " -> " + CallStateName(state));
  state_ = state;
  if (state_ == CallState::kIdle) partner_.clear();
  // Who the call is with, as the screen shows it while it lasts: read from
  // the list once, when it connects.
  if (connected()) {
    if (partner_shown_.address != partner_) partner_shown_ = CallerFor(partner_);
  } else {
    partner_shown_ = {};
  }
  CloseWindowsThatNoLongerApply();
  screen_.CallStateChanged();
}

void CallSession::CloseWindowsThatNoLongerApply() {
  // Once a call is taken, whom to call is decided: a selection left open
  // beneath would place a second call over it.
  if (select_dialog_ && (in_call() || state_ == CallState::kConnecting)) {
    Trace("a escolha de contacto fecha: há uma chamada");
    select_dialog_->window()->EndModal(0);
  }
  // The keep-waiting question is about a call still ringing, nothing else.
  if (wait_dialog_ && state_ != CallState::kAskingToKeepWaiting) {
    Trace("a pergunta de espera fecha: a chamada mudou");
    wait_dialog_->window()->EndModal(kResultClosed);
  }
  if (accept_dialog_ && state_ != CallState::kAskedToAccept && platform().WindowExists(accept_dialog_)) {
    platform().PostMessage(accept_dialog_, CLOSE_DIALOG_MESSAGE);
  }
}

void CallSession::EnterStateForTest(CallState state, const QString& partner) {
  partner_ = partner;
  state_ = state;
  DropStreams();
  if (state == CallState::kAwaitingCaller) Listen();
  if (in_call()) guard_.CallAccepted(partner);
  else if (state != CallState::kIdle) guard_.CallPlaced(partner);
  else guard_.CallGivenUp();
}

void CallSession::ChooseAndCall() {
  if (state_ != CallState::kIdle) {
    cards_.Show(7);
    return;
  }
  int result = 0;
  QString address, name;
  QImage picture;
  {
    ProfileSelect dialog(host_);
    select_dialog_ = &dialog;
    result = dialog.DoModal();
    select_dialog_ = nullptr;
    address = dialog.chosen_address;
    name = dialog.chosen_name;
    picture = dialog.chosen_picture;
  }
  if (result != 1) {
    Trace("No OnConnect()");
    return;
  }
  if (state_ != CallState::kIdle) {
    // A call came and was taken while the selection was open.
    Trace("escolha ignorada: já há uma chamada");
    return;
  }
  calling_panel_.Show(name, picture);
  screen_.CallingPanelChanged();
  Trace("OnConnect()");
  Place(address);
}

void CallSession::Place(const QString& address_or_name) {
  partner_ = address_or_name.trimmed();
  Trace("socket_address=" + partner_.toStdString());
  if (IsDottedIPv4(partner_)) {
    SendCallRequest(partner_);
    return;
  }
  // A host name is looked up once, now, while the scan goes on; the call
  // then goes to its address, and so do the call's datagrams and stream.
  SetState(CallState::kLookingUp);
  const QString name = partner_;
  contact_addresses_.LookUpForCall(name, [this, name](const QString& address) {
    if (state_ != CallState::kLookingUp) return;
    if (address.isEmpty()) {
      // Told like a computer that never answers.
      Trace("nome sem resposta: " + name.toStdString());
      SettlePlacedCall();
      SetState(CallState::kIdle);
      cards_.Show(1);
      return;
    }
    Trace(name.toStdString() + " = " + address.toStdString());
    partner_ = address;
    SendCallRequest(address);
  });
}

void CallSession::SendCallRequest(const QString& address) {
  if (platform().IsOwnAddress(address)) {
    // A contact that names this very computer: the program would answer
    // its own call. Never sent; the carer mends the list.
    Trace("chamada para este computador recusada: " + address.toStdString());
    notices_.Tell(CarerNotices::Topic::kCall,
                  QStringLiteral("o contacto %1 é este computador: a chamada não foi feita").arg(address));
    SettlePlacedCall();
    SetState(CallState::kIdle);
    cards_.Show(1);
    return;
  }
  notices_.Clear(CarerNotices::Topic::kCall);
  // Answers are awaited from that address only.
  guard_.CallPlaced(address);
  SetState(CallState::kRingingOut);
  SendToAddress(MSG_CALL_REQUEST, address);
  Arm(request_timer_, kCallRequestMs, &CallSession::OnRequestTimeout);
}

void CallSession::RefreshContactAddresses() {
  ProfileStore store(platform().Files(), host_.working_directory());
  QStringList names;
  for (const QByteArray& record : store.LoadProfiles()) {
    names << ProfileStore::SplitProfileRecord(record).address.trimmed();
  }
  // Kept: a call request from outside the home network is told apart by it
  // without reading the list for every datagram.
  contact_list_ = names;
  contact_addresses_.Refresh(names, [this] {
    // A caller being asked about may now be known by a person's name.
    if (accept_dialog_) platform().PostMessage(accept_dialog_, CALLER_KNOWN_MESSAGE);
  });
}

void CallSession::OnRequestTimeout() {
  Disarm(request_timer_);
  if (state_ != CallState::kRingingOut) return;
  SettlePlacedCall();  // nobody answered: given up
  SetState(CallState::kIdle);
  cards_.Show(1);
}

void CallSession::OnAnswerWaitTimeout() {
  Disarm(answer_timer_);
  if (state_ != CallState::kRingingOut) return;
  SetState(CallState::kAskingToKeepWaiting);
  int result = kResultClosed;
  {
    WaitDialog dialog(host_, nullptr);
    wait_dialog_ = &dialog;
    result = dialog.DoModal();
    wait_dialog_ = nullptr;
  }
  // Answered, refused or ended while the question was open: it asked about
  // nothing any more.
  if (state_ != CallState::kAskingToKeepWaiting) return;
  if (result == kResultYes) {
    SetState(CallState::kRingingOut);
    Arm(answer_timer_, kAnswerWaitAgainMs, &CallSession::OnAnswerWaitTimeout);
    return;
  }
  const QString callee = partner_;
  SettlePlacedCall();
  SetState(CallState::kIdle);
  SendToAddress(MSG_CALL_CANCELLED, callee);
}

void CallSession::HangUp() {
  switch (state_) {
    case CallState::kRingingOut:
    case CallState::kAskingToKeepWaiting: {
      // Withdrawn before anyone answered: the callee's question closes.
      const QString callee = partner_;
      SettlePlacedCall();
      SetState(CallState::kIdle);
      SendToAddress(MSG_CALL_CANCELLED, callee);
      return;
    }
    case CallState::kLookingUp:
      SettlePlacedCall();
      SetState(CallState::kIdle);
      return;
    case CallState::kAwaitingCaller:
    case CallState::kConnectedAsCaller:
    case CallState::kConnectedAsCallee:
      SendToAddress(MSG_HANG_UP, partner_);
      End(0);
      return;
    default:
      cards_.Show(4);
      return;
  }
}

void CallSession::SettlePlacedCall() {
  Disarm(request_timer_);
  Disarm(answer_timer_);
  contact_addresses_.CancelCall();
  guard_.CallSettled();
  if (calling_panel_.shown()) {
    calling_panel_.Hide();
    screen_.CallingPanelChanged();
  }
}

void CallSession::End(int card) {
  Trace("SocketDisconnect()");
  SetState(CallState::kEnding);
  Disarm(retry_timer_);
  SettlePlacedCall();
  DropStreams();
  guard_.CallGivenUp();
  SetState(CallState::kIdle);
  screen_.ClearMessageAreas(CallEdge::kEnds);
  if (card) cards_.Show(card);
}

void CallSession::Arm(int& timer, int ms, void (CallSession::*handler)()) {
  Disarm(timer);
  timer = platform().StartTimer(ms, [this, handler] { (this->*handler)(); });
}

void CallSession::Disarm(int& timer) {
  if (timer) platform().StopTimer(timer);
  timer = 0;
}

}  // namespace brindoma
