// The carer's preferences: brindoma.ini in the working directory, beside the
// list of people to call. Read once at start-up. Without the file every value
// is its default, and the program behaves as it always has.
//
// The file is INI text in UTF-8, as Qt's QSettings writes it, so that it can
// be written by hand or by a setup script:
//
//   [scan]
//   step_ms=2500          ; how long each item stays framed (300 to 10000)
//   [switch]
//   keys=Space,Return     ; keys that act as the switch
//
// A value out of range is clamped, and one that can't be read keeps its
// default; each is noted for the trace. The file is read line by line: a
// line that isn't UTF-8 is read as Windows-1252 (an older editor's), and a
// line with control characters is left out, the rest standing. A file that
// can't be read at all (too large, not a file, not readable) gives every
// default, and is kept as brindoma.ini.bak before a save replaces it.
// Saving keeps every line it doesn't know byte for byte, writes each known
// key once, and never replaces a file changed since it was read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/scan_frame.h"
#include "board/scan_mode.h"
#include "platform/file_system.h"
#include "platform/speech.h"

namespace brindoma {

enum class MouseSwitch { kRight, kLeft, kBoth };

struct PreferenceValues {
  // [scan]
  int step_ms = 1000;
  int first_step_ms = 1000;  // the first step after a choice
  ScanMethod method = ScanMethod::kLinear;  // the board: cell by cell, or rows then cells
  int rest_after = 0;        // whole passes with no press before the scan rests; 0: never
  AfterChoice after_choice = AfterChoice::kNextItem;
  HomeView home = HomeView::kList;
  // [switch]
  QStringList keys;          // Qt key names, e.g. "Space", "Return", "F7"
  MouseSwitch mouse = MouseSwitch::kRight;
  bool gamepad = false;
  int ignore_repeat_ms = 0;  // a press this soon after the last one is ignored
  int hold_ms = 0;           // a press counts once held this long
  // [safety]
  bool confirm_exit = false;
  // [view]
  FrameStyle frame = FrameStyle::kClassic;
  int cell = 64;             // the pictures' side on the board and in both areas: 64, 96 or 128
  bool show_partner = false; // during a call, who it is with beside the message areas
  bool large_labels = false; // the menu's words at 16 pixels, dark on light
  // [speech]
  bool speak_scan = false;     // the framed item's name, as the frame reaches it
  bool speak_chosen = false;   // the chosen picture's name
  bool ring = false;           // a ring while a call waits to be accepted
  bool arrival = false;        // a sound for each picture that arrives
  int speech_rate = 175;       // words a minute
  int speech_volume = 100;     // 0 to 100
  // [message]
  bool speak_cell = false;     // "Falar" on every board: the line said aloud
  int recent = 0;              // lines kept under "Recentes"; 0: none
  bool new_line_after_speak = false;  // the next picture after "Falar" starts a new line
  bool keep_conversation = false;     // the last call's lines kept, the partner's under "Conversa"
  // [predict]
  int suggestions = 0;         // cells of pictures likely next, first on every board; 0: none
  // [phone]
  bool phone_enabled = false;  // the page for phones on the home network
  int phone_port = 31280;
  QString phone_code;          // the household's own pairing code (six digits or more); empty: a new one each time

  bool operator==(const PreferenceValues&) const = default;
};

// Key names as brindoma.ini and the preferences dialog write them: separated
// by commas, and quoted (with quotes doubled) when a name holds a comma, a
// comment sign, a quote or outer spaces, so that every key Qt can name
// comes back as it went.
QStringList ParseNameList(const QString& text);
QString NameListText(const QStringList& names);

class Preferences {
 public:
  static constexpr const char* kFileName = "brindoma.ini";
  static constexpr int kMinStepMs = 300;
  static constexpr int kMaxStepMs = 10000;
  static constexpr int kMaxDelayMs = 10000;  // the repeat and hold times
  static constexpr int kMaxRestAfter = 100;  // passes
  static constexpr int kMaxRecent = 100;     // lines
  static constexpr int kMaxSuggestions = 4;  // one row of the board
  static constexpr int kMinPhonePort = 1024;
  static constexpr int kMaxPhonePort = 65535;

  // Reads the file; a missing file is no problem.
  void Load(platform::FileSystem& files, const QString& directory);
  // Writes `values` over the file atomically, keeping unknown lines.
  platform::WriteOutcome Save(platform::FileSystem& files, const QString& directory, const PreferenceValues& values);

  const PreferenceValues& values() const { return values_; }
  // What the file said that could not be taken as it was, one line each.
  const std::vector<std::string>& problems() const { return problems_; }
  // The file exists but could not be read at all.
  bool unreadable() const { return unreadable_; }
  // What the carer should know of how the file was read; empty when it
  // was read as written.
  QString Notice() const;

 private:
  void Parse(const QByteArray& bytes);
  // One line's text: UTF-8, or else Windows-1252 (then `legacy` is set).
  static QString DecodeLine(const QByteArray& raw, bool* legacy);
  // `raw`: the value as written, its comment taken off.
  void Take(const QString& section, const QString& key, const QString& raw, bool& first_step_given);
  int Number(const QString& where, const QString& value, int fallback, int low, int high);
  bool Flag(const QString& where, const QString& value, bool fallback);
  // One of a few named values, in any letter case.
  template <typename T>
  T OneOf(const QString& where, const QString& value, T fallback,
          std::initializer_list<std::pair<const char*, T>> names) {
    for (const auto& [name, named] : names) {
      if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return named;
    }
    Unknown(where, value);
    return fallback;
  }
  void Unknown(const QString& where, const QString& value);

  PreferenceValues values_;
  std::vector<QByteArray> lines_;  // the file as read, for saving
  std::vector<std::string> problems_;
  bool unreadable_ = false;
  int skipped_lines_ = 0;
  int legacy_lines_ = 0;
  platform::FileStamp stamp_;  // the file as it was read
};

}  // namespace brindoma
