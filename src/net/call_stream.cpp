// The call's stream: listening and accepting on the callee, connecting on
// the caller, and the pictures that go both ways on it.
#include "net/protocol.h"
#include "dialogs/alert_cards.h"
#include "net/call_session.h"
#include "net/client_socket.h"
#include "net/listening_socket.h"
#include "net/remote_socket.h"
#include "net/picture_record.h"

namespace brindoma {

namespace {
// A connect on a local network is answered at once, or refused; a host
// that is off gives no answer, and the scan must not freeze waiting.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kConnectAttempts = 2;
constexpr int kConnectRetryMs = 500;
}  // namespace

bool CallSession::Listen() {
  listen_socket_ = std::make_unique<ListeningSocket>(*this);
  if (!listen_socket_->Listen(CONTROL_PORT, 5)) {
    listen_socket_.reset();
    return false;
  }
  if (!listen_socket_->StartTimeout(LISTEN_TIMEOUT_MS)) Trace("não foi possivel inicializar o timer");
  return true;
}

void CallSession::OnListenTimeout() {
  if (state_ != CallState::kAwaitingCaller) return;
  // The caller never came: the user accepted a call that isn't there. The
  // port is given back and the computer is free for the next call.
  Trace("ninguém ligou: deixa de escutar");
  End(1);
}

bool CallSession::PartnerStreamOpen() const {
  return (state_ == CallState::kConnectedAsCallee && client_socket_) ||
         (state_ == CallState::kConnectedAsCaller && remote_socket_);
}

void CallSession::OnIncomingConnection() {
  if (!listen_socket_) return;
  auto socket = std::make_unique<ClientSocket>(*this);
  if (!socket->Accept(listen_socket_->endpoint())) return;
  // Only the caller this side accepted may connect, and only once; any
  // other connection is closed and listening goes on.
  if (state_ != CallState::kAwaitingCaller || socket->PeerAddress() != partner_) return;
  client_socket_ = std::move(socket);
  if (!listen_socket_->StopTimeout()) Trace("não foi possivel destruir o timeout");
  client_socket_->InitArchives();
  SetState(CallState::kConnectedAsCallee);
}

void CallSession::ConnectToPeer(int attempt) {
  SetState(CallState::kConnecting);
  remote_socket_ = std::make_unique<CRemoteSocket>(*this);
  if (remote_socket_->Create() && remote_socket_->Connect(partner_, CONTROL_PORT, kConnectTimeoutMs)) {
    if (state_ != CallState::kConnecting) return;  // ended while connecting
    remote_socket_->InitArchives();
    SetState(CallState::kConnectedAsCaller);
    cards_.Show(6);
    return;
  }
  remote_socket_.reset();
  if (state_ != CallState::kConnecting) return;
  if (attempt < kConnectAttempts) {
    // An older callee may answer before it listens: tried again a moment
    // later by itself, with no question the user alone could not answer.
    Trace("não foi possivel ligar ao parceiro: nova tentativa");
    Disarm(retry_timer_);
    retry_timer_ = platform().StartTimer(kConnectRetryMs, [this, attempt] {
      Disarm(retry_timer_);
      if (state_ == CallState::kConnecting) ConnectToPeer(attempt + 1);
    });
    return;
  }
  Trace("não foi possivel ligar ao parceiro " + partner_.toStdString());
  End(1);
}

void CallSession::SendPicture(const QImage& picture) {
  StreamSocket* endpoint = nullptr;
  if (state_ == CallState::kConnectedAsCallee) endpoint = client_socket_.get();
  else if (state_ == CallState::kConnectedAsCaller) endpoint = remote_socket_.get();
  if (!endpoint) return;
  if (!endpoint->SendMsg(PictureRecord::PixelsFromImage(picture))) {
    // The stream broke: the partner will never see this or any later
    // picture, so the call ends here, told with the program's own card.
    Trace("erro ao enviar a imagem: a ligação termina");
    endpoint->AbortOutput();
    End(2);
  }
}

void CallSession::OnStreamReadable(int kind) {
  // Every complete record is shown, also one that arrived behind another.
  for (;;) {
    StreamSocket* endpoint = kind == kFromClientSocket ? static_cast<StreamSocket*>(client_socket_.get())
                                                       : static_cast<StreamSocket*>(remote_socket_.get());
    if (!endpoint) return;
    auto pixels = endpoint->ReceiveMsg();
    if (!pixels) return;
    Trace("chegou ao ReceiveMsg() da Server Socket");
    screen_.ShowReceived(kItemPicture, *pixels);
  }
}

void CallSession::OnStreamClosed(int kind) {
  StreamSocket* endpoint = kind == kFromClientSocket ? static_cast<StreamSocket*>(client_socket_.get())
                                                     : static_cast<StreamSocket*>(remote_socket_.get());
  if (!endpoint) return;
  endpoint->ReceiveMsg();  // takes what came before the end
  if (endpoint->InsideRecord()) {
    // The stream ended inside a record: the peer is gone. Said once; the
    // call ends here rather than hang on a connection that will never
    // deliver the rest.
    Trace("erro ao ler a imagem: a ligação termina");
    endpoint->AbortOutput();
  }
  // Closed between two pictures: the partner's program or computer is gone
  // without a hang-up. The call ends here as a hang-up ends it, so that it
  // can't stay up for ever answering every later caller "busy".
  End(2);
}

}  // namespace brindoma
