// The receive area: the peer's message as it arrives, by the same rules as
// the compose area, and the clearing of both areas when a call starts or ends.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "compose/message_grid.h"
#include "net/picture_record.h"

namespace brindoma {

void BrindomaDlg::ShowReceivedItem(int kind, const QByteArray& pixels) {
  MessageGrid grid(layout_, receive_buffer, receive_blank_cell, receiver_scroll_index, receive_new_line_reference,
                   board::kReceiveColour);
  if (kind == kItemPicture) {
    grid.AddPicture(PictureRecord::ImageFromPixels(pixels));
    announcer_.PictureArrived();
  } else if (kind == kItemNewLine) {
    grid.NewLine(nullptr);
  } else if (kind == kItemDelete) {
    grid.Delete();
  }
  window_->InvalidateAll();
}

void BrindomaDlg::CleanBitmapWindows() {
  Trace("CleanBitmapWindows()");
  board::Refill(send_buffer, AreaSize(), board::kComposeColour);
  board::Refill(receive_buffer, AreaSize(), board::kReceiveColour);
  MakeAreaCells();
  sender_scroll_index = 0;
  receiver_scroll_index = 0;
  window_->InvalidateAll();
}

}  // namespace brindoma
