#include "compose/recent_messages.h"

#include <QStringDecoder>
#include <algorithm>

#include "library/symbol_library.h"

namespace brindoma {

void RecentMessages::set_capacity(int capacity) {
  capacity_ = std::max(0, capacity);
  if (static_cast<int>(messages_.size()) > capacity_) messages_.resize(capacity_);
}

bool RecentMessages::AcceptablePath(const QString& path) {
  if (path.isEmpty() || path.size() > kMaxPathChars) return false;
  if (!path.startsWith(QLatin1String(kLibraryFolder))) return false;
  for (const QChar c : path) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'\\') return false;
  }
  const QStringList parts = path.split(u'/');
  for (const QString& part : parts) {
    if (part.isEmpty() || part == u"." || part == u"..") return false;
  }
  return parts.size() >= 3 && SymbolLibrary::IsPictureName(parts.back());
}

std::optional<RecentMessages::Message> RecentMessages::ParseLine(const QByteArray& line, std::string* why) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(line);
  if (utf8.hasError()) {
    *why = "não é UTF-8";
    return std::nullopt;
  }
  Message message;
  for (const QString& path : text.split(u'\t')) {
    if (!AcceptablePath(path)) {
      *why = "não é uma imagem da biblioteca";
      return std::nullopt;
    }
    message.push_back(path);
  }
  if (message.size() > static_cast<size_t>(kMaxPictures)) {
    *why = "imagens a mais";
    return std::nullopt;
  }
  return message;
}

void RecentMessages::Load() {
  if (capacity_ == 0) {
    messages_.clear();
    return;
  }
  platform::FileSystem::ReadProblem problem{};
  const auto bytes = files_.ReadFile(Path(), kMaxFileBytes, &problem);
  if (problem == platform::FileSystem::ReadProblem::kBusy) {
    // A passing shortage (too many open files): what is known stays, and
    // the file is read again before it is next written.
    if (!busy_) hooks_.trace("recentes: o ficheiro não se leu agora; lido de novo mais tarde");
    busy_ = true;
    return;
  }
  busy_ = false;
  messages_.clear();
  unreadable_ = false;
  if (problem == platform::FileSystem::ReadProblem::kMissing) {
    stamp_ = platform::FileStamp{};
    return;
  }
  stamp_ = files_.Stamp(Path(), bytes ? &*bytes : nullptr);
  if (!bytes) {
    unreadable_ = true;
    hooks_.trace("recentes: o ficheiro não se pode ler");
    return;
  }
  int number = 0;
  for (const QByteArray& line : bytes->split('\n')) {
    ++number;
    if (line.isEmpty()) continue;
    std::string why;
    const auto message = ParseLine(line, &why);
    if (!message) {
      hooks_.trace("recentes: linha " + std::to_string(number) + " ignorada: " + why);
      continue;
    }
    if (static_cast<int>(messages_.size()) == capacity_) break;
    if (std::find(messages_.begin(), messages_.end(), *message) == messages_.end()) messages_.push_back(*message);
  }
}

void RecentMessages::PutFirst(Message message) {
  messages_.erase(std::remove(messages_.begin(), messages_.end(), message), messages_.end());
  messages_.insert(messages_.begin(), std::move(message));
  if (static_cast<int>(messages_.size()) > capacity_) messages_.resize(capacity_);
}

void RecentMessages::Remember(Message message) {
  if (capacity_ == 0 || message.empty()) return;
  message.erase(std::remove_if(message.begin(), message.end(), [](const QString& p) { return !AcceptablePath(p); }),
                message.end());
  if (message.empty()) return;
  if (message.size() > static_cast<size_t>(kMaxPictures)) message.resize(kMaxPictures);
  // Another copy of the program sharing this folder may have said something
  // meanwhile: its list is taken first, and this line goes on top of it.
  // A file that could not be read a moment ago is read now.
  if (busy_ || (!unreadable_ && files_.Stamp(Path()) != stamp_)) {
    Load();
    if (!busy_) {
      for (const Message& said : unsaved_) PutFirst(said);  // oldest first: the newest ends on top
      unsaved_.clear();
    }
  }
  PutFirst(message);
  if (busy_) {
    // Kept here, and written with the next line once the file can be read.
    unsaved_.push_back(std::move(message));
    if (static_cast<int>(unsaved_.size()) > capacity_) unsaved_.erase(unsaved_.begin());
    hooks_.trace("recentes: não guardado agora (o ficheiro não se pode ler neste momento)");
    return;
  }
  Save();
}

void RecentMessages::Save() {
  QByteArray text;
  for (const Message& message : messages_) {
    QStringList paths(message.begin(), message.end());
    text += paths.join(u'\t').toUtf8() + '\n';
  }
  const QString path = Path();
  platform::WriteOutcome outcome;
  // Whatever it holds is kept beside the new one before it is replaced.
  if (unreadable_ && stamp_.exists) outcome = files_.KeepBackup(path);
  // The user's own words: for the user alone, like the history.
  if (outcome.ok()) outcome = files_.WriteFileAtomic(path, text, &stamp_, platform::FileSystem::FileAccess::kOwnerOnly);
  if (!outcome.ok()) {
    hooks_.trace("recentes: não guardado (" + std::to_string(outcome.error_number) + ")");
    if (hooks_.tell_carer) hooks_.tell_carer(outcome.Describe(QStringLiteral("as mensagens recentes não foram guardadas")));
    return;
  }
  unreadable_ = false;
  stamp_ = files_.Stamp(path, &text);
}

}  // namespace brindoma
