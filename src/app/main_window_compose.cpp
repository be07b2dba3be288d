// The message being composed: what a board cell does to the compose area,
// and how each edit reaches the peer.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"

namespace brindoma {

namespace {

void TraceBreaks(BrindomaDlg& dlg, const std::string& prefix, const std::vector<LineBreak>& breaks) {
  dlg.Trace(prefix + "O Tamanho do new_line_reference=", static_cast<long long>(breaks.size()));
  for (const LineBreak& entry : breaks) {
    dlg.Trace(prefix + "temp_cr_reference.line_number=", entry.line_number);
    dlg.Trace(prefix + "temp_cr_reference.row_number=", entry.row_number);
  }
}

}  // namespace

QImage BrindomaDlg::CaptureBoardCell(int cell) {
  // The cell as the window shows it, read from the window's own surface so
  // that nothing lying over the window ends up in the message.
  const QRect rect(screen_.cells().BoardCellOnWindow(cell), screen_.cells().cell_size());
  if (QRect(QPoint(0, 0), window_->Surface().size()).contains(rect)) return window_->Surface().copy(rect);
  return ClassicCellPicture(cell);
}

QImage BrindomaDlg::ClassicCellPicture(int cell) const {
  // What a 64-pixel board shows in the cell: the picture on the board's blue.
  const int side = CellLayout::kClassicCell;
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(board::kBoardColour);
  if (const QImage cell_picture = category_.CellPicture(cell); !cell_picture.isNull()) {
    QPainter(&picture).drawImage(QRect(0, 0, side, side), cell_picture);
  }
  return picture;
}

void BrindomaDlg::ApplyBoardCell() {
  const int cell = scanner_.board_cell();
  if (cell == 0) {
    CloseCategory();
    return;
  }
  if (cell == category_.pages().more_cell()) {
    // The next page, framed at its first picture: a press right after
    // "Mais" chooses a picture, never a fixed cell.
    category_.NextPage();
    DrawBoardPage();
    scanner_.ShowBoard(category_.pages().cells());
    scanner_.FrameBoardCell(BoardPages::kFixedCells);
    window_->InvalidateAll();
    return;
  }
  QImage picture;
  if (cell == 1) {
    const int before = compose_area_.cursor();
    const int column = before % 6;
    Trace("(scan_index==1) sender_scroll_index=", before + 6 - column);
    if (before + 6 - column == 18) Trace("Mais de 3 linhas\n");
    compose_area_.NewLine();
    TraceBreaks(*this, "", compose_area_.breaks());
    call_.SendToPartner(MSG_NEW_LINE);
  } else if (cell == 2) {
    const bool at_row_start = compose_area_.cursor() == 6 || compose_area_.cursor() == 12;
    compose_area_.Delete();
    if (at_row_start) Trace("3º O Tamanho do new_line_reference=", static_cast<long long>(compose_area_.breaks().size()));
    call_.SendToPartner(MSG_DELETE);
  } else {
    picture = CaptureBoardCell(cell);
    const bool at_last_cell = compose_area_.cursor() == 17;
    if (at_last_cell) Trace("(sender_scroll_index==17)\n");
    compose_area_.AddPicture(picture);
    if (at_last_cell) TraceBreaks(*this, "2º ", compose_area_.breaks());
  }
  window_->InvalidateAll();
  // The peer gets the 64-pixel picture whatever size this board shows, so
  // boards of every size talk to each other; it is made from the picture
  // itself, not shrunk from the larger cell.
  if (!picture.isNull()) call_.SendPicture(screen_.cells().classic() ? picture : ClassicCellPicture(cell));
  if (!picture.isNull()) announcer_.Chosen(category_.PictureName(category_.pages().PictureAt(cell)));
  Trace("sender_scroll_index=", compose_area_.cursor());
}

}  // namespace brindoma
