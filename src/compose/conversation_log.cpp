/*
 * Keeps the last call's conversation in memory and in conversa.txt: each side's line is gathered
 * picture by picture in writing_, moved into lines_ when it ends, and the whole file is rewritten
 * atomically after each line is kept. Load reads the file back line by line and skips the lines
 * ParseLine refuses. started_ and sequence_ record which side began its line first, so that
 * EndCall ends the older one first. A file stamp taken on each load and save lets Save keep aside
 * a copy that another writer changed since.
 */
#include "compose/conversation_log.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringDecoder>

namespace brindoma {

namespace {

constexpr const char* kMine = "eu";
constexpr const char* kPartner = "outro";
constexpr const char* kWith = "com";

// The slot of writing_ and started_ that belongs to a side.
int Index(ConversationLog::Side side) { return side == ConversationLog::Side::kMine ? 0 : 1; }

// A word or a name as the file may hold it: no control characters (a tab
// or a line feed would end the field), bounded.
QString Clean(const QString& text, int max_chars) {
  QString clean;
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() != 0x7f) clean += c;
  }
  return clean.left(max_chars);
}

QByteArray PictureField(const QImage& picture) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png.toBase64();
}

// A picture the file holds: a PNG of the message areas' side, its header
// checked before anything is decoded.
std::optional<QImage> ReadPicture(const QByteArray& field) {
  // Bounds the base64 text before decoding it: 48 KB of PNG is 65536 characters of base64, and the
  // + 4 allows one more group.
  if (field.size() > ConversationLog::kMaxPictureBytes * 4 / 3 + 4) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  QBuffer buffer;
  buffer.setData(*decoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  // size() reads only the PNG header, so a picture of any other side is refused before its pixels
  // are decoded.
  const QSize size = reader.size();
  if (size != QSize(ConversationLog::kPictureSide, ConversationLog::kPictureSide)) return std::nullopt;
  QImage picture = reader.read();
  if (picture.isNull()) return std::nullopt;
  // Converted to the same format AddPicture stores, so loaded and live pictures match.
  return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QString ConversationLog::Line::Text() const {
  QStringList known;
  for (const QString& word : words) {
    if (!word.isEmpty()) known << word;
  }
  return known.join(u' ');
}

std::vector<const ConversationLog::Line*> ConversationLog::PartnerLines() const {
  std::vector<const Line*> partner;
  for (const Line& line : lines_) {
    if (line.side == Side::kPartner) partner.push_back(&line);
  }
  return partner;
}

// The pictures set the number of fields, and value() gives an empty word when there are fewer
// words than pictures. Clean keeps tabs and line feeds out of a word field.
QByteArray ConversationLog::LineText(const Line& line) {
  QByteArray text = line.side == Side::kMine ? kMine : kPartner;
  for (size_t i = 0; i < line.pictures.size(); ++i) {
    text += '\t' + Clean(line.words.value(static_cast<int>(i)), kMaxWordChars).toUtf8();
    text += '\t' + PictureField(line.pictures[i]);
  }
  return text;
}

std::optional<ConversationLog::Line> ConversationLog::ParseLine(const QByteArray& bytes, std::string* why) {
  const QList<QByteArray> fields = bytes.split('\t');
  Line line;
  if (fields[0] == kMine) {
    line.side = Side::kMine;
  } else if (fields[0] == kPartner) {
    line.side = Side::kPartner;
  } else {
    *why = "não diz de quem é";
    return std::nullopt;
  }
  // The side field plus a word and a picture for each picture, so the count is odd and at least 3:
  // "eu", "pão" and its base64 make 3, while 4 fields are refused.
  if (fields.size() < 3 || fields.size() % 2 == 0) {
    *why = "campos a menos ou a mais";
    return std::nullopt;
  }
  if ((fields.size() - 1) / 2 > kMaxPictures) {
    *why = "imagens a mais";
    return std::nullopt;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  for (qsizetype i = 1; i < fields.size(); i += 2) {
    const QString word = utf8.decode(fields[i]);
    // A word must decode as UTF-8, fit kMaxWordChars and contain no control characters (Clean
    // leaves it unchanged), or the whole line is refused.
    if (utf8.hasError() || word.size() > kMaxWordChars || Clean(word, kMaxWordChars) != word) {
      *why = "palavra ilegível";
      return std::nullopt;
    }
    const auto picture = ReadPicture(fields[i + 1]);
    if (!picture) {
      *why = "imagem ilegível";
      return std::nullopt;
    }
    line.words << word;
    line.pictures.push_back(*picture);
  }
  return line;
}

void ConversationLog::Load() {
  platform::FileSystem::ReadProblem problem{};
  const auto bytes = files_.ReadFile(Path(), kMaxFileBytes, &problem);
  lines_.clear();
  partner_.clear();
  stamp_ = problem == platform::FileSystem::ReadProblem::kMissing ? platform::FileStamp{}
                                                                   : files_.Stamp(Path(), bytes ? &*bytes : nullptr);
  if (!bytes) {
    if (problem != platform::FileSystem::ReadProblem::kMissing) hooks_.trace("conversa: o ficheiro não se pode ler");
    return;
  }
  int number = 0;
  for (const QByteArray& raw : bytes->split('\n')) {
    // Empty lines are counted too, so a trace names the file's own line number.
    ++number;
    if (raw.isEmpty()) continue;
    // Only the first line may name the partner. A "com" line further down is parsed as a message
    // and refused.
    if (number == 1 && raw.startsWith(QByteArray(kWith) + '\t')) {
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      partner_ = Clean(utf8.decode(raw.mid(4)), kMaxNameChars);
      continue;
    }
    std::string why;
    auto line = ParseLine(raw, &why);
    if (!line) {
      hooks_.trace("conversa: linha " + std::to_string(number) + " ignorada: " + why);
      continue;
    }
    lines_.push_back(std::move(*line));
  }
  // Only the newest kMaxLines are kept.
  if (static_cast<int>(lines_.size()) > kMaxLines) lines_.erase(lines_.begin(), lines_.end() - kMaxLines);
}

// lines_ and partner_ stay as they were; next_partner_ holds the new name until EndLine keeps a
// first line.
void ConversationLog::Begin(const QString& partner) {
  for (Line& line : writing_) line = Line{};
  started_[0] = started_[1] = 0;
  next_partner_ = Clean(partner, kMaxNameChars);
}

void ConversationLog::AddPicture(Side side, const QImage& picture, const QString& word) {
  Line& line = writing_[Index(side)];
  // Pictures past kMaxPictures are ignored, and their words with them.
  if (static_cast<int>(line.pictures.size()) >= kMaxPictures) return;
  // The first picture of a line takes the next sequence number, so EndCall can tell which side
  // began first.
  if (line.pictures.empty()) started_[Index(side)] = ++sequence_;
  line.side = side;
  // Scaled to kPictureSide on both sides, ignoring aspect, which is the size ReadPicture accepts
  // back from the file.
  line.pictures.push_back(picture.scaled(kPictureSide, kPictureSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32));
  line.words << Clean(word, kMaxWordChars);
}

void ConversationLog::DeletePicture(Side side) {
  Line& line = writing_[Index(side)];
  if (line.pictures.empty()) return;
  line.pictures.pop_back();
  line.words.removeLast();
}

void ConversationLog::EndLine(Side side) {
  Line& line = writing_[Index(side)];
  // Reset even for an empty line, so EndCall does not treat it as started.
  started_[Index(side)] = 0;
  if (line.pictures.empty()) return;
  if (next_partner_) {
    // The new call's first line: the conversation before it goes.
    partner_ = *next_partner_;
    next_partner_.reset();
    lines_.clear();
  }
  line.side = side;
  lines_.push_back(std::move(line));
  // The moved-from slot is reset so the side's next line starts empty.
  line = Line{};
  // Each call adds one line, so dropping one keeps lines_ within kMaxLines.
  if (static_cast<int>(lines_.size()) > kMaxLines) lines_.erase(lines_.begin());
  Save();
}

void ConversationLog::EndCall() {
  // With started_ {5, 3} the partner began first and ends first. A side at 0 has no line, so the
  // other side counts as older, and the user's side is ended first when both are 0.
  const Side older = started_[1] && (!started_[0] || started_[1] < started_[0]) ? Side::kPartner : Side::kMine;
  EndLine(older);
  EndLine(older == Side::kMine ? Side::kPartner : Side::kMine);
  // When neither side had pictures, the name is dropped here and the previous conversation and
  // partner stay.
  next_partner_.reset();
}

platform::WriteOutcome ConversationLog::Clear() {
  lines_.clear();
  partner_.clear();
  for (Line& line : writing_) line = Line{};
  started_[0] = started_[1] = 0;
  unsaved_ = false;
  // With no file there is nothing to write, and a default outcome is returned.
  if (!files_.Exists(Path())) return {};
  const platform::WriteOutcome outcome =
      files_.WriteFileAtomic(Path(), {}, nullptr, platform::FileSystem::FileAccess::kOwnerOnly);
  if (outcome.ok()) stamp_ = files_.Stamp(Path());
  return outcome;
}

void ConversationLog::Save() {
  QByteArray text = QByteArray(kWith) + '\t' + partner_.toUtf8() + '\n';
  std::vector<QByteArray> rows;
  for (const Line& line : lines_) rows.push_back(LineText(line) + '\n');
  // The oldest lines give way when the file would grow past its bound.
  qint64 total = text.size();
  size_t first = rows.size();
  while (first > 0 && total + rows[first - 1].size() <= kMaxFileBytes) total += rows[--first].size();
  // The rows that did not fit leave lines_ too, so memory and the file hold the same conversation.
  if (first > 0) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(first));
  for (size_t i = first; i < rows.size(); ++i) text += rows[i];
  const QString path = Path();
  platform::WriteOutcome outcome;
  // Another copy sharing this folder wrote its own conversation since: it
  // is kept aside rather than lost.
  if (stamp_.exists && files_.Stamp(path) != stamp_) outcome = files_.KeepBackup(path);
  if (outcome.ok()) outcome = files_.WriteFileAtomic(path, text, nullptr, platform::FileSystem::FileAccess::kOwnerOnly);
  if (!outcome.ok()) {
    hooks_.trace("conversa: não guardada (" + std::to_string(outcome.error_number) + ")");
    if (hooks_.tell_carer) hooks_.tell_carer(outcome.Describe(QStringLiteral("a conversa não foi guardada")));
    // lines_ are kept in memory, so the next save writes them again.
    unsaved_ = true;
    return;
  }
  if (unsaved_) hooks_.trace("conversa: guardada de novo");
  unsaved_ = false;
  // The stamp is taken from the bytes just written, ready for the next comparison.
  stamp_ = files_.Stamp(path, &text);
}

}  // namespace brindoma
