// The addresses behind contacts stored by host name ("casa-avo.local"). A
// name is looked up once when it is called, and the names of the list are
// looked up in the background so that a call coming from one of them is
// known by its person. Lookups never hold up the window: each answers later,
// or gives up after kLookupMs, and a home router's changing addresses are
// followed because every call and every refresh asks again.
//
//   addresses.LookUpForCall("casa-avo", [](const QString& ip) { ... });
//   addresses.Refresh(names, [] { /* something new is known */ });
//   if (addresses.Known("casa-avo") == source) ...
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "platform/platform.h"

namespace brindoma {

class ContactAddresses {
 public:
  // A name server that doesn't answer costs the user this long at most.
  static constexpr int kLookupMs = 5000;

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
  // whenever an answer changes what is known.
  void Refresh(const QStringList& names, std::function<void()> changed);
  // The address last found for `name`; nothing when none was.
  QString Known(const QString& name) const;

 private:
  void Learn(const QString& name, const QString& address);

  platform::Platform& platform_;
  int call_lookup_ = 0;
  std::map<QString, int> refreshing_;  // lower-case name -> lookup
  std::map<QString, QString> known_;   // lower-case name -> address
};

}  // namespace brindoma
