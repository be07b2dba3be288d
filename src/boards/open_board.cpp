/*
 * Turns the JSON of one Open Board Format board into an OpenBoard, refusing it before parsing when
 * it is too large or nests too deep, and then when it has too many buttons or images. Text fields
 * lose their control characters and are capped; ids may be strings or numbers. Images are read
 * first, then buttons, which are finally reordered to follow the grid.
 */
#include "boards/open_board.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>

namespace brindoma {

namespace {

// Drops characters below 0x20 and DEL, then trims, then caps the result at kMaxTextChars, so the
// cap counts only what is kept.
QString Text(const QJsonValue& value) {
  QString text;
  for (const QChar c : value.toString()) {
    if (c.unicode() >= 0x20 && c.unicode() != 0x7f) text += c;
  }
  return text.trimmed().left(OpenBoard::kMaxTextChars);
}

}  // namespace

QString OpenBoard::IdOf(const QJsonValue& value) {
  if (value.isString()) return value.toString().left(kMaxTextChars);
  // A numeric id becomes text so that it compares with string ids: 3 gives "3", 1.5 gives "1.5".
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  return {};
}

const OpenBoard::Image* OpenBoard::FindImage(const QString& image_id) const {
  for (const Image& image : images) {
    if (image.id == image_id) return &image;
  }
  return nullptr;
}

// Counts brackets outside strings, so a "]" inside a string such as {"a":[1,"]"]} leaves the
// deepest level at 2. A backslash escapes the next character only while inside a string.
int OpenBoard::NestingDepth(const QByteArray& json) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : json) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    else if (c == '}' || c == ']') --depth;
  }
  return deepest;
}

std::optional<OpenBoard> OpenBoard::Parse(const QByteArray& json, QString* why) {
  if (json.size() > kMaxJsonBytes) {
    *why = QStringLiteral("o quadro é grande demais (mais de %1 MB)").arg(kMaxJsonBytes / (1024 * 1024));
    return std::nullopt;
  }
  // The depth is checked on the raw bytes before fromJson, so a deeply nested document is refused
  // without being parsed.
  if (NestingDepth(json) > kMaxDepth) {
    *why = QStringLiteral("o quadro tem níveis a mais");
    return std::nullopt;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    *why = QStringLiteral("o quadro não é JSON válido");
    return std::nullopt;
  }
  const QJsonObject root = document.object();
  const QJsonArray buttons = root.value(QStringLiteral("buttons")).toArray();
  const QJsonArray images = root.value(QStringLiteral("images")).toArray();
  if (buttons.size() > kMaxButtons || images.size() > kMaxImages) {
    *why = QStringLiteral("o quadro tem botões ou imagens a mais (mais de %1)").arg(kMaxButtons);
    return std::nullopt;
  }
  OpenBoard board;
  board.id = IdOf(root.value(QStringLiteral("id")));
  board.name = Text(root.value(QStringLiteral("name")));
  for (const QJsonValue& value : images) {
    const QJsonObject object = value.toObject();
    Image image;
    image.id = IdOf(object.value(QStringLiteral("id")));
    const QString data = object.value(QStringLiteral("data")).toString();
    // The bound counts characters of the base64 text: 1 MB of data gives 1398101 + 100 = 1398201.
    // A longer data URI is dropped and the image keeps only its path.
    if (data.size() <= kMaxDataUriBytes * 4 / 3 + 100) image.data = data;
    image.path = object.value(QStringLiteral("path")).toString().left(kMaxTextChars);
    // Only an image with neither data nor path but with a url is marked url_only, so an image
    // whose data was dropped for size is marked too when it has a url.
    image.url_only = image.data.isEmpty() && image.path.isEmpty() && object.contains(QStringLiteral("url"));
    board.images.push_back(image);
  }
  std::vector<Button> all;
  for (const QJsonValue& value : buttons) {
    const QJsonObject object = value.toObject();
    Button button;
    button.id = IdOf(object.value(QStringLiteral("id")));
    button.label = Text(object.value(QStringLiteral("label")));
    const QString vocalization = Text(object.value(QStringLiteral("vocalization")));
    // A vocalization equal to the label is left empty, so the label is what is said.
    if (vocalization != button.label) button.vocalization = vocalization;
    button.image_id = IdOf(object.value(QStringLiteral("image_id")));
    const QJsonObject load = object.value(QStringLiteral("load_board")).toObject();
    button.load_board_id = IdOf(load.value(QStringLiteral("id")));
    button.load_board_path = load.value(QStringLiteral("path")).toString().left(kMaxTextChars);
    button.action = Text(object.value(QStringLiteral("action")));
    if (button.action.isEmpty() && object.value(QStringLiteral("actions")).isArray()) {
      button.action = Text(object.value(QStringLiteral("actions")).toArray().first());
    }
    button.sound = object.contains(QStringLiteral("sound_id"));
    all.push_back(button);
  }
  // The grid's order: row by row, ids that name buttons; null cells are
  // empty. Buttons the grid leaves out come after, as listed.
  std::set<QString> placed;
  const QJsonArray order = root.value(QStringLiteral("grid")).toObject().value(QStringLiteral("order")).toArray();
  for (const QJsonValue& row : order) {
    for (const QJsonValue& cell : row.toArray()) {
      const QString id = IdOf(cell);
      // A grid id seen before is skipped, so a button appears once even when the grid lists it
      // twice.
      if (id.isEmpty() || placed.count(id)) continue;
      for (const Button& button : all) {
        if (button.id == id) {
          board.buttons.push_back(button);
          placed.insert(id);
          break;
        }
      }
    }
  }
  for (const Button& button : all) {
    // Buttons without an id are never placed from the grid and always come here. A later button
    // that shares an id with a placed one is not added at all.
    if (button.id.isEmpty() || !placed.count(button.id)) board.buttons.push_back(button);
  }
  return board;
}

}  // namespace brindoma
