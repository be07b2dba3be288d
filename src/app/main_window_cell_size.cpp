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
  compose_area_.Relayout(screen_.cells(), screen_.area_size());
  receive_area_.Relayout(screen_.cells(), screen_.area_size());
  board::Refill(menu_buffer, screen_.cells().menu_size(), board::kMenuColour);
  DrawMenuCells();
  if (scanner_.mode() == ScanMode::kBoard) {
    board_pages_.Set(pictures_->count(), BoardCapacity());
    pictures_->Want(board_pages_.first(), board_pages_.count());
    DrawBoardPage();
    scanner_.ShowBoard(board_pages_.cells());
  } else {
    board::Refill(board_buffer, screen_.board_size(), board::kBoardColour);
  }
  painted_.set_relayout_pending(true);
  window_->InvalidateAll();
}

}  // namespace brindoma
