// Reading the simulated screen back: which cell the red frame is on.
#pragma once

#include <QImage>

#include "board/cell_layout.h"

namespace brindoma::testing {

inline bool IsRed(const QImage& image, QPoint p) { return image.pixelColor(p) == QColor(255, 0, 0); }

// The menu cell framed in red, or -1 when none is.
inline int FramedMenuCell(const QImage& screen) {
  int framed = -1;
  for (int i = 0; i < 4; ++i) {
    const QPoint corner = CellLayout().MenuSquare(i);
    if (IsRed(screen, corner + QPoint(35, 0)) && IsRed(screen, corner + QPoint(0, 35))) framed = framed == -1 ? i : -2;
  }
  return framed;
}

// The board cell framed in red among the first `cells`, or -1.
inline int FramedBoardCell(const QImage& screen, int cells) {
  int framed = -1;
  for (int i = 0; i < cells; ++i) {
    const QPoint corner = CellLayout().BoardSquare(i);
    if (corner.y() + 69 >= screen.height()) break;
    if (IsRed(screen, corner + QPoint(35, 0)) && IsRed(screen, corner + QPoint(0, 35))) framed = framed == -1 ? i : -2;
  }
  return framed;
}

}  // namespace brindoma::testing
