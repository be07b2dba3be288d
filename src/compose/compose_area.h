// The compose area: what this user says, both as the screen shows it (a
// message area of cells) and as it is said and kept (its pictures by file,
// line by line). One owner, so that the two never drift apart: every edit
// goes to both.
//
//   compose.AddPicture(cell, {"Directorio Simbolos/Comida/pão.bmp", "pão"});
//   const ComposedLine ended = compose.NewLine();
//   compose.lines().CurrentText();   // what "Falar" says
#pragma once

#include <QImage>
#include <utility>

#include "board/board_painter.h"
#include "compose/composed_lines.h"
#include "compose/message_area.h"

namespace brindoma {

class ComposeArea {
 public:
  MessageArea& cells() { return cells_; }
  const MessageArea& cells() const { return cells_; }
  const ComposedLines& lines() const { return lines_; }

  void AddPicture(const QImage& cell, ComposedPicture picture) {
    said_ = false;
    cells_.AddPicture(cell);
    lines_.Add(std::move(picture));
  }
  // Returns the line it ended.
  ComposedLine NewLine() {
    said_ = false;
    cells_.NewLine();
    return lines_.NewLine();
  }
  void Delete() {
    said_ = false;
    lines_.Delete(cells_.Delete());
  }
  void Clear() {
    said_ = false;
    cells_.Clear();
    lines_.Clear();
  }
  // The line was said aloud and nothing was written since: a household
  // may have the next picture start a new line.
  void MarkSaid() { said_ = !lines_.current().empty(); }
  bool said() const { return said_; }

 private:
  MessageArea cells_{board::kComposeColour};
  ComposedLines lines_;
  bool said_ = false;
};

}  // namespace brindoma
