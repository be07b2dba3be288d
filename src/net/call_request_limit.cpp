#include "net/call_request_limit.h"

namespace brindoma {

bool CallRequestLimit::Allow(const QString& source, int64_t now_ms) {
  if (!times_.count(source) && times_.size() >= kAddresses) {
    for (auto it = times_.begin(); it != times_.end();) {
      it = it->second.QuietFor(now_ms, kWindowMs) ? times_.erase(it) : std::next(it);
    }
    // Still full of addresses sending now: one more is refused, so that no
    // flood of new addresses can push out one that is being held back.
    if (times_.size() >= kAddresses) return false;
  }
  RecentTimes& times = times_[source];
  if (times.CountWithin(now_ms, kWindowMs) >= kRequests) return false;
  times.Add(now_ms);
  return true;
}

}  // namespace brindoma
