/*
 * Keeps the list of paired phones and the pairing code with its limits, and writes the list back
 * to disk. Load fills phones_ from lines of a 64-character hex digest, a tab and a name. Pair
 * checks typed digits against the open code and counts wrong codes both in total and per network.
 * On success it adds a phone with a fresh token and saves; Check maps a token back to its phone's
 * id. Pair can succeed only after OpenWindow, since code_state is kClosed until then. A read that
 * failed for a passing reason is retried by EnsureLoaded at the next use, and Save refuses to
 * write meanwhile.
 */
#include "phone/phone_pairing.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include "platform/local_network.h"

namespace brindoma {

// The hex digest is 64 characters, the length Load requires before the tab.
QByteArray PhonePairing::Digest(const QByteArray& token) {
  return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QString PhonePairing::CleanName(const QString& name, int number) {
  QString clean;
  // Dropping tabs and unprintable characters keeps a name from breaking the file's tab-and-newline
  // lines.
  for (const QChar c : name.trimmed()) {
    if (c.isPrint() && c != u'\t') clean += c;
  }
  // Cut to 40 UTF-16 units after cleaning; an empty result becomes a numbered default such as
  // "Telemóvel 3".
  clean.truncate(kMaxNameChars);
  return clean.isEmpty() ? QStringLiteral("Telemóvel %1").arg(number) : clean;
}

QString PhonePairing::TypedDigits(const QString& typed) {
  QString digits;
  for (const QChar c : typed) {
    // The code is shown in groups ("482 913"); a phone's keyboard may add
    // a dash or a no-break space.
    if (c == u' ' || c == u'-' || c == QChar(0xa0)) continue;
    // Any other character, or a 13th digit, rejects the whole input: "482-913" gives "482913",
    // while "48a913" gives empty.
    if (c < u'0' || c > u'9' || digits.size() == 12) return {};
    digits += c;
  }
  return digits;
}

void PhonePairing::Load() {
  // The list is rebuilt from scratch, while next_id_ keeps counting, so a reloaded phone gets a
  // new id.
  phones_.clear();
  reload_needed_ = unreadable_ = false;
  const QString path = directory_ + kFileName;
  platform::FileSystem::ReadProblem problem{};
  const auto bytes = platform_.Files().ReadFile(path, kMaxFileBytes, &problem);
  if (!bytes) {
    // stamp_ is taken for a failed read too, and Save passes it to the atomic write.
    stamp_ = platform_.Files().Stamp(path);
    if (problem == platform::FileSystem::ReadProblem::kBusy) {
      // Read again when it is next needed; nothing is written meanwhile.
      reload_needed_ = true;
      hooks_.trace("telemóveis: o ficheiro não se leu agora; lido de novo mais tarde");
    } else if (problem != platform::FileSystem::ReadProblem::kMissing) {
      unreadable_ = true;
      hooks_.trace("telemóveis: o ficheiro não se pode ler");
      if (hooks_.tell_carer) {
        hooks_.tell_carer(QStringLiteral("telemóveis: %1 não se pode ler; será guardado como %1.bak").arg(kFileName));
      }
    }
    return;
  }
  stamp_ = platform_.Files().Stamp(path, &*bytes);
  for (const QByteArray& line : bytes->split('\n')) {
    const qsizetype tab = line.indexOf('\t');
    // Lines with the tab anywhere but at 64 are skipped, as are all lines after the 32nd phone.
    if (tab != 64 || static_cast<int>(phones_.size()) == kMaxPhones) continue;
    const QByteArray digest = line.left(tab);
    // The hex round trip rejects non-hex and upper-case digits, since toHex writes lower case.
    if (QByteArray::fromHex(digest).toHex() != digest) continue;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(line.mid(tab + 1));
    // A name with invalid UTF-8 drops its whole line.
    if (utf8.hasError()) continue;
    phones_.push_back({next_id_++, CleanName(name, static_cast<int>(phones_.size()) + 1), digest, false});
  }
}

void PhonePairing::EnsureLoaded() {
  if (reload_needed_) Load();
}

bool PhonePairing::Save() {
  QByteArray text;
  for (const Phone& phone : phones_) {
    // Phones marked for removal are left out of the text but stay in phones_ until the write
    // succeeds.
    if (!phone.removal_unsaved) text += phone.token_digest + '\t' + phone.name.toUtf8() + '\n';
  }
  const QString path = directory_ + kFileName;
  platform::WriteOutcome outcome;
  // While a reload is pending, the file is never overwritten; the failure carries EMFILE as its
  // error number.
  if (reload_needed_) outcome = {platform::WriteOutcome::Problem::kFailed, EMFILE};
  // A file that could not be read whole is kept beside the new one.
  if (outcome.ok() && unreadable_ && stamp_.exists) outcome = platform_.Files().KeepBackup(path);
  // Written to a new file (only the user may read it) and renamed over the old.
  if (outcome.ok()) {
    outcome = platform_.Files().WriteFileAtomic(path, text, &stamp_, platform::FileSystem::FileAccess::kOwnerOnly);
  }
  if (!outcome.ok()) {
    hooks_.trace("telemóveis: não guardado (" + std::to_string(outcome.error_number) + ")");
    if (hooks_.tell_carer) hooks_.tell_carer(outcome.Describe(QStringLiteral("os telemóveis não foram guardados")));
    return false;
  }
  unreadable_ = false;
  stamp_ = platform_.Files().Stamp(path, &text);
  // The file now matches the list, so the marked removals leave memory too.
  phones_.erase(std::remove_if(phones_.begin(), phones_.end(), [](const Phone& p) { return p.removal_unsaved; }),
                phones_.end());
  return true;
}

void PhonePairing::NewCode() {
  const QByteArray random = platform_.RandomBytes(4);
  quint32 n = 0;
  for (const char byte : random) n = (n << 8) | static_cast<quint8>(byte);
  // Four random bytes, read big-endian, are reduced modulo 1,000,000 and zero-padded: 42 gives
  // "000042".
  code_ = QStringLiteral("%1").arg(n % 1000000, 6, 10, QChar('0'));
}

void PhonePairing::OpenWindow() {
  EnsureLoaded();
  window_open_ = true;
  code_used_ = false;
  wrong_in_total_ = 0;
  // The ten minutes count from opening, for a fixed code as well.
  code_until_ms_ = platform_.NowMs() + kCodeLifetimeMs;
  if (!fixed_code_.isEmpty()) code_ = fixed_code_;
  else NewCode();
  hooks_.trace("telemóveis: código de emparelhamento aberto");
}

void PhonePairing::CloseWindow() {
  window_open_ = false;
  code_.clear();
}

PhonePairing::CodeState PhonePairing::code_state() const {
  if (!window_open_) return CodeState::kClosed;
  // Order matters: a void code reports kVoid even when it was also used or has expired.
  if (wrong_in_total_ >= kWrongCodesInTotal) return CodeState::kVoid;
  if (code_used_) return CodeState::kUsed;
  if (platform_.NowMs() >= code_until_ms_) return CodeState::kExpired;
  return CodeState::kOpen;
}

bool PhonePairing::LockedOut(const QString& peer) const {
  // Lockouts are kept per network, so every address in one network shares one lockout.
  const int64_t* until = locked_until_.Find(NetworkOf(peer));
  return until && platform_.NowMs() < *until;
}

PhonePairing::Paired PhonePairing::Pair(const QString& peer, const QString& typed, const QString& name,
                                        bool paired_already) {
  EnsureLoaded();
  const int64_t now = platform_.NowMs();
  const QString network = NetworkOf(peer);
  // A phone with a valid token skips the lockout check; anyone else locked out is refused before
  // the code is looked at.
  if (!paired_already && LockedOut(peer)) return {Outcome::kLockedOut, {}, 0};
  const QString digits = TypedDigits(typed);
  // Not a code at all (letters, nothing): refused, and no try spent.
  if (digits.isEmpty()) return {Outcome::kMalformed, {}, 0};
  // No open code: refused without counting a wrong try.
  if (code_state() != CodeState::kOpen) return {Outcome::kNoCode, {}, 0};
  if (digits != code_) {
    // Every wrong code counts, paired phones' included; the tenth makes code_state kVoid, and the
    // carer is told only at exactly ten.
    ++wrong_in_total_;
    if (wrong_in_total_ == kWrongCodesInTotal) {
      hooks_.trace("telemóveis: códigos errados demais; o código deixou de valer");
      if (hooks_.tell_carer) {
        hooks_.tell_carer(QStringLiteral("telemóvel: códigos errados demais; abra Telemóvel de novo para um código novo"));
      }
    }
    // A paired phone's wrong code counts in the total but never toward its network's lockout.
    if (paired_already) return {Outcome::kWrongCode, {}, 0};
    RecentTimes& wrong =
        wrong_codes_.At(network, [now](const RecentTimes& t) { return t.QuietFor(now, kWrongCodeWindowMs); });
    wrong.Add(now);
    // Example: the fifth wrong code within 60 s from one network locks it until now plus five
    // minutes and clears its count, so it starts fresh afterwards.
    if (wrong.CountWithin(now, kWrongCodeWindowMs) >= kWrongCodesPerAddress) {
      locked_until_.At(network, [now](const int64_t& until) { return now >= until; }) = now + kLockOutMs;
      wrong_codes_.Erase(network);
      hooks_.trace("telemóveis: " + network.toStdString() + " bloqueado 5 minutos (códigos errados)");
      return {Outcome::kLockedOut, {}, 0};
    }
    return {Outcome::kWrongCode, {}, 0};
  }
  int listed = 0;
  // Phones awaiting an unsaved removal don't count toward the 32.
  for (const Phone& phone : phones_) listed += !phone.removal_unsaved;
  if (listed >= kMaxPhones) return {Outcome::kFull, {}, 0};
  // A right code clears the network's wrong tries.
  wrong_codes_.Erase(network);
  // The phone gets 32 random bytes as 64 hex characters; only their digest is stored.
  const QByteArray token = platform_.RandomBytes(kTokenBytes).toHex();
  phones_.push_back({next_id_++, CleanName(name, listed + 1), Digest(token), false});
  if (!Save()) {
    // If the save fails, the new phone is taken back and the code is left as it was, still open.
    phones_.pop_back();
    return {Outcome::kNotSaved, {}, 0};
  }
  // One phone a code: the next one needs the carer again.
  if (fixed_code_.isEmpty()) {
    // A new code with its own ten minutes replaces the one just used; a fixed code is instead
    // marked used until the window reopens.
    NewCode();
    code_until_ms_ = now + kCodeLifetimeMs;
  } else {
    code_used_ = true;
  }
  hooks_.trace("telemóveis: emparelhado \"" + phones_.back().name.toStdString() + "\"");
  return {Outcome::kPaired, token, phones_.back().id};
}

std::optional<int> PhonePairing::Check(const QByteArray& token) {
  EnsureLoaded();
  // A token of any length but 64 characters is rejected without hashing.
  if (token.size() != 2 * kTokenBytes) return std::nullopt;
  const QByteArray digest = Digest(token);
  for (const Phone& phone : phones_) {
    // Marked phones are refused at once, even before the file drops them.
    if (!phone.removal_unsaved && phone.token_digest == digest) return phone.id;
  }
  return std::nullopt;
}

const PhonePairing::Phone* PhonePairing::Find(int id) const {
  for (const Phone& phone : phones_) {
    if (phone.id == id) return &phone;
  }
  return nullptr;
}

bool PhonePairing::Remove(int id) {
  auto it = std::find_if(phones_.begin(), phones_.end(), [id](const Phone& p) { return p.id == id; });
  if (it == phones_.end()) return false;
  // Out at once, whether or not the file can be written (the carer is told).
  it->removal_unsaved = true;
  hooks_.trace("telemóveis: removido \"" + it->name.toStdString() + "\"");
  // If Save fails, the mark stays, and the next successful save drops the phone.
  return Save();
}

}  // namespace brindoma
