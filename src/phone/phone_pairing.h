// Which phones may use the page. A code is taken only while the carer has
// "Telemóvel" open, for ten minutes at most, and pairs one phone; then the
// carer is shown a new one (a household's fixed code from brindoma.ini
// works once each time "Telemóvel" is opened). Wrong codes are counted in
// total: after ten the code is void until the carer opens "Telemóvel"
// again, whatever addresses they came from. Five wrong codes in a minute
// from one address (one /64 network in IPv6) also lock it out for five
// minutes; a phone already paired is never locked out.
//
// A phone that sends the code gets a token of its own, 256 random bits,
// and shows it with every request. Only each token's SHA-256 is kept, in
// telemoveis.txt in the working directory (a file only the user can read),
// with the phone's name, so the file gives nobody a way in.
//
//   PhonePairing pairing(platform, directory, {trace, tell_carer});
//   pairing.Load();
//   pairing.OpenWindow();                              // "Telemóvel" opened
//   auto paired = pairing.Pair("192.168.1.20", "482 913", "Mãe", false);
//   pairing.Check(paired.token);                       // the phone's id
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "phone/address_table.h"
#include "platform/platform.h"
#include "platform/recent_times.h"

namespace brindoma {

class PhonePairing {
 public:
  static constexpr const char* kFileName = "telemoveis.txt";
  static constexpr qint64 kMaxFileBytes = 64 * 1024;
  static constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
  static constexpr int kWrongCodesPerAddress = 5;
  static constexpr int kWrongCodesInTotal = 10;
  static constexpr int64_t kWrongCodeWindowMs = 60 * 1000;
  static constexpr int64_t kLockOutMs = 5 * 60 * 1000;
  static constexpr int kMaxPhones = 32;
  static constexpr int kTokenBytes = 32;
  static constexpr int kMaxNameChars = 40;
  static constexpr size_t kTrackedAddresses = 1024;

  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;
  };
  struct Phone {
    int id = 0;               // this phone's number while the program runs
    QString name;
    QByteArray token_digest;  // hex SHA-256 of its token
    // Removed, but the file still lists it: it has no access all the same.
    bool removal_unsaved = false;
  };
  enum class Outcome { kPaired, kWrongCode, kNoCode, kLockedOut, kFull, kNotSaved, kMalformed };
  struct Paired {
    Outcome outcome;
    QByteArray token;  // with kPaired: the phone keeps it, nobody else sees it
    int phone = 0;     // with kPaired: its id
  };
  // Whether a code is taken now, and if not, why (for the carer's screen).
  enum class CodeState { kOpen, kClosed, kExpired, kUsed, kVoid };

  PhonePairing(platform::Platform& platform, QString directory, Hooks hooks)
      : platform_(platform), directory_(std::move(directory)), hooks_(std::move(hooks)) {}

  // The household's own code (six digits or more); empty: a new one each time.
  void set_fixed_code(const QString& code) { fixed_code_ = code; }
  void Load();
  // "Telemóvel" opened: a code is taken from now on (a new one unless the
  // household has its own), and the wrong tries start from nothing.
  void OpenWindow();
  void CloseWindow();
  CodeState code_state() const;
  // The code the carer sees; empty when none is taken.
  QString code() const { return code_state() == CodeState::kOpen ? code_ : QString(); }
  int64_t code_valid_until_ms() const { return code_until_ms_; }
  bool fixed_code() const { return !fixed_code_.isEmpty(); }
  // `paired_already`: the request came with a valid token (never locked out).
  Paired Pair(const QString& peer, const QString& typed, const QString& name, bool paired_already);
  // The id of the phone a token belongs to.
  std::optional<int> Check(const QByteArray& token);
  const std::vector<Phone>& phones() const { return phones_; }
  const Phone* Find(int id) const;
  // The phone has no access from now on; false when the file could not be
  // saved (it stays listed, marked, and a later removal saves again).
  bool Remove(int id);
  bool LockedOut(const QString& peer) const;
  size_t tracked_addresses() const { return wrong_codes_.size() + locked_until_.size(); }
  // The digits of a code as typed ("482 913", "482-913"); empty when it
  // holds anything else.
  static QString TypedDigits(const QString& typed);

 private:
  static QByteArray Digest(const QByteArray& token);
  static QString CleanName(const QString& name, int number);
  void NewCode();
  void EnsureLoaded();
  bool Save();

  platform::Platform& platform_;
  QString directory_;
  Hooks hooks_;
  QString fixed_code_;
  QString code_;
  int64_t code_until_ms_ = 0;
  bool window_open_ = false;
  bool code_used_ = false;
  int wrong_in_total_ = 0;
  std::vector<Phone> phones_;
  int next_id_ = 1;
  platform::FileStamp stamp_;
  bool reload_needed_ = false;  // the file could not be read for a passing reason
  bool unreadable_ = false;     // the file can't be read whole: kept as .bak before a save
  AddressTable<RecentTimes> wrong_codes_{kTrackedAddresses};  // by network, the last minute's
  AddressTable<int64_t> locked_until_{kTrackedAddresses};
};

}  // namespace brindoma
