#include "board/menu_strip.h"

#include <QPainter>

#include "board/board_painter.h"
#include "resources/artwork.h"

namespace brindoma {

void MenuStrip::Create(platform::Platform& platform, platform::Window& window) {
  for (auto& label : labels_) label = platform.CreateStaticPicture(window);
}

void MenuStrip::Draw(const CellLayout& cells) {
  static const int kIcons[4] = {resources::kRedX, resources::kPhonesRing, resources::kPhoneWall, resources::kArrowDown};
  static const int kLabels[4] = {resources::kLabelSair, resources::kLabelLigar, resources::kLabelDesligar,
                                 resources::kLabelSimbolos};
  board::Refill(picture_, cells.menu_size(), board::kMenuColour);
  QPainter painter(&picture_);
  // Larger cells grow the icons and their words with them.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !cells.classic());
  for (int i = 0; i < 4; ++i) {
    painter.drawImage(QRect(cells.MenuIconInBuffer(i), cells.cell_size()), resources::Bitmap(kIcons[i]));
    if (!labels_[i]) continue;
    const QImage label = resources::Bitmap(kLabels[i]);
    labels_[i]->SetGeometry(QRect(cells.MenuLabel(i), cells.label_size()));
    labels_[i]->SetPicture(cells.classic() ? label
                                           : label.scaled(cells.label_size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

}  // namespace brindoma
