// The receive area: the peer's message as it arrives, by the same rules as
// the compose area, and the clearing of both areas when a call starts or ends.
#include "app/brindoma_dlg.h"

#include <memory>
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

void BrindomaDlg::PhonePicture(const QImage& picture, const QString& word) {
  if (!window_) return;
  WakeFromRest();
  receive_area_.AddPicture(picture);
  announcer_.PictureArrived();
  announcer_.Chosen(word);
  window_->InvalidateAll();
}

void BrindomaDlg::PhoneNewLine() {
  if (!window_) return;
  WakeFromRest();
  receive_area_.NewLine();
  window_->InvalidateAll();
}

void BrindomaDlg::PhoneDelete() {
  if (!window_) return;
  receive_area_.Delete();
  window_->InvalidateAll();
}

bool BrindomaDlg::CanAskQuestion() const {
  return window_ && platform_.TopModalWindow() == window_->handle();
}

QuestionAnswer BrindomaDlg::AskQuestion(const QImage& picture) {
  if (!window_) return QuestionAnswer::kNone;
  WakeFromRest();
  PictureQuestionDialog question(*this, picture);
  switch (question.DoModal()) {
    case kResultYes: return QuestionAnswer::kYes;
    case kResultNo: return QuestionAnswer::kNo;
    default: return QuestionAnswer::kNone;
  }
}

void BrindomaDlg::CleanBitmapWindows() {
  Trace("CleanBitmapWindows()");
  // What was written so far was sent, or shown: it is learnt before it goes.
  history_.Add(suggestions_.LineEnded(compose_.lines().current()));
  compose_.Clear();
  receive_area_.Clear();
  phone_.Cleared();
  window_->InvalidateAll();
}

}  // namespace brindoma
