// The windows that run modally, innermost last: the main window, then each
// dialog, message box or chooser opened over it. Whatever a window declares
// as its owner, a new modal window stands over the topmost one and disables
// it, so that nothing beneath the window the user sees can scan or act; when
// it ends, the window it stood over gets back exactly the enabled state it
// had. Both backends keep one per program.
//
//   Window* under = stack.Enter(this, owner_);   // `under` is now disabled
//   ... nested loop ...
//   stack.Leave(this);                            // `under` as it was
#pragma once

#include <vector>

#include "platform/window.h"

namespace brindoma::platform {

class ModalStack {
 public:
  // `self` may be null for a box the backend shows itself. Returns the
  // window it now stands over (null for the first).
  Window* Enter(Window* self, Window* owner);
  // Ends `self`'s run. Runs end innermost first, as nested loops do.
  void Leave(Window* self);
  // The innermost modal window; null while a box of the backend's own is
  // innermost, or when nothing runs modally.
  Window* Top() const { return entries_.empty() ? nullptr : entries_.back().self; }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    Window* self;
    Window* under;
    bool under_was_enabled;
  };
  std::vector<Entry> entries_;
};

}  // namespace brindoma::platform
