// How often one address may ask for a call: a few requests in half a
// minute, enough for a caller who gives up and tries again, but not for a
// stranger who would have the accept question open and close before the
// user many times a second. The table is bounded, whatever the number of
// addresses that send.
//
//   if (!limit.Allow(source, now_ms)) return;  // ignored, traced
#pragma once

#include <QString>
#include <cstdint>
#include <map>

#include "platform/recent_times.h"

namespace brindoma {

class CallRequestLimit {
 public:
  static constexpr int kRequests = 3;
  static constexpr int64_t kWindowMs = 30 * 1000;
  static constexpr size_t kAddresses = 256;

  bool Allow(const QString& source, int64_t now_ms);
  size_t tracked() const { return times_.size(); }

 private:
  std::map<QString, RecentTimes> times_;  // by address, the window's requests
};

}  // namespace brindoma
