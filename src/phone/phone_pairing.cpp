#include "phone/phone_pairing.h"

#include <QCryptographicHash>
#include <QStringDecoder>

namespace brindoma {

QByteArray PhonePairing::Digest(const QByteArray& token) {
  return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

QString PhonePairing::CleanName(const QString& name, int number) {
  QString clean;
  for (const QChar c : name.trimmed()) {
    if (c.isPrint() && c != u'\t') clean += c;
  }
  clean.truncate(kMaxNameChars);
  return clean.isEmpty() ? QStringLiteral("Telemóvel %1").arg(number) : clean;
}

void PhonePairing::Load() {
  phones_.clear();
  const QString path = directory_ + kFileName;
  const auto bytes = platform_.Files().ReadFile(path, 64 * 1024);
  stamp_ = platform_.Files().Stamp(path, bytes ? &*bytes : nullptr);
  if (!bytes) return;
  for (const QByteArray& line : bytes->split('\n')) {
    const qsizetype tab = line.indexOf('\t');
    if (tab != 64 || static_cast<int>(phones_.size()) == kMaxPhones) continue;
    const QByteArray digest = line.left(tab);
    if (QByteArray::fromHex(digest).toHex() != digest) continue;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(line.mid(tab + 1));
    if (utf8.hasError()) continue;
    phones_.push_back({CleanName(name, static_cast<int>(phones_.size()) + 1), digest});
  }
}

bool PhonePairing::Save() {
  QByteArray text;
  for (const Phone& phone : phones_) text += phone.token_digest + '\t' + phone.name.toUtf8() + '\n';
  const QString path = directory_ + kFileName;
  // Written to a new file (only the user may read it) and renamed over the old.
  const platform::WriteOutcome outcome =
      platform_.Files().WriteFileAtomic(path, text, &stamp_, platform::FileSystem::FileAccess::kOwnerOnly);
  if (!outcome.ok()) {
    hooks_.trace("telemóveis: não guardado (" + std::to_string(outcome.error_number) + ")");
    if (hooks_.tell_carer) hooks_.tell_carer(outcome.Describe(QStringLiteral("os telemóveis não foram guardados")));
    return false;
  }
  stamp_ = platform_.Files().Stamp(path, &text);
  return true;
}

QString PhonePairing::ShowCode() {
  if (!fixed_code_.isEmpty()) return fixed_code_;
  const int64_t now = platform_.NowMs();
  if (code_.isEmpty() || now >= code_until_ms_) {
    const QByteArray random = platform_.RandomBytes(4);
    quint32 n = 0;
    for (const char byte : random) n = (n << 8) | static_cast<quint8>(byte);
    code_ = QStringLiteral("%1").arg(n % 1000000, 6, 10, QChar('0'));
    code_until_ms_ = now + kCodeLifetimeMs;
    hooks_.trace("telemóveis: novo código de emparelhamento");
  }
  return code_;
}

bool PhonePairing::LockedOut(const QString& peer) const {
  auto it = locked_until_.find(peer);
  return it != locked_until_.end() && platform_.NowMs() < it->second;
}

PhonePairing::Paired PhonePairing::Pair(const QString& peer, const QString& code, const QString& name) {
  const int64_t now = platform_.NowMs();
  if (LockedOut(peer)) return {Outcome::kLockedOut, {}};
  const bool valid = !fixed_code_.isEmpty() ? code == fixed_code_ : (!code_.isEmpty() && now < code_until_ms_ && code == code_);
  if (!valid) {
    std::deque<int64_t>& wrong = wrong_codes_[peer];
    wrong.push_back(now);
    while (!wrong.empty() && now - wrong.front() >= kWrongCodeWindowMs) wrong.pop_front();
    if (static_cast<int>(wrong.size()) >= kWrongCodesAllowed) {
      locked_until_[peer] = now + kLockOutMs;
      wrong.clear();
      hooks_.trace("telemóveis: " + peer.toStdString() + " bloqueado 5 minutos (códigos errados)");
      return {Outcome::kLockedOut, {}};
    }
    return {fixed_code_.isEmpty() && (code_.isEmpty() || now >= code_until_ms_) ? Outcome::kNoCode : Outcome::kWrongCode, {}};
  }
  if (static_cast<int>(phones_.size()) >= kMaxPhones) return {Outcome::kFull, {}};
  wrong_codes_.erase(peer);
  const QByteArray token = platform_.RandomBytes(kTokenBytes).toHex();
  phones_.push_back({CleanName(name, static_cast<int>(phones_.size()) + 1), Digest(token)});
  if (!Save()) {
    phones_.pop_back();
    return {Outcome::kNotSaved, {}};
  }
  hooks_.trace("telemóveis: emparelhado \"" + phones_.back().name.toStdString() + "\"");
  return {Outcome::kPaired, token};
}

std::optional<int> PhonePairing::Check(const QByteArray& token) const {
  if (token.size() != 2 * kTokenBytes) return std::nullopt;
  const QByteArray digest = Digest(token);
  for (size_t i = 0; i < phones_.size(); ++i) {
    if (phones_[i].token_digest == digest) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool PhonePairing::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(phones_.size())) return false;
  const Phone removed = phones_[index];
  // Out at once, whether or not the file can be written (the carer is told).
  phones_.erase(phones_.begin() + index);
  hooks_.trace("telemóveis: removido \"" + removed.name.toStdString() + "\"");
  return Save();
}

}  // namespace brindoma
