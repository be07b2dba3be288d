// The scan: one step a second through the menu strip, the category list or
// the board, and the half-second blink of the message cursors.
#include "app/brindoma_dlg.h"

namespace brindoma {

void BrindomaDlg::ScanStep() {
  switch_input_.rules().Arm();
  // Beneath an open window nothing scans: the user follows only the frame
  // of the window on top.
  if (!window_->IsEnabled()) return;
  if (scanner_.rest().resting()) return;
  if (switch_input_.rules().holding()) return;
  // A press the poll has not read yet came while this item was framed, so
  // it is for this item, not for the next one.
  if (PollMainSwitch()) return;
  // The framed item's name is still being said: the step comes when it ends.
  if (announcer_.HoldsStep()) {
    announcer_.WaitForName();
    return;
  }
  scanner_.pace().OnStep(*window_, TIMER_SCAN_STEP);
  switch (scanner_.mode()) {
    case ScanMode::kMenu:
      scanner_.StepMenu();
      window_->Invalidate(screen_.menu_cells_region());
      break;
    case ScanMode::kCategoryList:
      ListStep();
      break;
    case ScanMode::kBoard:
      scanner_.StepBoard();
      window_->InvalidateAll();
      break;
  }
  // A whole pass with nobody pressing: after the carer's number of them
  // the scan rests rather than step and speak for hours.
  if (scanner_.pass_ended() && scanner_.rest().PassEnded()) {
    EnterRest();
    return;
  }
  // Painted now, so that what the scan frames and what the surface shows
  // never differ, even for a press that comes before the next paint.
  window_->UpdateNow();
  TraceStep("passo");
  // Heard as it is seen: the name goes with the frame's move.
  AnnounceFramedItem();
}

void BrindomaDlg::ListStep() {
  const int row = scanner_.StepList(category_list_->RowCount());
  if (row >= 2) category_list_->SetTopIndex(row - 1);
  category_list_->SetSelection(row);
}

void BrindomaDlg::EnterRest() {
  Trace("varrimento: a descansar");
  notices_.Tell(CarerNotices::Topic::kRest, QStringLiteral("a descansar"));
  phone_.StatusChanged();
  // No frame anywhere: the list's highlight goes too, and the list itself,
  // so that the sign stands where the user looks.
  if (scanner_.mode() == ScanMode::kCategoryList) category_list_->SetSelection(-1);
  if (scanner_.mode() != ScanMode::kBoard) category_list_->SetVisible(false);
  window_->InvalidateAll();
  window_->UpdateNow();
}

bool BrindomaDlg::WakeFromRest() {
  if (!scanner_.rest().Wake()) return false;
  Trace("varrimento: acordado");
  notices_.Clear(CarerNotices::Topic::kRest);
  phone_.StatusChanged();
  // The sign goes: the board is copied again, or the list shows again.
  painted_.Forget(Panel::kBoard);
  if (scanner_.mode() != ScanMode::kBoard) category_list_->SetVisible(true);
  FrameFirstItem();
  // The first item gets a whole step, whatever woke the scan: the step
  // timer starts over rather than keep the schedule it had while resting.
  if (window_->IsTimerRunning(TIMER_SCAN_STEP)) scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
  if (window_->IsEnabled()) {
    window_->InvalidateAll();
    window_->UpdateNow();
    TraceStep("acordar");
    AnnounceFramedItem();
  }
  return true;
}

void BrindomaDlg::FrameFirstItem() {
  switch (scanner_.mode()) {
    case ScanMode::kMenu:
      scanner_.ShowMenu();
      scanner_.StepMenu();
      break;
    case ScanMode::kCategoryList:
      scanner_.ShowCategoryList();
      scanner_.StepList(category_list_->RowCount());
      ListStep();
      break;
    case ScanMode::kBoard:
      ScanBoard();
      scanner_.FrameBoardCell(0);
      break;
  }
}

void BrindomaDlg::BlinkCursors() {
  if (scanner_.mode() == ScanMode::kMenu) return;
  // The partner's cursor blinks with this user's, during a call.
  compose_.cells().Blink();
  if (call_.connected()) receive_area_.ShowCursor(compose_.cells().cursor_shown());
  window_->Invalidate(screen_.send_region());
  window_->Invalidate(screen_.receive_region());
}

void BrindomaDlg::HideCursors() {
  compose_.cells().ShowCursor(false);
  if (call_.connected()) receive_area_.ShowCursor(false);
}

}  // namespace brindoma
