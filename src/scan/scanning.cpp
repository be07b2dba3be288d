// The scan: one step a second through the menu strip, the category list or
// the board, and the half-second blink of the message cursors.
#include "app/brindoma_dlg.h"

namespace brindoma {

void BrindomaDlg::ScanStep() {
  switch_armed = 1;
  // Beneath an open window nothing scans: the user follows only the frame
  // of the window on top.
  if (!window_->IsEnabled()) return;
  // A press the poll has not read yet came while this item was framed, so
  // it is for this item, not for the next one.
  if (PollMainSwitch()) return;
  scan_pace_.OnStep(*window_, TIMER_SCAN_STEP);
  if (menu_mode == 1) {
    // The paint this asks for moves the menu highlight.
    window_->Invalidate(menu_cells_region);
  } else if (category_list_mode == 1) {
    ListStep();
  } else {
    previous_scan_index = scan_index;
    scan_index = scan_index == board_cell_count - 1 ? 0 : scan_index + 1;
    window_->InvalidateAll();
  }
  // Painted now, so that what the scan frames and what the surface shows
  // never differ, even for a press that comes before the next paint.
  window_->UpdateNow();
}

void BrindomaDlg::ListStep() {
  if (list_scan_index == category_list_->RowCount() + 1) list_scan_index = 1;
  if (list_scan_index >= 3) category_list_->SetTopIndex(list_scan_index - 2);
  category_list_->SetSelection(list_scan_index - 1);
  ++list_scan_index;
}

void BrindomaDlg::BlinkCursors() {
  if (menu_mode != 0) return;
  const bool blank = cursor_phase == 1;
  PutAreaCell(send_buffer, sender_scroll_index, blank ? send_blank_cell : send_cursor_cell);
  if (connection_state != CONNECTION_NONE) {
    PutAreaCell(receive_buffer, receiver_scroll_index, blank ? receive_blank_cell : receive_cursor_cell);
  }
  cursor_phase = 1 - cursor_phase;
  window_->Invalidate(send_region);
  window_->Invalidate(receive_region);
}

void BrindomaDlg::HideCursors() {
  PutAreaCell(send_buffer, sender_scroll_index, send_blank_cell);
  if (connection_state != CONNECTION_NONE) PutAreaCell(receive_buffer, receiver_scroll_index, receive_blank_cell);
}

}  // namespace brindoma
