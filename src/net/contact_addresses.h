// The addresses behind contacts stored by host name ("casa-avo.local"). A
// name is looked up once when it is called, and the names of the list are
// looked up in the background so that a call coming from one of them is
// known by its person. Lookups never hold up the window: each answers later,
// or gives up after kLookupMs, and a home router's changing addresses are
// followed because every call and every refresh asks again.
//
// Lookups are bounded: the call's own starts at once, ahead of everything;
// background refreshes take at most kMaxBackground at a time, one per name,
// started no faster than one every kBackgroundPaceMs. A list of a thousand
// names that never answer, asked again by a storm of unknown callers, can
// then delay a call by nothing.
//
//   addresses.LookUpForCall("casa-avo", [](const QString& ip) { ... });
//   addresses.Refresh(names, [] { /* something new is known */ });
//   if (addresses.Known("casa-avo") == source) ...
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <deque>
#include <map>
#include <set>

#include "platform/platform.h"

namespace brindoma {

class ContactAddresses {
 public:
  // A name server that doesn't answer costs the user this long at most.
  static constexpr int kLookupMs = 5000;
  // With the call's own, four lookups at most.
  static constexpr int kMaxBackground = 3;
  static constexpr int kBackgroundPaceMs = 50;  // 20 names a second

  explicit ContactAddresses(platform::Platform& platform) : platform_(platform) {}
  ~ContactAddresses();
  ContactAddresses(const ContactAddresses&) = delete;
  ContactAddresses& operator=(const ContactAddresses&) = delete;

  // Looks up the name of the contact being called; `done` gets its address,
  // or nothing. A newer call's lookup, or CancelCall, drops this one's answer.
  void LookUpForCall(const QString& name, std::function<void(const QString&)> done);
  void CancelCall();
  bool CallLookupPending() const { return call_lookup_ != 0; }

  // Looks up again each of `names` that isn't an address; `changed` runs
  // whenever an answer changes what is known. Names already waiting or
  // being looked up are not asked twice.
  void Refresh(const QStringList& names, std::function<void()> changed);
  int background_in_flight() const { return static_cast<int>(refreshing_.size()); }
  int background_waiting() const { return static_cast<int>(waiting_.size()); }
  // The address last found for `name`; nothing when none was.
  QString Known(const QString& name) const;

 private:
  void Learn(const QString& name, const QString& address);
  // Starts the next waiting refresh when there is room, and keeps the pace.
  void StartWaiting();

  platform::Platform& platform_;
  int call_lookup_ = 0;
  std::map<QString, int> refreshing_;  // lower-case name -> lookup
  std::deque<QString> waiting_;        // lower-case names, in order
  std::set<QString> waiting_names_;
  int pace_timer_ = 0;                 // runs while names wait
  std::function<void()> changed_;
  std::map<QString, QString> known_;   // lower-case name -> address
};

}  // namespace brindoma
