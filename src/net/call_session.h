// The call: one at a time, with one partner. It owns everything a call is
// made of: the control datagram endpoint, the stream endpoints, the
// partner's address, the guard that decides whose datagrams count, the
// contacts' looked-up addresses, the call's timers, the calling panel, and
// the call's windows (the call selection, the accept question and the
// keep-waiting question). Each change of state closes the windows that no
// longer apply, so that no question outlives what it asks about.
//
//   CallSession call(host, cards, notices, screen);
//   call.Open();              // binds the control port; card 3 when it can't
//   call.ChooseAndCall();     // "Ligar": the selection, then the call
//   call.SendPicture(cell);   // while connected
//   call.HangUp();            // "Desligar"
//
// When two computers call each other before either answer arrives, the one
// with the lower IPv4 address keeps its call and the other withdraws its
// own and is asked about the incoming one, so exactly one call comes of it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "dialogs/choice_dialog.h"
#include "net/calling_panel.h"
#include "net/contact_addresses.h"
#include "net/call_request_limit.h"
#include "net/datagram_guard.h"

namespace brindoma {

class AlertCards;
class CarerNotices;
class ClientSocket;
class CRemoteSocket;
class DialogHost;
class ListeningSocket;
class ProfileSelect;
class UDPSocket;

enum class CallState {
  kIdle,
  kLookingUp,            // placing: the contact's host name is being looked up
  kRingingOut,           // placing: the request went, the callee's answer is awaited
  kAskingToKeepWaiting,  // placing: nobody answered for a while; the user is asked
  kConnecting,           // the callee accepted: the stream to it is being connected
  kAskedToAccept,        // a request came: the user is asked whether to take it
  kAwaitingCaller,       // accepted: listening for the caller's stream
  kConnectedAsCaller,
  kConnectedAsCallee,
  kEnding,               // the endpoints are being taken down
};

const char* CallStateName(CallState state);

// Whether a call is beginning or ending.
enum class CallEdge { kBegins, kEnds };

// What the call shows on the main window, which draws it.
class CallScreen {
 public:
  virtual ~CallScreen() = default;
  // Both message areas start empty (a call begins or ends).
  virtual void ClearMessageAreas(CallEdge edge) = 0;
  // The partner's picture, new line (kItemNewLine) or delete (kItemDelete).
  virtual void ShowReceived(int kind, const QByteArray& pixels) = 0;
  // The calling panel came or went.
  virtual void CallingPanelChanged() = 0;
  // The call's state changed (a call began, ended, is being placed...).
  virtual void CallStateChanged() {}
};

class CallSession {
 public:
  CallSession(DialogHost& host, AlertCards& cards, CarerNotices& notices, CallScreen& screen);
  ~CallSession();
  CallSession(const CallSession&) = delete;
  CallSession& operator=(const CallSession&) = delete;

  // Binds the control port (card 3 when it can't) and looks up the list's
  // host names.
  void Open();
  // The program ends: the partner is told, every endpoint goes.
  void Close();

  CallState state() const { return state_; }
  // A call is up or accepted: the partner's messages count.
  bool in_call() const;
  bool connected() const {
    return state_ == CallState::kConnectedAsCaller || state_ == CallState::kConnectedAsCallee;
  }
  // Whom the call is with, or being placed to; empty when idle.
  const QString& partner() const { return partner_; }
  const CallingPanel& calling_panel() const { return calling_panel_; }
  // Whom a connected call is with: the contact's name and picture (none
  // for a stranger), as the list had them when it connected.
  const AcceptDialog::Caller& partner_shown() const { return partner_shown_; }
  DatagramGuard& guard() { return guard_; }

  // "Ligar": the call selection, then a call to the contact chosen.
  void ChooseAndCall();
  // Calls a contact's address or host name, as if chosen.
  void Place(const QString& address_or_name);
  // "Desligar": ends the call, or withdraws the one being placed.
  void HangUp();
  // New line or delete (MSG_NEW_LINE, MSG_DELETE), to the partner of a call.
  void SendToPartner(int msg_id);
  void SendPicture(const QImage& picture);
  // Looks up the list's host names again, so that their calls are known.
  void RefreshContactAddresses();
  // Who is calling from `address`, as the accept question shows it.
  AcceptDialog::Caller CallerFor(const QString& address);

  // Puts the call in `state` with `partner`, as if it had come that far,
  // with every stream dropped unsent (but listening, when awaiting the
  // caller): for tests of what each state lets through.
  void EnterStateForTest(CallState state, const QString& partner);

  // --- notices from the call's own endpoints
  void OnDatagramReadable();
  void OnIncomingConnection();
  void OnListenTimeout();
  void OnStreamReadable(int kind);
  void OnStreamClosed(int kind);
  void Trace(const std::string& line);
  platform::Platform& platform();

 private:
  void SetState(CallState state);
  void CloseWindowsThatNoLongerApply();
  void Answer(int msg_id, const QString& address, quint16 port);
  void SendToAddress(int msg_id, const QString& address);
  void Dispatch(int msg_id, const QString& source, quint16 port);
  void OnCallRequest(const QString& source, quint16 port);
  // Whether `address` is one in the list of people to call (as stored, or
  // as its name was looked up), as the list was last read.
  bool IsContactAddress(const QString& address) const;
  // Whether the request from `source` crossed this side's own request to it.
  bool CrossesOwnCall(const QString& source) const;
  // The lower IPv4 address keeps its call when two cross.
  bool KeepsCrossedCall(const QString& source) const;
  void SendCallRequest(const QString& address);
  void OnRequestTimeout();
  void OnAnswerWaitTimeout();
  void ConnectToPeer(int attempt);
  bool Listen();
  bool PartnerStreamOpen() const;
  // The call being placed is over (answered, refused, withdrawn or given up).
  void SettlePlacedCall();
  // Everything of the call goes, then `card` (0 for none) is shown.
  void End(int card);
  void StopTimers();
  // The listening and stream endpoints go (traced, as the call's end is).
  void DropStreams();
  void Arm(int& timer, int ms, void (CallSession::*handler)());
  void Disarm(int& timer);

  DialogHost& host_;
  AlertCards& cards_;
  CarerNotices& notices_;
  CallScreen& screen_;
  CallState state_ = CallState::kIdle;
  QString partner_;
  AcceptDialog::Caller partner_shown_;
  std::unique_ptr<UDPSocket> udp_socket_;
  std::unique_ptr<ListeningSocket> listen_socket_;
  std::unique_ptr<ClientSocket> client_socket_;
  std::unique_ptr<CRemoteSocket> remote_socket_;
  DatagramGuard guard_;
  CallRequestLimit call_requests_;
  ContactAddresses contact_addresses_;
  QStringList contact_list_;  // the list's addresses and names, as last read
  CallingPanel calling_panel_;
  int request_timer_ = 0;  // no answer at all to the request
  int answer_timer_ = 0;   // ringing, and nobody takes the call
  int retry_timer_ = 0;    // the second connect attempt
  ProfileSelect* select_dialog_ = nullptr;
  platform::Window::Handle accept_dialog_ = 0;
  WaitDialog* wait_dialog_ = nullptr;
};

}  // namespace brindoma
