// The callee's end of a call's stream: the connection accepted from the
// caller. Its records come to the main window as kind 1.
#pragma once

#include "app/constants.h"
#include "net/stream_socket.h"

namespace brindoma {

class ClientSocket : public StreamSocket {
 public:
  explicit ClientSocket(BrindomaDlg& dlg) : StreamSocket(dlg, kFromClientSocket) {}
};

}  // namespace brindoma
