/*
 * Reads and writes the preferences INI file. Load resets the object and reads the file, and Parse
 * keeps each raw line in lines_, tracks the section and hands each key to Take, which fills
 * PreferenceValues through Number, Flag and OneOf, noting every clamped or rejected value in
 * problems_. Save rebuilds the text from lines_ and a table of known keys. It replaces each known
 * key in place once, adds a section's missing keys at that section's end and appends absent
 * sections, copying other lines as read. Save works from what the last Load or successful Save
 * left, so Load comes first.
 */
#include "preferences/preferences.h"

#include <QStringDecoder>
#include <set>
#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/windows1252.h"

namespace brindoma {

namespace {

// No separator is added, so the directory must already end in one for the path to fall inside it.
QString Path(const QString& directory) { return directory + Preferences::kFileName; }

// A value with its comment (from ';' or '#' outside quotes) taken off.
QString Uncommented(QString value) {
  // Quote state flips at each '"', so a ';' or '#' between quotes stays: `"a;b" ; note` keeps
  // `"a;b"`, and `2500 ; ms` gives `2500`.
  bool quoted = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'"') quoted = !quoted;
    if (!quoted && (value[i] == u';' || value[i] == u'#')) {
      value.truncate(i);
      break;
    }
  }
  return value.trimmed();
}

// The same without the quotes around it.
QString Unquoted(const QString& value) {
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) return value.mid(1, value.size() - 2);
  return value;
}


QString MouseName(MouseSwitch mouse) {
  switch (mouse) {
    case MouseSwitch::kLeft: return QStringLiteral("left");
    case MouseSwitch::kBoth: return QStringLiteral("both");
    default: return QStringLiteral("right");
  }
}

QString FrameName(FrameStyle frame) { return frame == FrameStyle::kHigh ? QStringLiteral("high") : QStringLiteral("classic"); }

QString FlagName(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// A list of names separated by commas; a name holding a comma, a comment
// sign, a quote or outer spaces is quoted, with its quotes doubled.
QStringList ParseNameList(const QString& raw) {
  QStringList names;
  QString name;
  // `quoted` holds inside quotes; `was_quoted` lasts from a name's opening quote to its comma, so
  // the name keeps its spaces and text after the closing quote is dropped.
  bool quoted = false, was_quoted = false;
  auto finish = [&] {
    // Unquoted names are trimmed; a name that ends up empty, as between two commas in a row or in
    // `""`, adds nothing.
    const QString taken = was_quoted ? name : name.trimmed();
    if (!taken.isEmpty()) names << taken;
    name.clear();
    was_quoted = false;
  };
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote and the index skips its second half; a
      // single quote closes the name.
      if (c != u'"') name += c;
      else if (i + 1 < raw.size() && raw[i + 1] == u'"') name += raw[++i];
      else quoted = false;
    } else if (c == u'"') {
      quoted = was_quoted = true;
      name.clear();
    } else if (c == u',') {
      finish();
    } else if (!was_quoted) {
      name += c;
    }
  }
  // The last name has no comma after it, and an unclosed quote runs to the end. Example: `Space,
  // "a,b" ,F7` gives Space, a,b and F7.
  finish();
  return names;
}

QString NameListText(const QStringList& names) {
  QStringList written;
  for (const QString& name : names) {
    // A name goes bare only if ParseNameList reads it back unchanged: no outer spaces to trim and
    // none of the characters that split, comment or quote.
    const bool plain = name == name.trimmed() && !name.contains(u',') && !name.contains(u';') &&
                       !name.contains(u'#') && !name.contains(u'"');
    // Inner quotes are doubled inside the wrapping pair, so a name that is one quote is written as
    // four quotes, which ParseNameList reads back as one.
    written << (plain ? name : u'"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"');
  }
  return written.join(u',');
}

void Preferences::Load(platform::FileSystem& files, const QString& directory) {
  values_ = PreferenceValues{};
  lines_.clear();
  problems_.clear();
  unreadable_ = false;
  skipped_lines_ = 0;
  legacy_lines_ = 0;
  if (!files.Exists(Path(directory))) {
    stamp_ = platform::FileStamp{};
    return;
  }
  const auto bytes = files.ReadFile(Path(directory), platform::FileSystem::kMaxReadBytes);
  // The stamp is taken even when reading failed, with no content, so Save can tell the file
  // existed and back it up.
  stamp_ = files.Stamp(Path(directory), bytes ? &*bytes : nullptr);
  if (!bytes) {
    unreadable_ = true;
    problems_.push_back("brindoma.ini ilegivel: valores de origem");
    return;
  }
  Parse(*bytes);
}

QString Preferences::DecodeLine(const QByteArray& raw, bool* legacy) {
  // Stateless: a sequence cut off at the line's end is an error, not a
  // wait for more bytes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(raw);
  if (!utf8.hasError()) return text;
  // Not UTF-8: most likely an older editor's Windows-1252, where every byte
  // is a letter.
  if (legacy) *legacy = true;
  return windows1252::Decode(raw);
}

void Preferences::Parse(const QByteArray& bytes) {
  QString section;
  bool first_step_given = false;
  int number = 0;
  // Splitting on LF leaves the CR of a CRLF ending, cut here, so kept lines have no ending and
  // Save ends each with LF.
  for (QByteArray raw : bytes.split('\n')) {
    ++number;
    if (raw.endsWith('\r')) raw.chop(1);
    lines_.push_back(raw);
    // A line with control characters is no text anyone wrote: left out,
    // and kept as it is when saving.
    const bool garbled = std::any_of(raw.begin(), raw.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      // Tab is the only control byte allowed; bytes of 0x80 and above pass here and are left to
      // DecodeLine.
      return byte < 0x20 && byte != '\t';
    });
    if (garbled) {
      ++skipped_lines_;
      problems_.push_back("brindoma.ini linha " + std::to_string(number) + " ilegivel");
      continue;
    }
    bool legacy = false;
    const QString trimmed = DecodeLine(raw, &legacy).trimmed();
    if (legacy) {
      ++legacy_lines_;
      problems_.push_back("brindoma.ini linha " + std::to_string(number) + " lida como Windows-1252");
    }
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) continue;
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
      // Section names are trimmed and lowercased, so `[ Scan ]` equals `[scan]`; keys before any
      // header have an empty section and match nothing in Take.
      section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
      continue;
    }
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals <= 0) continue;
    // Keys are lowercased too, so Take's matching ignores case; the value keeps its case and loses
    // its trailing comment.
    Take(section, trimmed.left(equals).trimmed().toLower(), Uncommented(trimmed.mid(equals + 1)), first_step_given);
  }
  // Text ending in a line feed splits into a last empty element; without dropping it, Save would
  // add a blank line on every save.
  if (lines_.size() > 1 && lines_.back().isEmpty()) lines_.pop_back();  // the final line feed
  // Unless said otherwise, the first step after a choice is an ordinary one.
  if (!first_step_given) values_.first_step_ms = values_.step_ms;
}

QString Preferences::Notice() const {
  if (unreadable_) return QStringLiteral("brindoma.ini não pôde ser lido: valores de origem");
  if (skipped_lines_ > 0) {
    return QStringLiteral("brindoma.ini: %1 linha(s) ilegível(is) ignorada(s)").arg(skipped_lines_);
  }
  if (legacy_lines_ > 0) return QStringLiteral("brindoma.ini: %1 linha(s) lida(s) como Windows-1252").arg(legacy_lines_);
  return {};
}

void Preferences::Take(const QString& section, const QString& key, const QString& raw, bool& first_step_given) {
  // Keys are matched as section/key; a pair not listed below is ignored and noted nowhere, though
  // Save still keeps its line.
  const QString where = section + "/" + key;
  const QString value = Unquoted(raw);
  PreferenceValues& v = values_;
  if (where == "scan/step_ms") {
    v.step_ms = Number(where, value, v.step_ms, kMinStepMs, kMaxStepMs);
  } else if (where == "scan/first_step_ms") {
    // The fallback is the pace read so far, so a bad first_step_ms before step_ms gets the default
    // pace and one after it the file's.
    v.first_step_ms = Number(where, value, v.step_ms, kMinStepMs, kMaxStepMs);
    first_step_given = true;
  } else if (where == "scan/method") {
    v.method = OneOf(where, value, v.method, {{"linear", ScanMethod::kLinear}, {"rows", ScanMethod::kRows}});
  } else if (where == "scan/after_choice") {
    v.after_choice = OneOf(where, value, v.after_choice, {{"next", AfterChoice::kNextItem}, {"first", AfterChoice::kFirstItem}});
  } else if (where == "scan/home") {
    v.home = OneOf(where, value, v.home, {{"list", HomeView::kList}, {"grid", HomeView::kGrid}});
  } else if (where == "predict/cells") {
    v.suggestions = Number(where, value, v.suggestions, 0, kMaxSuggestions);
  } else if (where == "scan/rest_after") {
    v.rest_after = Number(where, value, v.rest_after, 0, kMaxRestAfter);
  } else if (where == "message/speak_cell") {
    v.speak_cell = Flag(where, value, v.speak_cell);
  } else if (where == "message/conversation") {
    v.keep_conversation = Flag(where, value, v.keep_conversation);
  } else if (where == "message/after_speak") {
    v.new_line_after_speak = OneOf(where, value, v.new_line_after_speak, {{"keep", false}, {"new_line", true}});
  } else if (where == "message/recent") {
    v.recent = Number(where, value, v.recent, 0, kMaxRecent);
  } else if (where == "phone/enabled") {
    v.phone_enabled = Flag(where, value, v.phone_enabled);
  } else if (where == "phone/port") {
    v.phone_port = Number(where, value, v.phone_port, kMinPhonePort, kMaxPhonePort);
  } else if (where == "phone/code") {
    // Takes 6 to 12 ASCII digits: `123456` is taken, while `12345` or `12a456` keeps the earlier
    // code and is noted.
    bool digits = value.size() >= 6 && value.size() <= 12;
    for (const QChar c : value) digits = digits && c >= u'0' && c <= u'9';
    if (digits || value.isEmpty()) v.phone_code = value;  // empty: a new code each time
    else Unknown(where, value);
  } else if (where == "switch/keys") {
    // Parsed from the value with its quotes, since Unquoted would strip the pair around a single
    // quoted name and let its commas split it.
    v.keys = ParseNameList(raw);
  } else if (where == "switch/mouse") {
    v.mouse = OneOf(where, value, v.mouse,
                    {{"right", MouseSwitch::kRight}, {"left", MouseSwitch::kLeft}, {"both", MouseSwitch::kBoth}});
  } else if (where == "switch/gamepad") {
    v.gamepad = Flag(where, value, v.gamepad);
  } else if (where == "switch/ignore_repeat_ms") {
    v.ignore_repeat_ms = Number(where, value, v.ignore_repeat_ms, 0, kMaxDelayMs);
  } else if (where == "switch/hold_ms") {
    v.hold_ms = Number(where, value, v.hold_ms, 0, kMaxDelayMs);
  } else if (where == "safety/confirm_exit") {
    v.confirm_exit = Flag(where, value, v.confirm_exit);
  } else if (where == "view/partner") {
    v.show_partner = Flag(where, value, v.show_partner);
  } else if (where == "view/labels") {
    v.large_labels = OneOf(where, value, v.large_labels, {{"classic", false}, {"large", true}});
  } else if (where == "view/frame") {
    v.frame = OneOf(where, value, v.frame, {{"classic", FrameStyle::kClassic}, {"high", FrameStyle::kHigh}});
  } else if (where == "speech/scan") {
    v.speak_scan = Flag(where, value, v.speak_scan);
  } else if (where == "speech/chosen") {
    v.speak_chosen = Flag(where, value, v.speak_chosen);
  } else if (where == "speech/ring") {
    v.ring = Flag(where, value, v.ring);
  } else if (where == "speech/arrival") {
    v.arrival = Flag(where, value, v.arrival);
  } else if (where == "speech/rate") {
    v.speech_rate = Number(where, value, v.speech_rate, platform::Voice::kMinRate, platform::Voice::kMaxRate);
  } else if (where == "speech/volume") {
    v.speech_volume = Number(where, value, v.speech_volume, 0, 100);
  } else if (where == "view/cell") {
    bool ok = false;
    const int cell = value.toInt(&ok);
    // Only the three sizes are taken; any other number or text keeps the current size and is noted
    // as unknown.
    if (ok && (cell == 64 || cell == 96 || cell == 128)) v.cell = cell;
    else Unknown(where, value);
  }
}

void Preferences::Unknown(const QString& where, const QString& value) {
  problems_.push_back(("brindoma.ini " + where + "=" + value + " desconhecido").toStdString());
}

int Preferences::Number(const QString& where, const QString& value, int fallback, int low, int high) {
  bool ok = false;
  // Read as 64-bit so a number too big for int is clamped, not rejected: 99999999999 for step_ms
  // gives 10000, noted out of range.
  const qlonglong n = value.toLongLong(&ok);
  if (!ok) {
    problems_.push_back(("brindoma.ini " + where + "=" + value + " ilegivel").toStdString());
    return fallback;
  }
  const qlonglong clamped = std::clamp<qlonglong>(n, low, high);
  if (clamped != n) {
    problems_.push_back(
        ("brindoma.ini " + where + "=" + value + " fora de " + QString::number(low) + ".." + QString::number(high))
            .toStdString());
  }
  return static_cast<int>(clamped);
}

bool Preferences::Flag(const QString& where, const QString& value, bool fallback) {
  const QString v = value.toLower();
  // Only true, false, 1 and 0 in any case are flags; `yes` keeps the fallback and is noted as
  // unreadable.
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  problems_.push_back(("brindoma.ini " + where + "=" + value + " ilegivel").toStdString());
  return fallback;
}

platform::WriteOutcome Preferences::Save(platform::FileSystem& files, const QString& directory, const PreferenceValues& values) {
  // The table fixes the text each value is written as and the order of keys and sections added to
  // a file lacking them.
  const std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> known = {
      {"scan", {{"step_ms", QString::number(values.step_ms)}, {"first_step_ms", QString::number(values.first_step_ms)},
        {"method", values.method == ScanMethod::kRows ? QStringLiteral("rows") : QStringLiteral("linear")},
        {"rest_after", QString::number(values.rest_after)},
        {"after_choice", values.after_choice == AfterChoice::kFirstItem ? QStringLiteral("first") : QStringLiteral("next")},
        {"home", values.home == HomeView::kGrid ? QStringLiteral("grid") : QStringLiteral("list")}}},
      {"switch",
       {{"keys", NameListText(values.keys)},
        {"mouse", MouseName(values.mouse)},
        {"gamepad", FlagName(values.gamepad)},
        {"ignore_repeat_ms", QString::number(values.ignore_repeat_ms)},
        {"hold_ms", QString::number(values.hold_ms)}}},
      {"safety", {{"confirm_exit", FlagName(values.confirm_exit)}}},
      {"view",
       {{"frame", FrameName(values.frame)},
        {"cell", QString::number(values.cell)},
        {"partner", FlagName(values.show_partner)},
        {"labels", values.large_labels ? QStringLiteral("large") : QStringLiteral("classic")}}},
      {"speech",
       {{"scan", FlagName(values.speak_scan)},
        {"chosen", FlagName(values.speak_chosen)},
        {"ring", FlagName(values.ring)},
        {"arrival", FlagName(values.arrival)},
        {"rate", QString::number(values.speech_rate)},
        {"volume", QString::number(values.speech_volume)}}},
      {"message",
       {{"speak_cell", FlagName(values.speak_cell)},
        {"recent", QString::number(values.recent)},
        {"after_speak", values.new_line_after_speak ? QStringLiteral("new_line") : QStringLiteral("keep")},
        {"conversation", FlagName(values.keep_conversation)}}},
      {"predict", {{"cells", QString::number(values.suggestions)}}},
      {"phone",
       {{"enabled", FlagName(values.phone_enabled)}, {"port", QString::number(values.phone_port)}, {"code", values.phone_code}}},
  };
  std::map<QString, QString> pending;  // "section/key" -> value, not yet written
  for (const auto& [section, keys] : known) {
    for (const auto& [key, value] : keys) pending[section + "/" + key] = value;
  }
  // A first step no different from the others is not written: it then
  // follows the pace whenever the pace changes.
  std::set<QString> dropped;
  if (values.first_step_ms == values.step_ms) {
    pending.erase(QStringLiteral("scan/first_step_ms"));
    // Being in `dropped` also removes any such line already in the file, so it cannot override the
    // pace at the next load.
    dropped.insert(QStringLiteral("scan/first_step_ms"));
  }
  // Known keys are replaced where they stand, once; a second line for the
  // same key would win at the next load, so it goes. Everything else stays
  // byte for byte, in whatever encoding the carer's editor wrote it.
  std::vector<QByteArray> out;
  // Records which keys have been written, so any later line with the same key is treated as a
  // stale duplicate.
  std::map<QString, bool> written;
  QString section;
  // Writes section `name`'s pending keys where it ends, before the next header or at the end; an
  // unknown or empty name writes nothing.
  auto flush = [&](const QString& name) {
    for (const auto& [s, keys] : known) {
      if (s != name) continue;
      for (const auto& [key, value] : keys) {
        if (pending.erase(s + "/" + key)) {
          out.push_back((key + "=" + value).toUtf8());
          written[s + "/" + key] = true;
        }
      }
    }
  };
  for (const QByteArray& line : lines_) {
    const QString trimmed = DecodeLine(line, nullptr).trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
      flush(section);
      section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
      out.push_back(line);
      continue;
    }
    const qsizetype equals = trimmed.startsWith(u';') || trimmed.startsWith(u'#') ? -1 : trimmed.indexOf(u'=');
    const QString key = equals > 0 ? trimmed.left(equals).trimmed().toLower() : QString();
    const QString where = section + "/" + key;
    if (!key.isEmpty() && dropped.count(where)) continue;
    if (auto it = pending.find(where); !key.isEmpty() && it != pending.end()) {
      out.push_back((key + "=" + it->second).toUtf8());
      pending.erase(it);
      written[where] = true;
    } else if (!key.isEmpty() && written.count(where)) {
      continue;  // the stale duplicate
    } else {
      // Comments, blank lines, unknown keys and known keys under unknown sections are copied as
      // read.
      out.push_back(line);
    }
  }
  flush(section);
  // Sections absent from the file are appended whole, header first, in table order; a file holding
  // only [scan] gains the other seven.
  for (const auto& [s, keys] : known) {
    bool header = false;
    for (const auto& [key, value] : keys) {
      if (!pending.count(s + "/" + key)) continue;
      if (!header) {
        out.push_back(("[" + s + "]").toUtf8());
        header = true;
      }
      out.push_back((key + "=" + value).toUtf8());
    }
  }
  QByteArray text;
  for (const QByteArray& line : out) text += line + "\n";
  const QString path = Path(directory);
  if (unreadable_ && stamp_.exists) {
    // A file that couldn't be read is the carer's all the same: it is kept
    // beside the new one before anything is written over it.
    const platform::WriteOutcome kept = files.KeepBackup(path);
    if (!kept.ok()) return kept;
  }
  // A failed write returns before any member changes, so the object still holds the values, lines
  // and stamp it had.
  const platform::WriteOutcome outcome = files.WriteFileAtomic(path, text, &stamp_);
  if (!outcome.ok()) return outcome;
  values_ = values;
  // The written lines become the base for the next Save, and clearing unreadable_ means no second
  // backup is taken.
  lines_ = out;
  unreadable_ = false;
  stamp_ = files.Stamp(path, &text);
  return outcome;
}

}  // namespace brindoma
