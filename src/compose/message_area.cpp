/*
 * Holds one message area's state and lends it, by reference, to a short-lived MessageGrid for each
 * edit, so the grid's rules write straight into this picture, cursor and breaks. MakeCells
 * rebuilds the blank and cursor cells at the current layout's cell size, so layout_ must be set
 * before it is called.
 */
#include "compose/message_area.h"

#include <QPainter>

#include "board/board_painter.h"
#include "compose/message_grid.h"

namespace brindoma {

void MessageArea::MakeCells() {
  board::Refill(blank_, layout_.cell_size(), background_);
  cursor_cell_ = board::MakeCursorCell(blank_);
}

void MessageArea::Reset(const CellLayout& layout, QSize size) {
  layout_ = layout;
  board::Refill(picture_, size, background_);
  MakeCells();
  cursor_ = 0;
  breaks_.clear();
}

void MessageArea::Clear() {
  board::Refill(picture_, picture_.size(), background_);
  cursor_ = 0;
}

void MessageArea::Relayout(const CellLayout& layout, QSize size) {
  // The old picture and layout are kept so that each of the kAreaCells cells can be scaled from
  // its old place into its new one. The cursor and breaks keep their cell numbers.
  const QImage old = picture_;
  const CellLayout from = layout_;
  layout_ = layout;
  board::Refill(picture_, size, background_);
  QPainter painter(&picture_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int p = 0; p < CellLayout::kAreaCells; ++p) {
    painter.drawImage(QRect(layout_.AreaCell(p), layout_.cell_size()), old, QRect(from.AreaCell(p), from.cell_size()));
  }
  painter.end();
  MakeCells();
}

bool MessageArea::AddPicture(const QImage& picture) {
  return MessageGrid(layout_, picture_, blank_, cursor_, breaks_, background_).AddPicture(picture);
}

int MessageArea::NewLine(bool* scrolled) {
  return MessageGrid(layout_, picture_, blank_, cursor_, breaks_, background_).NewLine(scrolled);
}

bool MessageArea::Delete() { return MessageGrid(layout_, picture_, blank_, cursor_, breaks_, background_).Delete(); }

void MessageArea::ShowCursor(bool shown) {
  QPainter painter(&picture_);
  painter.drawImage(layout_.AreaCell(cursor_), shown ? cursor_cell_ : blank_);
}

}  // namespace brindoma
