// The user's own message, picture by picture: the compose area shows cells,
// and this keeps which picture each cell came from, line by line, so that
// "Falar" can say the line being written and "Recentes" can keep it. It
// follows the compose area's edits: a picture added, a new line, a delete
// (which removes the last picture, or goes back over a new line), a clear.
//
//   lines.Add({"Directorio Simbolos/Comida/pão.bmp", "pão"});
//   lines.CurrentText();             // "eu quero pão"
//   const auto ended = lines.NewLine();
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brindoma {

struct ComposedPicture {
  QString path;  // the picture's file, relative to the working directory
  QString name;  // as it is said
  bool operator==(const ComposedPicture&) const = default;
};
using ComposedLine = std::vector<ComposedPicture>;

class ComposedLines {
 public:
  // Lines kept behind the one being written: more than the area shows, so
  // that deleting back over new lines finds what was there.
  static constexpr size_t kMaxLines = 32;

  void Add(ComposedPicture picture) { lines_.back().push_back(std::move(picture)); }
  // Ends the line being written and returns it.
  ComposedLine NewLine() {
    ComposedLine ended = lines_.back();
    lines_.emplace_back();
    if (lines_.size() > kMaxLines) lines_.erase(lines_.begin());
    return ended;
  }
  // `over_new_line`: the compose area went back over a new line rather
  // than rubbing out a picture.
  void Delete(bool over_new_line) {
    if (over_new_line) {
      if (lines_.size() > 1) lines_.pop_back();
    } else if (!lines_.back().empty()) {
      lines_.back().pop_back();
    }
  }
  void Clear() { lines_.assign(1, {}); }

  const ComposedLine& current() const { return lines_.back(); }
  // Every line kept, the one being written last.
  const std::vector<ComposedLine>& lines() const { return lines_; }
  // The line being written as it is said: its pictures' names in order.
  QString CurrentText() const { return Text(current()); }
  static QString Text(const ComposedLine& line) {
    QStringList words;
    for (const ComposedPicture& picture : line) words << picture.name;
    return words.join(u' ');
  }

 private:
  std::vector<ComposedLine> lines_{1};
};

}  // namespace brindoma
