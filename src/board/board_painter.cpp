#include "board/board_painter.h"

#include "platform/system_colors.h"
#include "resources/artwork.h"

namespace brindoma::board {

namespace sc = platform::system_colors;

void DrawSquare(QPainter& painter, QPoint corner, int side, const QColor& colour) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QPoint a = corner, b = corner + QPoint(side, 0), c = corner + QPoint(side, side), d = corner + QPoint(0, side);
  QPolygon square({a, b, c, d, a});
  painter.drawPolyline(square);
  painter.restore();
}

void DrawEtchedFrame(QPainter& painter, const QRect& frame) {
  // `frame` holds left, top and, as right() and bottom(), the edges one
  // past the last pixel, like a desktop rectangle. Lines one pixel wide are
  // filled as rectangles: a stroked pen costs far more, at every paint.
  const int l = frame.left(), t = frame.top(), r = frame.right(), b = frame.bottom();
  auto box = [&](int l2, int t2, int r2, int b2, const QColor& colour) {
    painter.fillRect(QRect(QPoint(l2, t2), QPoint(r2 - 1, t2)), colour);
    painter.fillRect(QRect(QPoint(l2, t2), QPoint(l2, b2 - 1)), colour);
    painter.fillRect(QRect(QPoint(l2, b2 - 1), QPoint(r2 - 1, b2 - 1)), colour);
    painter.fillRect(QRect(QPoint(r2 - 1, t2), QPoint(r2 - 1, b2 - 1)), colour);
  };
  box(l + 1, t + 1, r, b, sc::kLight);
  box(l, t, r - 1, b - 1, sc::kShadow);
}

QImage CombineOr(const QImage& a, const QImage& b) {
  QImage out = a.convertToFormat(QImage::Format_RGB32);
  const QImage other = b.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height() && y < other.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(other.constScanLine(y));
    for (int x = 0; x < out.width() && x < other.width(); ++x) line[x] |= src[x];
  }
  return out;
}

QImage CombineAnd(const QImage& a, const QImage& b) {
  QImage out = a.convertToFormat(QImage::Format_RGB32);
  const QImage other = b.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height() && y < other.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(other.constScanLine(y));
    for (int x = 0; x < out.width() && x < other.width(); ++x) line[x] &= src[x];
  }
  return out;
}

void Refill(QImage& image, QSize size, const QColor& colour) {
  if (image.size() != size || image.format() != QImage::Format_RGB32) image = QImage(size, QImage::Format_RGB32);
  image.fill(colour);
}

QImage MakeCursorCell(const QImage& background) {
  // The masks are drawn for a 64-pixel cell; a larger cell gets them grown
  // pixel for pixel, so the cursor stays two clean colours.
  auto mask = [&](int id) {
    const QImage m = resources::Bitmap(id);
    return m.size() == background.size() ? m : m.scaled(background.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  };
  const QImage ored = CombineOr(background, mask(resources::kCursorOrMask));
  return CombineAnd(ored, mask(resources::kCursorAndMask));
}

}  // namespace brindoma::board
