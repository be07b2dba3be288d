// The last conversation: the lines both sides wrote during the last call,
// in the order they were ended, with the partner's name, kept in
// conversa.txt in the working directory so that the user can look back at
// what was said after the call, and after a restart.
//
// Each side's line being written is followed picture by picture (the same
// pictures the message areas show, 64 x 64) and becomes a line of the
// conversation when it ends: a new line, or the call's end. A new call's
// lines replace the last conversation only once the first of them ends, so
// a call where nothing was said keeps the one before.
//
// The file is UTF-8 text, owner-only: "com", a tab and the partner's name
// on the first line; then one line per message, "eu" or "outro" and, for
// each picture, a tab, its word (may be empty) and a tab, the picture as
// base64 PNG. It is bounded (kMaxLines, kMaxPictures, kMaxFileBytes); what
// is damaged is left out and traced, the rest stands. Saves are atomic; a
// save that fails tells the carer and is tried again with the next line.
//
//   ConversationLog log(files, working_directory, {trace, tell_carer});
//   log.Load();
//   log.Begin("Avó");
//   log.AddPicture(ConversationLog::Side::kPartner, picture, "água");
//   log.EndLine(ConversationLog::Side::kPartner);
//   log.EndCall();
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/write_outcome.h"

namespace brindoma {

class ConversationLog {
 public:
  enum class Side { kMine, kPartner };
  struct Line {
    Side side = Side::kMine;
    std::vector<QImage> pictures;  // 64 x 64 each
    QStringList words;             // one per picture; empty when not known
    QString Text() const;          // the known words, in order
  };
  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;  // a save that failed
  };

  static constexpr const char* kFileName = "conversa.txt";
  static constexpr int kMaxLines = 60;
  static constexpr int kMaxPictures = 36;  // a line: two full message areas
  static constexpr int kMaxWordChars = 64;
  static constexpr int kMaxNameChars = 64;
  static constexpr int kMaxPictureBytes = 48 * 1024;  // one PNG, before base64
  static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr int kPictureSide = 64;

  ConversationLog(platform::FileSystem& files, QString working_directory, Hooks hooks)
      : files_(files), directory_(std::move(working_directory)), hooks_(std::move(hooks)) {}

  void Load();
  // A call with `partner` began.
  void Begin(const QString& partner);
  // Follows a side's line being written.
  void AddPicture(Side side, const QImage& picture, const QString& word);
  void DeletePicture(Side side);
  // The side's line ends (it is kept when it has pictures).
  void EndLine(Side side);
  // The call ended: both lines being written end, the older first.
  void EndCall();
  // The carer's clear: the conversation and its file go.
  platform::WriteOutcome Clear();

  const QString& partner() const { return partner_; }
  const std::vector<Line>& lines() const { return lines_; }
  // The partner's lines, oldest first.
  std::vector<const Line*> PartnerLines() const;

  // One line of the file; nothing (and `why`) when it is damaged.
  static std::optional<Line> ParseLine(const QByteArray& line, std::string* why);
  static QByteArray LineText(const Line& line);

 private:
  QString Path() const { return directory_ + kFileName; }
  void Save();

  platform::FileSystem& files_;
  QString directory_;
  Hooks hooks_;
  QString partner_;
  std::vector<Line> lines_;
  // A new call's partner, until its first line ends.
  std::optional<QString> next_partner_;
  // Each side's line being written, and when it began (0: empty).
  Line writing_[2];
  long long started_[2] = {0, 0};
  long long sequence_ = 0;
  platform::FileStamp stamp_;
  bool unsaved_ = false;  // the last save failed: tried again with the next line
};

}  // namespace brindoma
