// One message area: the compose area (what this user says) or the receive
// area (what the partner says), three rows of six cells either way. It owns
// its picture, the cell where the next picture goes (the cursor), the line
// breaks still visible and its blank and cursor cells; the main window only
// shows its picture.
//
//   MessageArea compose(board::kComposeColour);
//   compose.Reset(layout, size);       // empty, cursor at the first cell
//   compose.AddPicture(cell);          // then NewLine(), Delete()
//   compose.ShowCursor(blink_on);      // the blink
//   painter.drawImage(at, compose.picture());
#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "board/cell_layout.h"
#include "compose/line_break.h"

namespace brindoma {

class MessageArea {
 public:
  explicit MessageArea(QColor background) : background_(background) {}

  // Empty at `size`, with cells of `layout`.
  void Reset(const CellLayout& layout, QSize size);
  // The same pictures, moved into the cells of a new layout at `size`.
  void Relayout(const CellLayout& layout, QSize size);
  // Empty again, the cursor at the first cell. The line breaks stay: a
  // delete at the start of a row of the next message still goes back to
  // where the last one's break was, as it always has.
  void Clear();

  // True when the area scrolled.
  bool AddPicture(const QImage& picture);
  // The column the cursor was in; `scrolled` tells whether the area scrolled.
  int NewLine(bool* scrolled = nullptr);
  // True when the delete went back over a line break.
  bool Delete();
  // The cursor's cell shows the cursor, or is blank (the blink's two halves).
  void ShowCursor(bool shown);
  // The blink's next half: blank first, then the cursor, and so on.
  void Blink() {
    ShowCursor(!cursor_shown_);
    cursor_shown_ = !cursor_shown_;
  }
  bool cursor_shown() const { return cursor_shown_; }

  const QImage& picture() const { return picture_; }
  int cursor() const { return cursor_; }
  const std::vector<LineBreak>& breaks() const { return breaks_; }
  const QImage& blank_cell() const { return blank_; }

 private:
  void MakeCells();

  QColor background_;
  CellLayout layout_;
  QImage picture_;
  QImage blank_;
  QImage cursor_cell_;
  int cursor_ = 0;
  bool cursor_shown_ = true;  // so that the first blink blanks it
  std::vector<LineBreak> breaks_;
};

}  // namespace brindoma
