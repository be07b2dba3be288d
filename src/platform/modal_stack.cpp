#include "platform/modal_stack.h"

#include <algorithm>

namespace brindoma::platform {

Window* ModalStack::Enter(Window* self, Window* owner) {
  // Over a box of the backend's own, which has no window, the window to
  // disable is the one the box stands over; it is disabled already.
  Window* under = owner;
  if (!entries_.empty()) under = entries_.back().self ? entries_.back().self : entries_.back().under;
  const bool was_enabled = under && under->IsEnabled();
  if (under) under->SetEnabled(false);
  entries_.push_back({self, under, was_enabled});
  return under;
}

void ModalStack::Leave(Window* self) {
  auto it = std::find_if(entries_.rbegin(), entries_.rend(), [self](const Entry& e) { return e.self == self; });
  if (it == entries_.rend()) return;
  const Entry entry = *it;
  entries_.erase(std::next(it).base());
  if (entry.under) entry.under->SetEnabled(entry.under_was_enabled);
}

}  // namespace brindoma::platform
