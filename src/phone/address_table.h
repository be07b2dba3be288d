// A table keyed by a stranger's address (or network), bounded whatever the
// number of addresses that reach it: when it is full, the entries that no
// longer matter are dropped first, then any. What it keeps (tries, times)
// only ever protects, so losing an entry to a flood of new addresses costs
// the one it belonged to a fresh start and nothing else; the totals that
// really hold a stranger back are kept apart from it.
//
//   AddressTable<RecentTimes> tries(1024);
//   auto& mine = tries.At(network, [&](const RecentTimes& t) { return t.QuietFor(now, 60000); });
#pragma once

#include <QString>
#include <functional>
#include <map>

namespace brindoma {

template <typename Value>
class AddressTable {
 public:
  explicit AddressTable(size_t capacity) : capacity_(capacity) {}

  // The entry for `key`, made empty when new. `stale` tells an entry that
  // matters no more (nothing recent in it).
  Value& At(const QString& key, const std::function<bool(const Value&)>& stale) {
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    if (entries_.size() >= capacity_) MakeRoom(stale);
    return entries_[key];
  }
  Value* Find(const QString& key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Value* Find(const QString& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  void Erase(const QString& key) { entries_.erase(key); }
  size_t size() const { return entries_.size(); }

 private:
  void MakeRoom(const std::function<bool(const Value&)>& stale) {
    // A walk of the whole table now and then; in between, under a flood,
    // any entry makes room.
    if (++inserts_since_walk_ >= capacity_) {
      inserts_since_walk_ = 0;
      for (auto it = entries_.begin(); it != entries_.end();) it = stale(it->second) ? entries_.erase(it) : std::next(it);
    }
    while (entries_.size() >= capacity_) entries_.erase(entries_.begin());
  }

  size_t capacity_;
  size_t inserts_since_walk_ = 0;
  std::map<QString, Value> entries_;
};

}  // namespace brindoma
