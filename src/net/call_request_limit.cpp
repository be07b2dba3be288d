#include "net/call_request_limit.h"

namespace brindoma {

bool CallRequestLimit::Allow(const QString& source, int64_t now_ms) {
  auto expired = [now_ms](const std::deque<int64_t>& times) {
    return times.empty() || now_ms - times.back() >= kWindowMs;
  };
  if (!times_.count(source) && times_.size() >= kAddresses) {
    for (auto it = times_.begin(); it != times_.end();) it = expired(it->second) ? times_.erase(it) : std::next(it);
    // Still full of addresses sending now: one more is refused, so that no
    // flood of new addresses can push out one that is being held back.
    if (times_.size() >= kAddresses) return false;
  }
  std::deque<int64_t>& times = times_[source];
  while (!times.empty() && now_ms - times.front() >= kWindowMs) times.pop_front();
  if (static_cast<int>(times.size()) >= kRequests) return false;
  times.push_back(now_ms);
  return true;
}

}  // namespace brindoma
