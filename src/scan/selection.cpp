// What a switch press does in the main window, by what the scan shows.
#include "app/brindoma_dlg.h"
#include "dialogs/choice_dialog.h"
#include "profiles/profile_select.h"

namespace brindoma {

void BrindomaDlg::SelectHighlighted() {
  if (scanner_.mode() == ScanMode::kMenu) {
    switch (scanner_.menu_index() - 1) {
      case 0: LeaveProgram(); break;                  // "Sair"
      case 1: Call(); break;                          // "Ligar"
      case 2: HangUp(); break;                        // "Desligar"
      case 3:  // "Simbolos"
        scanner_.ShowCategoryList();
        if (scan_frame_.high()) window_->Invalidate(menu_cells_region);  // its frame goes
        break;
      default: break;  // nothing framed yet
    }
    return;
  }
  if (scanner_.mode() == ScanMode::kCategoryList) {
    if (category_list_->Selection() <= 0) {
      // "Voltar ao Menu", or a press before the list's first step.
      HideCursors();
      scanner_.ShowMenu();
      scanner_.StepMenu();  // back on "Sair", framed at once
      // One frame at a time: the list's highlight goes while the menu scans.
      if (scan_frame_.high()) category_list_->SetSelection(-1);
      window_->InvalidateAll();
    } else {
      OpenCategory();
    }
    return;
  }
  if (!scanner_.choosing_cell()) {
    // A row was framed: its cells are scanned now.
    scanner_.EnterRow();
    window_->InvalidateAll();
    return;
  }
  ApplyBoardCell();
  if (scanner_.method() == ScanMethod::kRows && scanner_.mode() == ScanMode::kBoard) {
    scanner_.BackToRows();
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

void BrindomaDlg::Call() {
  if (connection_state != CONNECTION_NONE) {
    ShowAlert(7);
    return;
  }
  int result = 0;
  {
    ProfileSelect dialog(*this);
    result = dialog.DoModal();
    if (result == 1) calling_panel_.Show(dialog.chosen_name, dialog.chosen_picture);
  }
  select_dialog_window = 0;
  if (result == 1) {
    Trace("OnConnect()");
    OnConnect();
  } else {
    Trace("No OnConnect()");
  }
}

void BrindomaDlg::HangUp() {
  if (connection_state == CONNECTION_NONE) {
    ShowAlert(4);
    return;
  }
  SendRequest(MSG_HANG_UP);
  SocketDisconnect();
  CleanBitmapWindows();
}

}  // namespace brindoma
