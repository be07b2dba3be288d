#include "net/remote_socket.h"

#include "app/brindoma_dlg.h"

namespace brindoma {

CRemoteSocket::CRemoteSocket(BrindomaDlg& dlg) : StreamSocket(dlg, kFromRemoteSocket) {}

CRemoteSocket::~CRemoteSocket() { dlg_.Trace("CRemoteSocket::~CRemoteSocket()"); }

}  // namespace brindoma
