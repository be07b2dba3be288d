// Which phones may use the page. The carer shows a six-digit code (valid ten
// minutes, or the household's own fixed code from brindoma.ini); a phone that
// sends it gets a token of its own, 256 random bits, and from then on
// shows it with every request. Only each token's SHA-256 is kept, in
// telemoveis.txt in the working directory (a file only the user can read),
// with the phone's name, so the file gives nobody a way in. Five wrong codes
// in a minute from one address lock that address out for five minutes.
//
//   PhonePairing pairing(platform, directory, {trace, tell_carer});
//   pairing.Load();
//   const QString code = pairing.ShowCode();          // for the carer's screen
//   auto paired = pairing.Pair("192.168.1.20", code, "Mãe");
//   pairing.Check(paired.token);                       // the phone's index
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace brindoma {

class PhonePairing {
 public:
  static constexpr const char* kFileName = "telemoveis.txt";
  static constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
  static constexpr int kWrongCodesAllowed = 5;
  static constexpr int64_t kWrongCodeWindowMs = 60 * 1000;
  static constexpr int64_t kLockOutMs = 5 * 60 * 1000;
  static constexpr int kMaxPhones = 32;
  static constexpr int kTokenBytes = 32;
  static constexpr int kMaxNameChars = 40;

  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;
  };
  struct Phone {
    QString name;
    QByteArray token_digest;  // hex SHA-256 of its token
  };
  enum class Outcome { kPaired, kWrongCode, kNoCode, kLockedOut, kFull, kNotSaved };
  struct Paired {
    Outcome outcome;
    QByteArray token;  // with kPaired: the phone keeps it, nobody else sees it
  };

  PhonePairing(platform::Platform& platform, QString directory, Hooks hooks)
      : platform_(platform), directory_(std::move(directory)), hooks_(std::move(hooks)) {}

  // The household's own code (six digits or more); empty: a new one each time.
  void set_fixed_code(const QString& code) { fixed_code_ = code; }
  void Load();
  // The code to show the carer now: the fixed one, or a new six-digit code
  // valid for ten minutes (the one shown before stays valid if it still is).
  QString ShowCode();
  int64_t code_valid_until_ms() const { return code_until_ms_; }
  Paired Pair(const QString& peer, const QString& code, const QString& name);
  // The phone a token belongs to, by its index in phones().
  std::optional<int> Check(const QByteArray& token) const;
  const std::vector<Phone>& phones() const { return phones_; }
  // The phone is forgotten at once; false when the file could not be saved.
  bool Remove(int index);
  bool LockedOut(const QString& peer) const;

 private:
  static QByteArray Digest(const QByteArray& token);
  static QString CleanName(const QString& name, int number);
  bool Save();

  platform::Platform& platform_;
  QString directory_;
  Hooks hooks_;
  QString fixed_code_;
  QString code_;
  int64_t code_until_ms_ = 0;
  std::vector<Phone> phones_;
  platform::FileStamp stamp_;
  std::map<QString, std::deque<int64_t>> wrong_codes_;  // by address, the last minute's
  std::map<QString, int64_t> locked_until_;
};

}  // namespace brindoma
