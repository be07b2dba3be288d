#include "board/cell_layout.h"

namespace brindoma {

CellLayout CellLayout::Fitting(int wanted, QSize client) {
  for (int cell : {128, 96}) {
    if (cell > wanted) continue;
    const CellLayout layout(cell);
    if (layout.Fits(client)) return layout;
  }
  return CellLayout();
}

bool CellLayout::Fits(QSize client) const {
  // Each area shows W - left - 7 by H / 2 - 5 pixels; its last cell ends
  // at the corner of the grid. The board needs the fixed cells and a
  // picture's row beneath them.
  const QPoint last = AreaCell(kAreaCells - 1) + QPoint(cell_, cell_);
  const bool areas = last.x() <= client.width() - left_column_width() - 7 && last.y() <= client.height() / 2 - 5;
  return areas && BoardCapacity(client.height()) >= 2 * kBoardColumns;
}

int CellLayout::BoardCapacity(int height) const {
  const int bottom_of_first_square = BoardSquare(0).y() + square() + kPenWidth / 2 + 1;
  const int rows = height >= bottom_of_first_square ? (height - bottom_of_first_square) / pitch() + 1 : 0;
  return rows * kBoardColumns;
}

}  // namespace brindoma
