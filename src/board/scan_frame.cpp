/*
 * Strokes the frame as a closed square path with a round-capped pen, saving and restoring the
 * painter around each stroke. The high style strokes 7 pixels of black and then 3 of yellow on the
 * same path, which leaves 2 black pixels on each side of the yellow. Erasing restrokes only the
 * widest outline in the background colour.
 */
#include "board/scan_frame.h"

#include <QPen>
#include <QPolygon>

namespace brindoma {

void ScanFrame::Stroke(QPainter& painter, QPoint corner, QSize side, int width, const QColor& colour) {
  painter.save();
  // With antialiasing off, a background-coloured stroke over the same path and width covers every
  // pixel the frame set.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QPoint a = corner, b = corner + QPoint(side.width(), 0), c = corner + QPoint(side.width(), side.height()),
               d = corner + QPoint(0, side.height());
  painter.drawPolyline(QPolygon({a, b, c, d, a}));
  painter.restore();
}

void ScanFrame::Draw(QPainter& painter, QPoint corner, QSize side) const {
  if (!high()) {
    Stroke(painter, corner, side, 5, QColor(255, 0, 0));
    return;
  }
  const QPoint out = corner - QPoint(1, 1);
  const QSize wider = side + QSize(2, 2);
  Stroke(painter, out, wider, 7, kOutlineColour);
  Stroke(painter, out, wider, 3, kBandColour);
}

void ScanFrame::Erase(QPainter& painter, QPoint corner, QSize side, const QColor& background) const {
  if (!high()) {
    Stroke(painter, corner, side, 5, background);
    return;
  }
  Stroke(painter, corner - QPoint(1, 1), side + QSize(2, 2), 7, background);
}

}  // namespace brindoma
