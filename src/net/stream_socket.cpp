/*
 * Wraps a platform stream endpoint for one call. Create or Accept supplies the endpoint, and
 * InitArchives resets the reader and enables writing. Readable and closed events go to the call
 * with this socket's kind.
 */
#include "net/stream_socket.h"

#include "net/call_session.h"

namespace brindoma {

bool StreamSocket::Create() {
  endpoint_ = call_.platform().CreateStreamEndpoint(this);
  return endpoint_ != nullptr;
}

bool StreamSocket::Accept(platform::ListeningEndpoint& listener) {
  endpoint_ = listener.Accept(this);
  return endpoint_ != nullptr;
}

StreamSocket::~StreamSocket() = default;

bool StreamSocket::Connect(const QString& address, quint16 port, int timeout_ms) {
  return endpoint_->Connect(address, port, timeout_ms);
}

void StreamSocket::InitArchives() {
  archive_in_ = RecordReader();
  archive_out_ = true;
}

bool StreamSocket::SendMsg(const QByteArray& pixels) {
  if (!archive_out_) {
    call_.Trace("(archive_out==NULL)");
    // Once output is given up, a picture is dropped without reporting a failure.
    return true;
  }
  return endpoint_->Write(PictureRecord::Frame(pixels));
}

std::optional<QByteArray> StreamSocket::ReceiveMsg() {
  // Everything readable is fed to the reader, but one picture is returned, so callers loop until
  // nothing is left.
  archive_in_.Append(endpoint_->ReadAvailable());
  return archive_in_.Next();
}

void StreamSocket::OnStreamReadable() { call_.OnStreamReadable(kind_); }

void StreamSocket::OnStreamClosed() { call_.OnStreamClosed(kind_); }

}  // namespace brindoma
