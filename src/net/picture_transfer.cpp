// Pictures on the call's stream: sending the one just composed, and taking
// the peer's as they arrive.
#include "app/brindoma_dlg.h"
#include "net/client_socket.h"
#include "net/remote_socket.h"
#include "resources/strings.h"

namespace brindoma {

namespace {

StreamSocket* EndpointOf(BrindomaDlg& dlg, int kind) {
  if (kind == kFromClientSocket) return dlg.client_socket.get();
  return dlg.remote_socket.get();
}

}  // namespace

void BrindomaDlg::SendPicture(const QImage& picture) {
  const QByteArray pixels = PictureRecord::PixelsFromImage(picture);
  StreamSocket* endpoint = nullptr;
  if (connection_state == CONNECTION_CALLEE) endpoint = client_socket.get();
  else if (connection_state == CONNECTION_CALLER) endpoint = remote_socket.get();
  if (!endpoint) return;
  if (!endpoint->SendMsg(pixels)) {
    // The stream broke: the partner will never see this or any later
    // picture, so the call ends here, told with the program's own card.
    Trace("erro ao enviar a imagem: a ligação termina");
    endpoint->AbortOutput();
    SocketDisconnect();
    CleanBitmapWindows();
    ShowAlert(2);
  }
}

void BrindomaDlg::ReceiveFromPeer(int kind) {
  // Every complete record is shown, also one that arrived behind another.
  while (StreamSocket* endpoint = EndpointOf(*this, kind)) {
    auto pixels = endpoint->ReceiveMsg();
    if (!pixels) break;
    Trace("chegou ao ReceiveMsg() da Server Socket");
    ShowReceivedItem(kItemPicture, *pixels);
  }
}

void BrindomaDlg::PeerClosedStream(int kind) {
  StreamSocket* endpoint = EndpointOf(*this, kind);
  if (!endpoint) return;
  endpoint->ReceiveMsg();  // takes what came before the end
  if (!endpoint->InsideRecord()) {
    // Closed between two pictures: the partner's program or computer is
    // gone without a hang-up. The call ends here as a hang-up ends it, so
    // that it can't stay up for ever answering every later caller "busy".
    SocketDisconnect();
    CleanBitmapWindows();
    ShowAlert(2);
    return;
  }
  // The stream ended inside a record: the peer is gone. Say so once and end
  // the call here, so it does not hang on a connection that will never
  // deliver the rest.
  Trace("erro ao ler a imagem: a ligação termina");
  endpoint->AbortOutput();
  SocketDisconnect();
  CleanBitmapWindows();
  ShowAlert(2);
}

}  // namespace brindoma
