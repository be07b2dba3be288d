/*
 * Builds the caller's stream socket, tagging its events with kind kFromRemoteSocket.
 */
#include "net/remote_socket.h"

#include "net/call_session.h"
#include "net/protocol.h"

namespace brindoma {

CRemoteSocket::CRemoteSocket(CallSession& call) : StreamSocket(call, kFromRemoteSocket) {}

CRemoteSocket::~CRemoteSocket() { call_.Trace("CRemoteSocket::~CRemoteSocket()"); }

}  // namespace brindoma
