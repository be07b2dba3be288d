#include "board/menu_strip.h"

#include <QFontMetrics>
#include <QPainter>

#include "board/board_painter.h"
#include "resources/artwork.h"

namespace brindoma {

void MenuStrip::Create(platform::Platform& platform, platform::Window& window) {
  for (auto& label : labels_) label = platform.CreateStaticPicture(window);
}

namespace {

// Large labels: near white on a dark band (about 15:1), 16 pixels on
// 64-pixel cells; a long word narrows its letters rather than shrink.
const QColor kLabelBand(24, 24, 88);
const QColor kLabelText(255, 255, 255);

void DrawLargeLabel(QPainter& painter, const QRect& rect, const QString& text) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(rect.height() * 16 / 20);
  font.setBold(true);
  for (int stretch = 100; stretch >= 70; stretch -= 5) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(text) <= rect.width()) break;
  }
  painter.setFont(font);
  painter.setPen(kLabelText);
  painter.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace

QRect MenuStrip::LargeLabelBand(const CellLayout& cells) {
  const int height = 20 * cells.cell() / CellLayout::kClassicCell;
  return QRect(0, cells.menu_size().height() - height, cells.menu_size().width(), height);
}

void MenuStrip::Draw(const CellLayout& cells) {
  static const int kIcons[4] = {resources::kRedX, resources::kPhonesRing, resources::kPhoneWall, resources::kArrowDown};
  static const int kLabels[4] = {resources::kLabelSair, resources::kLabelLigar, resources::kLabelDesligar,
                                 resources::kLabelSimbolos};
  board::Refill(picture_, cells.menu_size(), board::kMenuColour);
  QPainter painter(&picture_);
  // Larger cells grow the icons and their words with them.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !cells.classic());
  static const char* kWords[4] = {"Sair", "Ligar", "Desligar", "Simbolos"};
  for (int i = 0; i < 4; ++i) {
    painter.drawImage(QRect(cells.MenuIconInBuffer(i), cells.cell_size()), resources::Bitmap(kIcons[i]));
    if (large_labels_) {
      // Drawn on the strip itself, each word centred under its icon and
      // as wide as the cell's pitch.
      if (i == 0) painter.fillRect(LargeLabelBand(cells), kLabelBand);
      const QRect band = LargeLabelBand(cells);
      DrawLargeLabel(painter, QRect(cells.MenuIconInBuffer(i).x() - 3, band.top(), cells.pitch() - 1, band.height()),
                     QString::fromUtf8(kWords[i]));
      if (labels_[i]) labels_[i]->SetVisible(false);
      continue;
    }
    if (!labels_[i]) continue;
    labels_[i]->SetVisible(true);
    const QImage label = resources::Bitmap(kLabels[i]);
    labels_[i]->SetGeometry(QRect(cells.MenuLabel(i), cells.label_size()));
    labels_[i]->SetPicture(cells.classic() ? label
                                           : label.scaled(cells.label_size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

}  // namespace brindoma
