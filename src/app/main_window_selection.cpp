// What a switch press does in the main window, by what the scan shows.
#include "app/brindoma_dlg.h"
#include "dialogs/choice_dialog.h"

namespace brindoma {

void BrindomaDlg::SelectHighlighted() {
  if (scanner_.mode() == ScanMode::kMenu) {
    switch (scanner_.menu_index() - 1) {
      case 0: LeaveProgram(); break;                  // "Sair"
      case 1: call_.ChooseAndCall(); break;           // "Ligar"
      case 2: call_.HangUp(); break;                  // "Desligar"
      case 3:  // "Simbolos"
        if (preferences().home == HomeView::kGrid) {
          OpenHomeGrid();
          break;
        }
        scanner_.ShowCategoryList();
        if (scan_frame_.high()) window_->Invalidate(screen_.menu_cells_region());  // its frame goes
        break;
      default: break;  // nothing framed yet
    }
    return;
  }
  if (scanner_.mode() == ScanMode::kCategoryList) {
    if (category_list_->Selection() <= 0) {
      // "Voltar ao Menu", or a press before the list's first step.
      BackToMenu();
    } else {
      OpenFramedCategory();
    }
    return;
  }
  if (!scanner_.choosing_cell()) {
    // A row was framed: its cells are scanned now.
    scanner_.EnterRow();
    window_->InvalidateAll();
    return;
  }
  const BoardCell kind = category_.pages().KindAt(scanner_.board_cell());
  const bool from_home = category_.showing_home();
  ApplyBoardCell();
  // "Mais" frames its new page's first picture itself.
  if (scanner_.mode() == ScanMode::kBoard && (kind != BoardCell::kMore || scanner_.method() == ScanMethod::kRows)) {
    // A move between boards leaves the line, and so the suggestions, as
    // they were when the user last passed them: the new board is scanned
    // from the row after them, and a category opened (or its next page)
    // from its pictures' first row, since a picture is what the user came
    // for. What is skipped comes again later in the pass.
    const BoardPages& pages = category_.pages();
    int first_cell = 0;
    if (pages.lead_cells() && kind == BoardCell::kBack) first_cell = pages.lead_cells();
    if (pages.lead_cells() && (kind == BoardCell::kMore || (from_home && kind == BoardCell::kPicture))) {
      first_cell = pages.first_picture_cell();
    }
    scanner_.AfterBoardChoice(first_cell);
    window_->InvalidateAll();
  }
}

void BrindomaDlg::LeaveProgram() {
  if (preferences().confirm_exit) {
    ExitDialog question(*this);
    if (question.DoModal() != kResultYes) return;
  }
  window_->EndModal(kResultYes);
}

}  // namespace brindoma
