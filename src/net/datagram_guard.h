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
//   if (!guard.Allows(id, source, port, in_call)) return;  // dropped
#pragma once

#include <QString>

namespace brindoma {

class DatagramGuard {
 public:
  // A call request went to `address` (an IPv4 address: a contact's host
  // name is looked up first); its answers are awaited from there, and the
  // call, once made, is with it.
  void CallPlaced(const QString& address) { calling_ = partner_ = address; }
  // The call placed was answered for good, or given up.
  void CallSettled() { calling_.clear(); }
  // A call from `address` was accepted: the call is with it.
  void CallAccepted(const QString& address) { partner_ = address; }
  // The call never came about: nobody's messages concern it any more.
  void CallGivenUp() { partner_.clear(); }
  // The user is being asked whether to take `caller`'s call.
  void Asking(const QString& caller) { asking_ = caller; }
  void Answered() { asking_.clear(); }

  // `in_call`: whether a call is under way (with the partner last placed
  // or accepted).
  bool Allows(int msg_id, const QString& source, quint16 port, bool in_call) const;

 private:
  QString calling_;
  QString asking_;
  QString partner_;
};

}  // namespace brindoma
