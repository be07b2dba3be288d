// Changing the cells' size while the program runs: the carer sets it in
// "Preferências" and sees it at once. Nothing shown is lost: both message
// areas keep their pictures, grown or shrunk into the new cells, and an
// open board shows its category again from the first page.
#include <QPainter>

#include "app/brindoma_dlg.h"
#include "board/board_painter.h"

namespace brindoma {

namespace {

// The area's eighteen cells, moved into the new layout at its size.
void Relayout(QImage& area, const CellLayout& from, const CellLayout& to, QSize size, const QColor& colour) {
  const QImage old = area;
  board::Refill(area, size, colour);
  QPainter painter(&area);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int p = 0; p < CellLayout::kAreaCells; ++p) {
    painter.drawImage(QRect(to.AreaCell(p), to.cell_size()), old, QRect(from.AreaCell(p), from.cell_size()));
  }
}

}  // namespace

void BrindomaDlg::ApplyCellSize() {
  const CellLayout old = layout_;
  ChooseCellSize();
  if (layout_ == old) return;
  Relayout(send_buffer, old, layout_, AreaSize(), board::kComposeColour);
  Relayout(receive_buffer, old, layout_, AreaSize(), board::kReceiveColour);
  MakeAreaCells();
  board::Refill(menu_buffer, layout_.menu_size(), board::kMenuColour);
  DrawMenuCells();
  if (scanner_.mode() == ScanMode::kBoard) {
    board_pages_.Set(pictures_->count(), BoardCapacity());
    pictures_->Want(board_pages_.first(), board_pages_.count());
    DrawBoardPage();
    scanner_.ShowBoard(board_pages_.cells());
  } else {
    board::Refill(board_buffer, BoardSize(), board::kBoardColour);
  }
  relayout_pending_ = true;
  window_->InvalidateAll();
}

}  // namespace brindoma
