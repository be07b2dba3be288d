// The receive area: the peer's message as it arrives, by the same rules as
// the compose area, and the clearing of both areas when a call starts or ends.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "compose/message_grid.h"
#include "net/picture_record.h"

namespace brindoma {

void BrindomaDlg::ShowReceivedItem(int kind, const QByteArray& pixels) {
  MessageGrid grid(receive_buffer, receive_blank_cell, receiver_scroll_index, receive_new_line_reference,
                   board::kReceiveColour);
  if (kind == kItemPicture) {
    grid.AddPicture(PictureRecord::ImageFromPixels(pixels));
  } else if (kind == kItemNewLine) {
    grid.NewLine(nullptr);
  } else if (kind == kItemDelete) {
    grid.Delete();
  }
  window_->InvalidateAll();
}

void BrindomaDlg::CleanBitmapWindows() {
  Trace("CleanBitmapWindows()");
  // Both areas are cleared where they are. A fresh picture for each would
  // put two screen-sized allocations through the heap at every hang-up, and a
  // peer that sends many leaves the heap fragmented and the program larger.
  const QSize size(W() - 307, H() / 2 + 9);
  for (QImage* area : {&send_buffer, &receive_buffer}) {
    if (area->size() != size || area->format() != QImage::Format_RGB32) {
      *area = QImage(size, QImage::Format_RGB32);
    }
  }
  send_buffer.fill(board::kComposeColour);
  receive_buffer.fill(board::kReceiveColour);
  send_blank_cell = send_buffer.copy(0, 0, 64, 64);
  receive_blank_cell = receive_buffer.copy(0, 0, 64, 64);
  sender_scroll_index = 0;
  receiver_scroll_index = 0;
  window_->InvalidateAll();
}

}  // namespace brindoma
