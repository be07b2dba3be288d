// Changing the cells' size while the program runs: the carer sets it in
// "Preferências" and sees it at once. Nothing shown is lost: both message
// areas keep their pictures, grown or shrunk into the new cells, and an
// open board shows its category again from the first page.
#include <QPainter>

#include "app/brindoma_dlg.h"
#include "board/board_painter.h"

namespace brindoma {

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
