#include "net/listening_socket.h"

#include "app/brindoma_dlg.h"

namespace brindoma {

ListeningSocket::ListeningSocket(BrindomaDlg& dlg)
    : dlg_(dlg), endpoint_(dlg.platform().CreateListeningEndpoint(this)) {}

ListeningSocket::~ListeningSocket() {
  if (timeout_) dlg_.platform().StopTimer(timeout_);
}

bool ListeningSocket::StartTimeout(int period_ms) {
  timeout_ = dlg_.platform().StartTimer(period_ms, [this] {
    StopTimeout();
    dlg_.OnListenTimeout();  // may delete this listener: nothing of it is used after
  });
  return timeout_ != 0;
}

bool ListeningSocket::StopTimeout() {
  const bool stopped = timeout_ && dlg_.platform().StopTimer(timeout_);
  timeout_ = 0;
  return stopped;
}

void ListeningSocket::OnIncomingConnection() { dlg_.AcceptPeer(); }

}  // namespace brindoma
