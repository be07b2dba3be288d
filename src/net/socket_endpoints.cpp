// The stream endpoints of a call: listening and accepting on the callee,
// connecting on the caller, and taking them down again.
#include "app/brindoma_dlg.h"
#include "net/client_socket.h"
#include "net/listening_socket.h"
#include "net/remote_socket.h"
#include "resources/strings.h"

namespace brindoma {

namespace {
// A connect on a local network is answered at once, or refused; a host
// that is off gives no answer, and the scan must not freeze waiting.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kConnectAttempts = 2;
constexpr int kConnectRetryMs = 500;
}  // namespace

bool BrindomaDlg::ActivateSocket() {
  // An earlier listener still waiting for its caller frees the port first.
  listen_socket.reset();
  listen_socket = std::make_unique<ListeningSocket>(*this);
  if (!listen_socket->Listen(CONTROL_PORT, 5)) {
    listen_socket.reset();
    return false;
  }
  if (!listen_socket->StartTimeout(LISTEN_TIMEOUT_MS)) Trace("não foi possivel inicializar o timer");
  return true;
}

void BrindomaDlg::OnListenTimeout() {
  if (!listen_socket || client_socket) return;
  // The caller never came: the user accepted a call that isn't there. The
  // port is given back and the computer is free for the next call.
  Trace("ninguém ligou: deixa de escutar");
  listen_socket.reset();
  datagram_guard_.CallGivenUp();
  ShowAlert(1);
}

bool BrindomaDlg::PartnerStreamOpen() const {
  return (connection_state == CONNECTION_CALLEE && client_socket) ||
         (connection_state == CONNECTION_CALLER && remote_socket);
}

void BrindomaDlg::AcceptPeer() {
  if (!listen_socket) return;
  auto socket = std::make_unique<ClientSocket>(*this);
  if (!socket->Accept(listen_socket->endpoint())) return;
  // Only the caller this side accepted may connect, and only once; any
  // other connection is closed and listening goes on.
  if (client_socket || socket->PeerAddress() != socket_address) return;
  client_socket = std::move(socket);
  if (!listen_socket->StopTimeout()) Trace("não foi possivel destruir o timeout");
  connection_state = CONNECTION_CALLEE;
  client_socket->InitArchives();
}

void BrindomaDlg::ConnectToPeer(int attempt) {
  connecting_ = true;
  remote_socket = std::make_unique<CRemoteSocket>(*this);
  if (remote_socket->Create() && remote_socket->Connect(socket_address, CONTROL_PORT, kConnectTimeoutMs)) {
    connection_state = CONNECTION_CALLER;
    remote_socket->InitArchives();
    connecting_ = false;
    ShowAlert(6);
    return;
  }
  remote_socket.reset();
  if (attempt < kConnectAttempts) {
    // An older callee may answer before it listens: tried again a moment
    // later by itself, with no question the user alone could not answer.
    Trace("não foi possivel ligar ao parceiro: nova tentativa");
    connect_retry_ = platform_.StartTimer(kConnectRetryMs, [this, attempt] {
      platform_.StopTimer(connect_retry_);
      connect_retry_ = 0;
      ConnectToPeer(attempt + 1);
    });
    return;
  }
  Trace("não foi possivel ligar ao parceiro " + socket_address.toStdString());
  connecting_ = false;
  datagram_guard_.CallGivenUp();
  ShowAlert(1);
}

void BrindomaDlg::SocketDisconnect() {
  Trace("SocketDisconnect()");
  // Whatever call was being placed is over: connected, hung up, refused as
  // busy, or given up for another. Its timers would otherwise ask about it
  // long after ("Deseja Continuar á Espera de Ligação?").
  window_->StopTimer(TIMER_CALL_REQUEST);
  window_->StopTimer(TIMER_ANSWER_WAIT);
  if (connect_retry_) {
    platform_.StopTimer(connect_retry_);
    connect_retry_ = 0;
    connecting_ = false;
  }
  SettlePlacedCall();
  DeleteCallEndpoints();
}

void BrindomaDlg::DeleteCallEndpoints() {
  if (connection_state == CONNECTION_CALLEE) {
    Trace("delete client_socket");
    Trace("delete listen_socket");
    client_socket.reset();
    listen_socket.reset();
  } else if (connection_state == CONNECTION_CALLER) {
    Trace("delete remote_socket");
    remote_socket.reset();
  }
  connection_state = CONNECTION_NONE;
}

}  // namespace brindoma
