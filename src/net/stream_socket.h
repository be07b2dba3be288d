// What the two connected endpoints of a call share: the stream, the reader
// of incoming records (archive_in) and the writer of outgoing ones
// (archive_out), which is given up for the rest of the connection after a
// failure.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "net/picture_record.h"
#include "platform/platform.h"

namespace brindoma {

class CallSession;

class StreamSocket : public platform::StreamListener {
 public:
  ~StreamSocket() override;

  // Makes the endpoint of an outgoing connection.
  bool Create();
  // Takes the oldest connection waiting on `listener`.
  bool Accept(platform::ListeningEndpoint& listener);
  // Connects to the peer, waiting at most `timeout_ms`.
  bool Connect(const QString& address, quint16 port, int timeout_ms);
  void InitArchives();
  // Writes one record and pushes it out. False on a write failure; with no
  // writer only the trace line is written.
  bool SendMsg(const QByteArray& pixels);
  // The next complete picture that has arrived, if any.
  std::optional<QByteArray> ReceiveMsg();
  void AbortOutput() { archive_out_ = false; }
  bool InsideRecord() const { return archive_in_.InsideRecord(); }
  QString PeerAddress() const { return endpoint_->PeerAddress(); }
  platform::StreamEndpoint& endpoint() { return *endpoint_; }

  void OnStreamReadable() override;
  void OnStreamClosed() override;

 protected:
  StreamSocket(CallSession& call, int kind) : call_(call), kind_(kind) {}

  CallSession& call_;

 private:
  int kind_;
  std::unique_ptr<platform::StreamEndpoint> endpoint_;
  RecordReader archive_in_;
  bool archive_out_ = false;
};

}  // namespace brindoma
