// Where everything stands on the main window: the cells' size (the largest
// the carer asked for that fits), the window's client area, the panels'
// etched frames and the regions a repaint asks for. The window's picture
// panels take their sizes from here.
//
//   ScreenLayout screen;
//   screen.Measure(window.ClientSize());
//   screen.Fit(preferences.cell);                       // the cells
//   screen.LayOutPanels();                              // at the first paint
//   window.Invalidate(screen.receive_region());
#pragma once

#include <QRect>
#include <QSize>

#include "board/cell_layout.h"

namespace brindoma {

class ScreenLayout {
 public:
  // The window's client area, as measured now.
  void Measure(QSize client) { client_ = client; }
  // Cells of `wanted` pixels where the whole layout fits in the client
  // area, or the largest that does. False when they had to be smaller.
  bool Fit(int wanted);
  // Puts the frames and regions where the cells and the client area say.
  void LayOutPanels();

  const CellLayout& cells() const { return cells_; }
  QSize client() const { return client_; }
  int width() const { return client_.width(); }
  int height() const { return client_.height(); }
  // The off-screen pictures of the board and of each message area.
  QSize board_size() const { return QSize(cells_.left_column_width(), height()); }
  QSize area_size() const { return QSize(width() - cells_.left_column_width() - 7, height() / 2 + 9); }
  // What of a message area's picture the window shows.
  QSize area_shown() const { return QSize(width() - cells_.left_column_width() - 7, height() / 2 - 5); }
  QRect category_list() const;
  // right() and bottom() one past the edge.
  const QRect& send_frame() const { return send_frame_; }
  const QRect& receive_frame() const { return receive_frame_; }
  const QRect& menu_frame() const { return menu_frame_; }
  const QRect& send_region() const { return send_region_; }
  const QRect& receive_region() const { return receive_region_; }
  const QRect& menu_cells_region() const { return menu_cells_region_; }
  const QRect& menu_region() const { return menu_region_; }

 private:
  CellLayout cells_;
  QSize client_;
  QRect send_frame_, receive_frame_, menu_frame_;
  QRect send_region_, receive_region_, menu_cells_region_, menu_region_;
};

}  // namespace brindoma
