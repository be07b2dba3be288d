/*
 * Keeps the user's said lines both in memory and in a file. Load replaces the lines with the
 * file's content. Add filters a line, appends it and saves, or queues it in unsaved_ while the
 * file can't be read. Save writes every line and takes a new stamp. stamp_, unreadable_ and busy_
 * carry over, from call to call, what the file was at the last read or write.
 */
#include "predict/line_history.h"

#include <QStringList>
#include <algorithm>

#include "compose/recent_messages.h"

namespace brindoma {

void LineHistory::Load() {
  if (!enabled_) return;
  platform::FileSystem::ReadProblem problem{};
  const auto bytes = files_.ReadFile(Path(), kMaxFileBytes, &problem);
  // A busy file leaves lines_ and stamp_ as they were. It is traced only once in each busy spell,
  // because busy_ is already set on the repeats.
  if (problem == platform::FileSystem::ReadProblem::kBusy) {
    if (!busy_) hooks_.trace("historico: o ficheiro não se leu agora; lido de novo mais tarde");
    busy_ = true;
    return;
  }
  busy_ = false;
  lines_.clear();
  unreadable_ = false;
  if (problem == platform::FileSystem::ReadProblem::kMissing) {
    stamp_ = platform::FileStamp{};
    return;
  }
  // The stamp is taken along with the bytes just read, or with none when they couldn't be read, so
  // later saves can tell whether the file changed since.
  stamp_ = files_.Stamp(Path(), bytes ? &*bytes : nullptr);
  if (!bytes) {
    unreadable_ = true;
    hooks_.trace("historico: o ficheiro não se pode ler");
    return;
  }
  int number = 0, skipped = 0;
  for (const QByteArray& text : bytes->split('\n')) {
    // Counted before the empty check, so a traced number is the file's own line number. The empty
    // piece after the final newline is skipped.
    ++number;
    if (text.isEmpty()) continue;
    std::string why;
    auto line = RecentMessages::ParseLine(text, &why);
    if (!line) {
      // One trace line for the first few: a badly damaged file must not
      // flood the trace.
      if (++skipped <= 5) hooks_.trace("historico: linha " + std::to_string(number) + " ignorada: " + why);
      continue;
    }
    lines_.push_back(std::move(*line));
    if (static_cast<int>(lines_.size()) > kMaxLines) lines_.pop_front();
  }
  if (skipped > 5) hooks_.trace("historico: " + std::to_string(skipped) + " linhas ignoradas");
}

void LineHistory::Add(Line line) {
  if (!enabled_) return;
  line.erase(std::remove_if(line.begin(), line.end(), [](const QString& p) { return !RecentMessages::AcceptablePath(p); }),
             line.end());
  if (line.empty()) return;
  if (line.size() > static_cast<size_t>(RecentMessages::kMaxPictures)) line.resize(RecentMessages::kMaxPictures);
  // Another copy of the program in this folder may have added lines.
  if (busy_ || (!unreadable_ && files_.Stamp(Path()) != stamp_)) {
    Load();
    if (!busy_) {
      for (Line& said : unsaved_) lines_.push_back(std::move(said));
      unsaved_.clear();
    }
  }
  lines_.push_back(line);
  if (static_cast<int>(lines_.size()) > kMaxLines) lines_.pop_front();
  if (busy_) {
    unsaved_.push_back(std::move(line));
    // The queue is capped like the history, with the oldest line dropped first.
    if (static_cast<int>(unsaved_.size()) > kMaxLines) unsaved_.erase(unsaved_.begin());
    hooks_.trace("historico: não guardado agora (o ficheiro não se pode ler neste momento)");
    return;
  }
  Save();
}

platform::WriteOutcome LineHistory::Clear() {
  lines_.clear();
  unsaved_.clear();
  const bool exists = files_.Exists(Path());
  if (!exists) return {};
  // Emptied, not kept aside: the carer asked for it to be gone.
  unreadable_ = false;
  return files_.WriteFileAtomic(Path(), {}, nullptr, platform::FileSystem::FileAccess::kOwnerOnly);
}

platform::WriteOutcome LineHistory::Save() {
  QByteArray text;
  for (const Line& line : lines_) {
    text += QStringList(line.begin(), line.end()).join(u'\t').toUtf8();
    text += '\n';
  }
  const QString path = Path();
  platform::WriteOutcome outcome;
  // A file that existed but couldn't be read is backed up first. If the backup fails, nothing is
  // written.
  if (unreadable_ && stamp_.exists) outcome = files_.KeepBackup(path);
  if (outcome.ok()) outcome = files_.WriteFileAtomic(path, text, &stamp_, platform::FileSystem::FileAccess::kOwnerOnly);
  if (!outcome.ok()) {
    hooks_.trace("historico: não guardado (" + std::to_string(outcome.error_number) + ")");
    if (hooks_.tell_carer) hooks_.tell_carer(outcome.Describe(QStringLiteral("o histórico das sugestões não foi guardado")));
    return outcome;
  }
  unreadable_ = false;
  // The new stamp describes what was just written, so the next Add sees a change only when someone
  // else has written the file.
  stamp_ = files_.Stamp(path, &text);
  return outcome;
}

}  // namespace brindoma
