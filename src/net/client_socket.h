// The callee's end of a call's stream: the connection accepted from the
// caller. Its records come to the call as kind 1.
#pragma once

#include "net/protocol.h"
#include "net/stream_socket.h"

namespace brindoma {

class ClientSocket : public StreamSocket {
 public:
  explicit ClientSocket(CallSession& call) : StreamSocket(call, kFromClientSocket) {}
};

}  // namespace brindoma
