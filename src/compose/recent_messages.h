// The lines this user said with "Falar" or ended with "Nova linha", newest
// first and each once, kept in recentes.txt in the working directory so that
// they come back under "Recentes" after a restart.
//
// The file is UTF-8 text, one message a line, its pictures' paths relative
// to the working directory separated by tabs. A line that is damaged, or
// names anything but a picture of the symbol library, is left out and
// traced; the rest stands. Saving is atomic and never replaces a file
// changed since it was read (it is read again and the new line added to
// it) nor one that couldn't be read (that one is kept as recentes.txt.bak
// first).
//
//   RecentMessages recent(files, working_directory, {trace, tell_carer});
//   recent.set_capacity(20);
//   recent.Load();
//   recent.Remember({"Directorio Simbolos/Comida/pão.bmp"});
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brindoma {

class RecentMessages {
 public:
  using Message = std::vector<QString>;  // picture paths, relative
  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;  // a save that failed
  };

  static constexpr const char* kFileName = "recentes.txt";
  // Bounds on what is read and kept: the file stays well under a megabyte.
  static constexpr int kMaxPictures = 36;    // a message: two full compose areas
  static constexpr int kMaxPathChars = 255;
  static constexpr qint64 kMaxFileBytes = 1024 * 1024;
  static constexpr const char* kLibraryFolder = "Directorio Simbolos/";

  RecentMessages(platform::FileSystem& files, QString working_directory, Hooks hooks)
      : files_(files), directory_(std::move(working_directory)), hooks_(std::move(hooks)) {}

  // How many messages are kept; 0 keeps none and never touches the file.
  void set_capacity(int capacity);
  int capacity() const { return capacity_; }
  void Load();
  // `message` becomes the newest (moved up if it was there already) and the
  // file is saved. A message without pictures is not kept.
  void Remember(Message message);
  const std::vector<Message>& messages() const { return messages_; }

  // One line of the file as a message; nothing (and `why`) when it is
  // damaged or foreign.
  static std::optional<Message> ParseLine(const QByteArray& line, std::string* why);
  // A picture path as the file may hold it: relative, inside the library,
  // a picture's name, no way out of the working directory.
  static bool AcceptablePath(const QString& path);

 private:
  QString Path() const { return directory_ + kFileName; }
  void Save();
  // `message` becomes the newest, once.
  void PutFirst(Message message);

  platform::FileSystem& files_;
  QString directory_;
  Hooks hooks_;
  int capacity_ = 0;
  std::vector<Message> messages_;
  platform::FileStamp stamp_;  // the file as last read or written
  bool unreadable_ = false;    // it exists but could not be read
  bool busy_ = false;          // it could not be read for a passing reason
  std::vector<Message> unsaved_;  // said while it could not be read, oldest first
};

}  // namespace brindoma
