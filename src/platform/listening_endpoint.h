// A listening stream endpoint. Each incoming connection gives one posted
// notice; Accept() takes the oldest pending connection.
#pragma once

#include <memory>

#include "platform/stream_endpoint.h"

namespace brindoma::platform {

class ListeningListener {
 public:
  virtual ~ListeningListener() = default;
  virtual void OnIncomingConnection() = 0;
};

class ListeningEndpoint {
 public:
  virtual ~ListeningEndpoint() = default;
  virtual bool Listen(quint16 port, int backlog) = 0;
  // Null when no connection is pending. The new endpoint reports to
  // `listener`; bytes that arrived before the accept are kept for it.
  virtual std::unique_ptr<StreamEndpoint> Accept(StreamListener* listener) = 0;
};

}  // namespace brindoma::platform
