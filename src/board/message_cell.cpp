#include "board/message_cell.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "board/cell_layout.h"

namespace brindoma {

namespace {

QFont CellFont(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

}  // namespace

QStringList MessageCellLines(const QString& words, int pixels, int width) {
  const QFontMetrics metrics(CellFont(pixels));
  QStringList lines;
  QString line;
  for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
      line = longer;
      continue;
    }
    lines << line;
    line = word;
    if (lines.size() == 2) break;
  }
  if (lines.size() < 2 && !line.isEmpty()) {
    lines << line;
    line.clear();
  }
  // The second line carries whatever is left, cut to fit; a first line of
  // one long word is cut too rather than drawn smaller.
  for (int i = 0; i < lines.size(); ++i) {
    const bool more = i == 1 && !line.isEmpty();
    if (more || metrics.horizontalAdvance(lines[i]) > width) {
      lines[i] = metrics.elidedText(more ? lines[i] + u' ' + line : lines[i], Qt::ElideRight, width);
    }
  }
  return lines;
}

QImage DrawMessageCell(const QImage& first_picture, const QString& words, int side) {
  // On a 64-pixel cell: a 38-pixel picture and two lines of 12-pixel words;
  // larger cells grow both.
  const int pixels = 12 * side / CellLayout::kClassicCell;
  const int line_height = pixels + pixels / 12 + 1;
  const QStringList lines = MessageCellLines(words, pixels, side - 4);
  const int text = line_height * 2;
  const int picture = side - text - 2;
  QImage cell(side, side, QImage::Format_RGB32);
  cell.fill(Qt::white);
  QPainter painter(&cell);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (!first_picture.isNull()) painter.drawImage(QRect((side - picture) / 2, 1, picture, picture), first_picture);
  painter.setFont(CellFont(pixels));
  painter.setPen(Qt::black);
  for (int i = 0; i < lines.size(); ++i) {
    painter.drawText(QRect(2, side - text - 1 + i * line_height, side - 4, line_height), Qt::AlignCenter, lines[i]);
  }
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(0, 0, side - 1, side - 1);
  return cell;
}

}  // namespace brindoma
