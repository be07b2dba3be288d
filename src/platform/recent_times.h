// The moments something happened lately (a stranger's request, a wrong
// code, a phone's message), to tell how many fell within a window of time
// and so hold back whoever goes faster than a person would.
//
//   if (tries.CountWithin(now, 60000) >= 5) return;  // too many this minute
//   tries.Add(now);
#pragma once

#include <cstdint>
#include <deque>

namespace brindoma {

class RecentTimes {
 public:
  void Add(int64_t now_ms) { times_.push_back(now_ms); }
  // How many happened in the `window_ms` before `now_ms`; older ones are
  // forgotten.
  int CountWithin(int64_t now_ms, int64_t window_ms) {
    while (!times_.empty() && now_ms - times_.front() >= window_ms) times_.pop_front();
    return static_cast<int>(times_.size());
  }
  // Nothing happened within the window: there is nothing to keep.
  bool QuietFor(int64_t now_ms, int64_t window_ms) const {
    return times_.empty() || now_ms - times_.back() >= window_ms;
  }

 private:
  std::deque<int64_t> times_;
};

}  // namespace brindoma
