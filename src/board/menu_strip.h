// The menu strip at the top left: the picture of its four cells ("Sair",
// "Ligar", "Desligar", "Simbolos") and the four labels under them: small
// pictures of their own, or large words drawn on the strip itself. The strip
// holds no frame; the paint draws the framed cell's over it.
//
//   MenuStrip menu;
//   menu.Create(platform, window);   // the labels, once the window exists
//   menu.Draw(cells);                // again whenever the cells change size
//   painter.drawImage(2, 2, menu.picture());
#pragma once

#include <QImage>
#include <array>
#include <memory>

#include "board/cell_layout.h"
#include "platform/platform.h"

namespace brindoma {

class MenuStrip {
 public:
  void Create(platform::Platform& platform, platform::Window& window);
  void Draw(const CellLayout& cells);
  // The words under the icons large and dark-grounded, drawn on the strip,
  // or the classic small labels; from the next Draw.
  void set_large_labels(bool large) { large_labels_ = large; }
  bool large_labels() const { return large_labels_; }
  // Where the large labels' band stands in the strip's picture.
  static QRect LargeLabelBand(const CellLayout& cells);
  const QImage& picture() const { return picture_; }
  platform::StaticPicture* label(int i) const { return labels_[i].get(); }

 private:
  QImage picture_;
  bool large_labels_ = false;
  std::array<std::unique_ptr<platform::StaticPicture>, 4> labels_;
};

}  // namespace brindoma
