/*
 * Keeps the IPv4 addresses of host names: one call lookup, replaced by each new one, and
 * background refreshes queued in order, kept unique by lower-cased name and started by a pacing
 * timer that stops once the queue is empty. Both kinds of answer pass through Learn, so known_
 * holds the latest reply for each name.
 */
#include "net/contact_addresses.h"

#include "profiles/profile_store.h"

namespace brindoma {

ContactAddresses::~ContactAddresses() {
  CancelCall();
  for (const auto& [name, lookup] : refreshing_) platform_.CancelLookup(lookup);
  if (pace_timer_) platform_.StopTimer(pace_timer_);
}

void ContactAddresses::LookUpForCall(const QString& name, std::function<void(const QString&)> done) {
  CancelCall();
  // The answer first clears the pending id, so a later CancelCall does not cancel a finished
  // lookup, then records the address before the caller hears it.
  call_lookup_ = platform_.LookUpIPv4(name, kLookupMs, [this, name, done = std::move(done)](const QString& address) {
    call_lookup_ = 0;
    Learn(name, address);
    done(address);
  });
}

void ContactAddresses::CancelCall() {
  if (call_lookup_ == 0) return;
  platform_.CancelLookup(call_lookup_);
  call_lookup_ = 0;
}

void ContactAddresses::Refresh(const QStringList& names, std::function<void()> changed) {
  changed_ = std::move(changed);
  for (const QString& name : names) {
    const QString key = name.trimmed().toLower();
    // An address needs no lookup; a name already asked for is not asked twice.
    if (key.isEmpty() || IsDottedIPv4(key) || refreshing_.count(key) || waiting_names_.count(key)) continue;
    waiting_.push_back(key);
    waiting_names_.insert(key);
  }
  // The first name starts at once, and the timer runs only if more remain: five new names start
  // one now, then one per tick while fewer than three are in flight.
  if (!waiting_.empty() && !pace_timer_) {
    StartWaiting();
    if (!waiting_.empty()) pace_timer_ = platform_.StartTimer(kBackgroundPaceMs, [this] { StartWaiting(); });
  }
}

void ContactAddresses::StartWaiting() {
  if (!waiting_.empty() && static_cast<int>(refreshing_.size()) < kMaxBackground) {
    const QString key = waiting_.front();
    waiting_.pop_front();
    waiting_names_.erase(key);
    refreshing_[key] = platform_.LookUpIPv4(
        key, kLookupMs,
        [this, key](const QString& address) {
          refreshing_.erase(key);
          const QString before = Known(key);
          Learn(key, address);
          // changed_ runs only when the known address actually differs, which includes a name
          // being forgotten.
          if (Known(key) != before && changed_) changed_();
        },
        platform::LookupPriority::kBackground);
  }
  if (waiting_.empty() && pace_timer_) {
    platform_.StopTimer(pace_timer_);
    pace_timer_ = 0;
  }
}

QString ContactAddresses::Known(const QString& name) const {
  auto it = known_.find(name.trimmed().toLower());
  return it != known_.end() ? it->second : QString();
}

void ContactAddresses::Learn(const QString& name, const QString& address) {
  // A name that no longer answers is forgotten: its old address may by now
  // belong to another computer.
  if (address.isEmpty()) {
    known_.erase(name.trimmed().toLower());
  } else {
    known_[name.trimmed().toLower()] = address;
  }
}

}  // namespace brindoma
