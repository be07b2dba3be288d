// The receive area: the peer's message as it arrives, by the same rules as
// the compose area, and the clearing of both areas when a call starts or ends.
#include "app/brindoma_dlg.h"

#include <memory>
#include "board/board_painter.h"
#include "net/call_session.h"
#include "net/picture_record.h"

namespace brindoma {

void BrindomaDlg::ShowReceivedItem(int kind, const QByteArray& pixels) {
  // The partner is saying something: the user should see it.
  WakeFromRest();
  using Side = ConversationLog::Side;
  if (kind == kItemPicture) {
    const QImage picture = PictureRecord::ImageFromPixels(pixels);
    receive_area_.AddPicture(picture);
    if (Conversing()) conversation_.AddPicture(Side::kPartner, picture, picture_words_.WordFor(picture));
    announcer_.PictureArrived();
  } else if (kind == kItemNewLine) {
    receive_area_.NewLine();
    if (Conversing()) conversation_.EndLine(Side::kPartner);
  } else if (kind == kItemDelete) {
    receive_area_.Delete();
    if (Conversing()) conversation_.DeletePicture(Side::kPartner);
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

void BrindomaDlg::ClearMessageAreas(CallEdge edge) {
  const std::vector<MessageCategory> listed = MessageCategories();
  // Nothing the user wrote is lost to a call: each line still on screen is
  // kept under "Recentes", as if ended with "Nova linha".
  for (const ComposedLine& line : compose_.lines().lines()) {
    if (!line.empty()) RememberLine(line);
  }
  if (preferences().keep_conversation) {
    if (edge == CallEdge::kBegins) {
      conversation_.Begin(call_.CallerFor(call_.partner()).text);
      picture_words_.Build(category_.library());
    } else {
      conversation_.EndCall();
    }
  }
  CleanBitmapWindows();
  // "Recentes" or "Conversa" may have come; a list being scanned is left
  // as it is under the user's press.
  if (window_ && MessageCategories() != listed && scanner_.mode() == ScanMode::kMenu && category_list_->IsVisible()) {
    ListCategories();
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
