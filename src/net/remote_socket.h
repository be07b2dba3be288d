// The caller's end of a call's stream: the connection it made to the
// callee. Its records come to the call as kind 0.
#pragma once

#include "net/stream_socket.h"

namespace brindoma {

class CRemoteSocket : public StreamSocket {
 public:
  explicit CRemoteSocket(CallSession& call);
  ~CRemoteSocket() override;
};

}  // namespace brindoma
