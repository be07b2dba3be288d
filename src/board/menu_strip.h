// The menu strip at the top left: the picture of its four cells ("Sair",
// "Ligar", "Desligar", "Simbolos") and the four labels under them. The strip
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
  const QImage& picture() const { return picture_; }
  platform::StaticPicture* label(int i) const { return labels_[i].get(); }

 private:
  QImage picture_;
  std::array<std::unique_ptr<platform::StaticPicture>, 4> labels_;
};

}  // namespace brindoma
