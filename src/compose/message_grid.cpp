#include "compose/message_grid.h"

#include <QPainter>


namespace brindoma {

void MessageGrid::Put(int cell, const QImage& picture) {
  QPainter painter(&buffer_);
  if (picture.size() == layout_.cell_size()) {
    painter.drawImage(layout_.AreaCell(cell), picture);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(layout_.AreaCell(cell), layout_.cell_size()), picture);
}

void MessageGrid::Scroll() {
  const int pitch = layout_.pitch();
  const QImage old = buffer_.copy();
  QPainter painter(&buffer_);
  painter.drawImage(QPoint(0, 0), old, QRect(0, pitch, old.width(), old.height() - pitch));
  painter.fillRect(QRect(0, old.height() - pitch, old.width(), pitch), background_);
}

void MessageGrid::RuleS(std::vector<LineBreak>& breaks) {
  if (breaks.empty()) return;
  if (breaks.front().line_number != 1) breaks.erase(breaks.begin());
  for (LineBreak& entry : breaks) --entry.line_number;
}

bool MessageGrid::AddPicture(const QImage& picture) {
  Put(cursor_, blank_);
  if (cursor_ < 17) {
    Put(cursor_, picture);
    ++cursor_;
    return false;
  }
  // The last cell of the last row: the picture goes to the start of a new
  // bottom row, and the cursor waits at the first cell of the empty row.
  RuleS(breaks_);
  Scroll();
  Put(11, picture);
  cursor_ = 12;
  return true;
}

int MessageGrid::NewLine(bool* scrolled) {
  Put(cursor_, blank_);
  const int column = cursor_ % 6;
  int i = cursor_ + 6 - column;
  bool did_scroll = false;
  if (i == 6 || i == 12) {
    breaks_.push_back({i / 6 - 1, column});
  } else if (i == 18) {
    RuleS(breaks_);
    breaks_.push_back({1, column});
    Scroll();
    i = 12;
    did_scroll = true;
  }
  Put(i, blank_);
  cursor_ = i;
  if (scrolled) *scrolled = did_scroll;
  return column;
}

bool MessageGrid::Delete() {
  Put(cursor_, blank_);
  int i = cursor_;
  bool over_break = false;
  if (i == 0) {
    // Nothing before the first cell.
  } else if (i % 6 != 0) {
    --i;
  } else if (!breaks_.empty() && breaks_.back().line_number == (i - 1) / 6) {
    // Back to the end of the row that the new line closed.
    i = 6 * breaks_.back().line_number + breaks_.back().row_number;
    breaks_.pop_back();
    over_break = true;
  } else {
    --i;
  }
  Put(i, blank_);
  cursor_ = i;
  return over_break;
}

}  // namespace brindoma
