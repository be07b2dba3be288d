// Changing the cells' size while the program runs: the carer sets it in
// "Preferências" and sees it at once. Nothing shown is lost: both message
// areas keep their pictures, grown or shrunk into the new cells, and an
// open board shows its category again from the first page.
#include <QPainter>

#include "app/brindoma_dlg.h"
#include "board/board_painter.h"

namespace brindoma {

QString BrindomaDlg::CellSizeRefusal(int wanted) const {
  const int fits = CellLayout::Fitting(wanted, screen_.client()).cell();
  if (fits >= wanted) return {};
  return QStringLiteral("Imagens de %1 píxeis não cabem neste ecrã (%2×%3): os dois quadros de mensagens e o quadro de "
                        "símbolos precisam de mais espaço. Cabem imagens de %4 píxeis.")
      .arg(wanted)
      .arg(screen_.width())
      .arg(screen_.height())
      .arg(fits);
}

void BrindomaDlg::ApplyCellSize() {
  const CellLayout old = screen_.cells();
  ChooseCellSize();
  if (screen_.cells() == old) return;
  compose_.cells().Relayout(screen_.cells(), screen_.area_size());
  receive_area_.Relayout(screen_.cells(), screen_.area_size());
  menu_.Draw(screen_.cells());
  if (scanner_.mode() == ScanMode::kBoard) {
    category_.Repage(BoardCapacity());
    DrawBoardPage();
    ScanBoard();
  } else {
    category_.ClearBoard(screen_.board_size());
  }
  painted_.set_relayout_pending(true);
  window_->InvalidateAll();
}

}  // namespace brindoma
