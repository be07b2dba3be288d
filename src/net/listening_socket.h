// The callee's listening endpoint, open from the acceptance of a call until
// the caller's connection comes or the call is cleaned up. A caller that
// doesn't connect within its timeout is given up.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace brindoma {

class CallSession;

class ListeningSocket : public platform::ListeningListener {
 public:
  explicit ListeningSocket(CallSession& call);
  ~ListeningSocket() override;

  bool Listen(quint16 port, int backlog) { return endpoint_->Listen(port, backlog); }
  platform::ListeningEndpoint& endpoint() { return *endpoint_; }
  // Returns false when the timer can't be had.
  bool StartTimeout(int period_ms);
  bool StopTimeout();

  void OnIncomingConnection() override;

 private:
  CallSession& call_;
  std::unique_ptr<platform::ListeningEndpoint> endpoint_;
  int timeout_ = 0;
};

}  // namespace brindoma
