/*
 * Pairs a listening endpoint with an optional timeout timer, passing incoming connections and the
 * timeout to the call session.
 */
#include "net/listening_socket.h"

#include "net/call_session.h"

namespace brindoma {

ListeningSocket::ListeningSocket(CallSession& call)
    : call_(call), endpoint_(call.platform().CreateListeningEndpoint(this)) {}

ListeningSocket::~ListeningSocket() {
  if (timeout_) call_.platform().StopTimer(timeout_);
}

bool ListeningSocket::StartTimeout(int period_ms) {
  timeout_ = call_.platform().StartTimer(period_ms, [this] {
    StopTimeout();
    call_.OnListenTimeout();  // may delete this listener: nothing of it is used after
  });
  return timeout_ != 0;
}

bool ListeningSocket::StopTimeout() {
  // True only if a timer was running and the platform stopped it; the id is cleared either way, so
  // the destructor never stops it again.
  const bool stopped = timeout_ && call_.platform().StopTimer(timeout_);
  timeout_ = 0;
  return stopped;
}

void ListeningSocket::OnIncomingConnection() { call_.OnIncomingConnection(); }

}  // namespace brindoma
