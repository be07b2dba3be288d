// The rules of a message area, shared by the compose area and the receive
// area so that both screens always show the same three rows of six cells.
//
// The grid works on the main window's own state: the area's picture, its
// blank cell, its cursor (the cell where the next picture goes) and its
// list of line breaks still visible, oldest first.
//
//   MessageGrid grid(layout, send_buffer, send_blank_cell, sender_scroll_index,
//                    new_line_reference, kComposeColour);
//
// A picture is shown at the layout's cell size, whatever size it came in.
//   grid.AddPicture(picture);
#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "compose/line_break.h"
#include "board/cell_layout.h"

namespace brindoma {

class MessageGrid {
 public:
  MessageGrid(const CellLayout& layout, QImage& buffer, const QImage& blank_cell, int& cursor,
              std::vector<LineBreak>& breaks, QColor background)
      : layout_(layout),
        buffer_(buffer), blank_(blank_cell), cursor_(cursor), breaks_(breaks), background_(background) {}

  // Each edit first blanks the cursor cell, which wipes a blinking cursor.
  // True when the area scrolled.
  bool AddPicture(const QImage& picture);
  // Returns the column the cursor was in, and whether the area scrolled.
  int NewLine(bool* scrolled);
  // True when the delete went back over a line break.
  bool Delete();

  void Put(int cell, const QImage& picture);
  // Moves everything up one row; the bottom row shows the background.
  void Scroll();
  // Keeps the line breaks in step with a scroll: the break of the row that
  // leaves goes, the others move up a row. A first break on row 1 belongs to
  // a row that stays (row 0 held none), so then every break just moves up.
  static void RuleS(std::vector<LineBreak>& breaks);

 private:
  const CellLayout& layout_;
  QImage& buffer_;
  const QImage& blank_;
  int& cursor_;
  std::vector<LineBreak>& breaks_;
  QColor background_;
};

}  // namespace brindoma
