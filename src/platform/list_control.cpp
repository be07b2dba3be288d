/*
 * Keeps the rows, selection and scroll position of an owner-drawn list and paints them onto an
 * off-screen surface only when it is asked for. Every change goes through Redraw, which just marks
 * the surface stale and tells the backend. Surface() then renders from top_ through one partly
 * shown row past the visible count, drawing each row whole and then, for the selected row, once
 * more as a selection change.
 */
#include "platform/list_control.h"

#include <algorithm>

#include "platform/system_colors.h"

namespace brindoma::platform {

void ListControl::SetGeometry(const QRect& rect) {
  geometry_ = rect;
  // expandedTo keeps the surface at least 1 x 1, so an empty geometry still gives a non-null image
  // to paint.
  surface_ = QImage(rect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  Redraw();
  GeometryChanged();
}

void ListControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  VisibilityChanged();
}

void ListControl::SetRowHeight(int height) {
  row_height_ = std::max(1, height);
  Redraw();
}

void ListControl::SetFont(const QFont& font) {
  font_ = font;
  Redraw();
}

void ListControl::Clear() {
  rows_.clear();
  selection_ = -1;
  top_ = 0;
  Redraw();
}

int ListControl::AddRow(const QString& text, const QImage& picture) {
  rows_.push_back({text, picture});
  const int index = RowCount() - 1;
  // Only a row falling in the drawn range (visible rows plus the partly shown one) marks the
  // surface stale, so rows appended below view draw nothing.
  if (index >= top_ && index < top_ + VisibleRowCount() + 1) Redraw();
  return index;
}

const QImage& ListControl::Surface() const {
  if (stale_) Render();
  return surface_;
}

void ListControl::RemoveRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  rows_.erase(rows_.begin() + index);
  // Removing the selected row clears the selection; removing one above it shifts the index so it
  // still names the same row.
  if (selection_ == index) selection_ = -1;
  else if (selection_ > index) --selection_;
  top_ = std::clamp(top_, 0, std::max(0, RowCount() - 1));
  Redraw();
}

int ListControl::VisibleRowCount() const {
  // For example, height 50 with rows of 16 gives 3; a control shorter than one row still counts 1.
  return std::max(1, geometry_.height() / row_height_);
}

void ListControl::SetTopIndex(int index) {
  const int top = std::clamp(index, 0, std::max(0, RowCount() - 1));
  if (top == top_) return;
  top_ = top;
  Redraw();
}

void ListControl::SetSelection(int index) {
  if (index < -1 || index >= RowCount()) index = -1;
  const int old = selection_;
  selection_ = index;
  if (index >= 0) {
    // Scrolls just enough: with 3 visible rows and top 0, selecting row 5 sets top to 3, making it
    // the bottom row.
    if (index < top_) {
      SetTopIndex(index);
    } else if (index >= top_ + VisibleRowCount()) {
      SetTopIndex(index - VisibleRowCount() + 1);
    }
  }
  // A scroll has already redrawn, so an unchanged selection needs nothing more.
  if (old == selection_) return;
  Redraw();
}

void ListControl::UserSelect(int index) {
  SetSelection(index);
  if (on_user_select_) on_user_select_();
}

bool ListControl::UserKey(Key key) {
  if (!on_user_select_ || RowCount() == 0) return false;
  int row = selection_;
  switch (key) {
    case Key::kUp: row = row <= 0 ? 0 : row - 1; break;
    // With no selection, Down goes to the first row.
    case Key::kDown: row = row < 0 ? 0 : std::min(row + 1, RowCount() - 1); break;
    case Key::kHome: row = 0; break;
    case Key::kEnd: row = RowCount() - 1; break;
  }
  UserSelect(row);
  return true;
}

int ListControl::RowAtPoint(QPoint where) const {
  // Rows past the last one give -1.
  const int index = top_ + where.y() / row_height_;
  return index < RowCount() ? index : -1;
}

QRect ListControl::RowRect(int index) const {
  const int top = (index - top_) * row_height_;
  return QRect(0, top, geometry_.width(), row_height_);
}

void ListControl::Redraw() {
  stale_ = true;
  SurfaceChanged();
}

void ListControl::Render() const {
  // Cleared first so a null surface is not rendered again at every look.
  stale_ = false;
  if (surface_.isNull()) return;
  surface_.fill(system_colors::kWindow);
  QPainter painter(&surface_);
  painter.setFont(font_);
  const int last = std::min(RowCount(), top_ + VisibleRowCount() + 1);
  for (int i = top_; i < last; ++i) {
    DrawRow(painter, i, RowAction::kDrawEntire);
    if (i == selection_) DrawRow(painter, i, RowAction::kSelectionChanged);
  }
}

void ListControl::DrawRow(QPainter& painter, int index, RowAction action) const {
  const QRect rect = RowRect(index);
  if (rect.bottom() < 0 || rect.top() >= geometry_.height()) return;
  const RowState state{index == selection_, false};
  // save and restore keep pen, brush and font changes made for one row from reaching the next.
  painter.save();
  if (delegate_) {
    delegate_->DrawRow(painter, index, rect, state, action);
  } else {
    DrawPlainRow(painter, index, rect, state);
  }
  painter.restore();
}

void ListControl::DrawPlainRow(QPainter& painter, int index, const QRect& rect, RowState state) const {
  painter.fillRect(rect, state.selected ? system_colors::kHighlight : system_colors::kWindow);
  painter.setPen(state.selected ? system_colors::kHighlightText : system_colors::kWindowText);
  painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, rows_[index].text);
}

}  // namespace brindoma::platform
