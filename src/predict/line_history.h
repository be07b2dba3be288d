// Every line this user said (with "Falar", ended with "Nova linha", or sent
// in a call), oldest first, kept in historico.txt in the working directory
// so that the suggestions learnt from it survive a restart. Nothing of it is
// ever sent anywhere.
//
// The file is UTF-8 text, one line a line, its pictures' paths relative to
// the working directory separated by tabs, as in recentes.txt. Only its
// owner may read it. A damaged line is left out and traced; the rest
// stands. It holds the last kMaxLines lines. Saving is atomic and never
// replaces a file changed since it was read (it is read again and the new
// line added to it) nor one that couldn't be read (kept as .bak first).
//
//   LineHistory history(files, working_directory, {trace, tell_carer});
//   history.Load();
//   history.Add({"Directorio Simbolos/Comida/pão.bmp"});
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brindoma {

class LineHistory {
 public:
  using Line = std::vector<QString>;  // picture paths, relative
  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;  // a save that failed
  };
  static constexpr const char* kFileName = "historico.txt";
  static constexpr int kMaxLines = 10'000;
  static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

  LineHistory(platform::FileSystem& files, QString working_directory, Hooks hooks)
      : files_(files), directory_(std::move(working_directory)), hooks_(std::move(hooks)) {}

  // Whether lines are kept at all: off, the file is never touched.
  void set_enabled(bool enabled) { enabled_ = enabled; }
  void Load();
  // Adds a line and saves; a line without pictures is not kept.
  void Add(Line line);
  // The carer's clear: the file is emptied (nothing kept beside it).
  platform::WriteOutcome Clear();
  const std::deque<Line>& lines() const { return lines_; }

 private:
  QString Path() const { return directory_ + kFileName; }
  platform::WriteOutcome Save();

  platform::FileSystem& files_;
  QString directory_;
  Hooks hooks_;
  bool enabled_ = false;
  std::deque<Line> lines_;
  platform::FileStamp stamp_;
  bool unreadable_ = false;
  bool busy_ = false;
  std::vector<Line> unsaved_;  // said while the file couldn't be read
};

}  // namespace brindoma
