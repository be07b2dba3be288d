// What the main window says: the framed item's name as the scan moves.
#include "app/brindoma_dlg.h"
#include "speech/framed_item.h"

namespace brindoma {

FramedItem BrindomaDlg::CurrentFramedItem() const {
  static const QString kMenuNames[Scanner::kMenuCells] = {QStringLiteral("Sair"), QStringLiteral("Ligar"),
                                                          QStringLiteral("Desligar"), QStringLiteral("Símbolos")};
  FramedItem item;
  item.mode = scanner_.mode();
  switch (item.mode) {
    case ScanMode::kMenu:
      item.index = scanner_.menu_index() - 1;
      if (item.index >= 0) item.name = kMenuNames[item.index];
      break;
    case ScanMode::kCategoryList:
      item.index = category_list_->Selection();
      if (item.index >= 0 && item.index < category_list_->RowCount()) item.name = category_list_->RowAt(item.index).text;
      break;
    case ScanMode::kBoard: {
      if (scanner_.framing_rows()) {
        item.row = true;
        item.index = scanner_.board_row();
        item.name = QStringLiteral("Linha %1").arg(item.index + 1);
        break;
      }
      const int cell = item.index = scanner_.board_cell();
      if (cell == 0) item.name = QStringLiteral("Voltar");
      else if (cell == 1) item.name = QStringLiteral("Nova linha");
      else if (cell == 2) item.name = QStringLiteral("Apagar");
      else if (cell == category_.pages().more_cell()) item.name = QStringLiteral("Mais");
      else item.name = category_.PictureName(category_.pages().PictureAt(cell));
      break;
    }
  }
  return item;
}

void BrindomaDlg::AnnounceFramedItem() {
  // Nothing to work out unless names are said; beneath another window
  // nothing is said at all.
  if (announcer_.says_framed_names() && window_->IsEnabled()) announcer_.Framed(CurrentFramedItem());
}

void BrindomaDlg::OnNameHeard() {
  // The step the name held back comes now, and the next a whole step later;
  // a dialog that scans over this window is told to step.
  if (!window_) return;
  notices_.Clear(CarerNotices::Topic::kSpeech);  // the voice is heard again
  if (!window_->IsEnabled()) {
    const platform::Window::Handle top = platform_.TopModalWindow();
    if (top != window_->handle() && platform_.WindowExists(top)) platform_.PostMessage(top, NAME_HEARD_MESSAGE);
    return;
  }
  if (!window_->IsTimerRunning(TIMER_SCAN_STEP)) return;
  ScanStep();
  scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
}

void BrindomaDlg::OnSpeechLost(const QString& why) {
  // Said where the carer looks, without stopping the scan with a box.
  notices_.Tell(CarerNotices::Topic::kSpeech, QStringLiteral("sem som: ") + why);
}

}  // namespace brindoma
