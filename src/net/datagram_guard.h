// Which control datagrams the program acts on. Anyone on the network may ask
// for a call; every other message concerns a call, and acts only when it
// comes from the computer of that call, at a moment it makes sense: the
// answers (ringing, accepted, refused, busy) only from the computer being
// called, while it is; a cancel only from the computer whose request is
// being answered; new line, delete and hang-up only from the partner of the
// call under way. A genuine peer always sends from its own address and the
// protocol's port, so it is never refused; a stranger can't end a call,
// erase a picture or put a window in front of the switch user.
//
//   guard.CallPlaced("10.0.0.2");
//   if (!guard.Allows(id, source, port, in_call, partner)) return;  // dropped
#pragma once

#include <QString>

namespace brindoma {

class DatagramGuard {
 public:
  // A call request went to `address`; its answers are awaited from there.
  void CallPlaced(const QString& address) { calling_ = address; }
  // The call placed was answered for good, or given up.
  void CallSettled() { calling_.clear(); }
  // The user is being asked whether to take `caller`'s call.
  void Asking(const QString& caller) { asking_ = caller; }
  void Answered() { asking_.clear(); }

  // `in_call` and `partner`: the call under way, if any, and its peer.
  bool Allows(int msg_id, const QString& source, quint16 port, bool in_call, const QString& partner) const;

 private:
  QString calling_;
  QString asking_;
};

}  // namespace brindoma
