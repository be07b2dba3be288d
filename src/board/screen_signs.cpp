/*
 * Paints two overlays and saves and restores the painter around each one: the call partner's tag,
 * placed by PartnerTagRect beside or below a message area's columns, and the rest sign. Both use
 * the same font family and dark text colour.
 */
#include "board/screen_signs.h"

#include <QFont>
#include <algorithm>

namespace brindoma {

namespace {

QFont SignFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Near black on white and on the pale ground: far above 7:1.
const QColor kSignText(20, 20, 60);
const QColor kRestGround(232, 238, 248);

}  // namespace

QRect PartnerTagRect(const QRect& area, const CellLayout& cells) {
  constexpr int kHeight = 84, kWidest = 300, kNarrowest = 170;
  const int columns_end = area.left() + CellLayout::kAreaColumns * cells.pitch() + 10;
  const int room = area.right() - columns_end - 6;
  // With at least 170 pixels of room past the columns and a 6-pixel margin, the tag stands at the
  // top, up to 300 wide; 250 pixels of room gives a 250-wide tag.
  if (room >= kNarrowest) return QRect(columns_end, area.top() + 6, std::min(room, kWidest), kHeight);
  // Otherwise the tag goes to the bottom right corner, 300 wide or the area's width less 12 when
  // that is narrower.
  const int width = std::min(kWidest, area.width() - 12);
  return QRect(area.right() - width - 6, area.bottom() - kHeight - 6, width, kHeight);
}

void DrawPartnerTag(QPainter& painter, const QRect& area, const CellLayout& cells, const QString& name,
                    const QImage& picture) {
  const QRect plate = PartnerTagRect(area, cells);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(QPen(kSignText, 2));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(plate).adjusted(1, 1, -1, -1), 8, 8);
  int text_left = plate.left() + 10;
  if (!picture.isNull()) {
    painter.drawImage(QRect(plate.left() + 10, plate.top() + 10, 64, 64), picture);
    // The 64-pixel picture and a 10-pixel gap move the text 74 pixels right.
    text_left += 74;
  }
  const QRect text(text_left, plate.top() + 8, plate.right() - text_left - 8, plate.height() - 16);
  painter.setPen(kSignText);
  painter.setFont(SignFont(16, false));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Em chamada com"));
  painter.setFont(SignFont(22, true));
  const QString shown = QFontMetrics(painter.font()).elidedText(name, Qt::ElideRight, text.width());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom, shown);
  painter.restore();
}

void DrawRestSign(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.fillRect(rect, kRestGround);
  painter.setPen(kSignText);
  // The font is a tenth of the rect's width, held between 22 and 40 pixels, so a 300-wide rect
  // gets 30.
  painter.setFont(SignFont(std::clamp(rect.width() / 10, 22, 40), true));
  painter.drawText(rect.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, kRestSignText);
  painter.restore();
}

}  // namespace brindoma
