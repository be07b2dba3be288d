/*
 * Decides, by message id, whether a received control datagram is acted on, comparing its source
 * with the addresses held for the call placed, the request being asked and the partner.
 */
#include "net/datagram_guard.h"

#include "net/protocol.h"

namespace brindoma {

bool DatagramGuard::Allows(int msg_id, const QString& source, quint16 port, bool in_call) const {
  if (port != CONTROL_PORT) return false;
  switch (msg_id) {
    case MSG_CALL_REQUEST:
      return true;
    case MSG_CALL_ACCEPTED:
    case MSG_CALL_REFUSED:
    case MSG_CALL_RINGING:
    case MSG_CALLEE_BUSY:
      // The emptiness check stops an empty source from matching while no call is placed.
      return !calling_.isEmpty() && source == calling_;
    case MSG_CALL_CANCELLED:
      return !asking_.isEmpty() && source == asking_;
    case MSG_HANG_UP:
    case MSG_NEW_LINE:
    case MSG_DELETE:
      return in_call && source == partner_;
    default:
      return false;
  }
}

}  // namespace brindoma
