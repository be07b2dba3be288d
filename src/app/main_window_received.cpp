// The receive area: the peer's message as it arrives, by the same rules as
// the compose area, and the clearing of both areas when a call starts or ends.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "net/picture_record.h"

namespace brindoma {

void BrindomaDlg::ShowReceivedItem(int kind, const QByteArray& pixels) {
  // The partner is saying something: the user should see it.
  WakeFromRest();
  if (kind == kItemPicture) {
    receive_area_.AddPicture(PictureRecord::ImageFromPixels(pixels));
    announcer_.PictureArrived();
  } else if (kind == kItemNewLine) {
    receive_area_.NewLine();
  } else if (kind == kItemDelete) {
    receive_area_.Delete();
  }
  window_->InvalidateAll();
}

void BrindomaDlg::CleanBitmapWindows() {
  Trace("CleanBitmapWindows()");
  compose_area_.Clear();
  composed_.Clear();
  receive_area_.Clear();
  window_->InvalidateAll();
}

}  // namespace brindoma
