/*
 * Turns the client area and the fitted CellLayout into frames and repaint regions. Measure, Fit
 * and LayOutPanels must run in that order, since each reads what the one before stored.
 */
#include "board/screen_layout.h"

namespace brindoma {

bool ScreenLayout::Fit(int wanted) {
  cells_ = CellLayout::Fitting(wanted, client_);
  // True only when the fitted cell size equals the size asked for.
  return cells_.cell() == wanted;
}

QRect ScreenLayout::category_list() const {
  return QRect(0, cells_.board_top(), cells_.left_column_width(), height() - 25);
}

void ScreenLayout::LayOutPanels() {
  const int left = cells_.left_column_width(), areas = cells_.areas_left();
  const int w = width(), h = height();
  // The height splits at h / 2, with send above and receive below.
  send_frame_ = QRect(QPoint(areas, 0), QPoint(w - 2, h / 2 - 1));
  receive_frame_ = QRect(QPoint(areas, h / 2), QPoint(w - 2, h - 2));
  menu_frame_ = QRect(QPoint(0, 0), QPoint(left, cells_.menu_strip_height()));
  send_region_ = QRect(areas + 2, 2, w - left - 7, h / 2 - 5);
  receive_region_ = QRect(areas + 2, h / 2 + 2, w - left - 7, h / 2 - 5);
  menu_cells_region_ = QRect(QPoint(2, 2), QSize(cells_.menu_size().width(), cells_.menu_cells_height()));
  menu_region_ = QRect(QPoint(2, 2), cells_.menu_size());
}

}  // namespace brindoma
