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
        item.name = item.index == 0 && category_.pages().suggestions() ? QStringLiteral("Sugestões")
                                                                        : QStringLiteral("Linha %1").arg(item.index + 1);
        break;
      }
      const int cell = item.index = scanner_.board_cell();
      switch (category_.pages().KindAt(cell)) {
        case BoardCell::kBack:
          item.name = category_.showing_home() ? QStringLiteral("Voltar ao Menu") : QStringLiteral("Voltar");
          break;
        case BoardCell::kNewLine: item.name = QStringLiteral("Nova linha"); break;
        case BoardCell::kDelete: item.name = QStringLiteral("Apagar"); break;
        case BoardCell::kSpeak: item.name = QStringLiteral("Falar"); break;
        case BoardCell::kMore: item.name = QStringLiteral("Mais"); break;
        case BoardCell::kSuggestion: {
          const OpenCategory::Suggestion* suggestion = category_.SuggestionAt(cell);
          if (suggestion) item.name = suggestion->speak() ? QStringLiteral("Falar") : SpokenPictureName(suggestion->path);
          break;
        }
        case BoardCell::kPicture:
        case BoardCell::kNone: item.name = category_.PictureName(category_.pages().PictureAt(cell)); break;
      }
      break;
    }
  }
  return item;
}

void BrindomaDlg::AnnounceFramedItem() {
  // Nothing to work out unless names are said; beneath another window, or
  // while the scan rests, nothing is said at all.
  if (announcer_.says_framed_names() && window_->IsEnabled() && !scanner_.rest().resting()) {
    announcer_.Framed(CurrentFramedItem());
  }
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

void BrindomaDlg::OnLineHeard() {
  // Until now a press would only have stopped the line: the item framed
  // while it was said gets a whole step from here.
  if (!window_ || !window_->IsEnabled() || !window_->IsTimerRunning(TIMER_SCAN_STEP)) return;
  scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
}

void BrindomaDlg::OnSpeechLost(const QString& why) {
  // Said where the carer looks, without stopping the scan with a box.
  notices_.Tell(CarerNotices::Topic::kSpeech, QStringLiteral("sem som: ") + why);
}

}  // namespace brindoma
