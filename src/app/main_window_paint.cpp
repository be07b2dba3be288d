// The main window's paint: the panels are copied from their ready pictures
// and only the highlight squares are drawn anew, so a scan step never loads
// or scales a picture.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "board/screen_signs.h"
#include "platform/system_colors.h"
#include "resources/artwork.h"

namespace brindoma {

namespace sc = platform::system_colors;

void BrindomaDlg::OnPaint(QPainter& painter, const QRect&) {
  const QSize client = window_->ClientSize();
  const QImage icon = resources::Icon(resources::kIconWindow);  // kept by the resources
  const QRect icon_rect(QPoint((client.width() - icon.width() + 1) / 2, (client.height() - icon.height() + 1) / 2),
                        icon.size());
  if (window_->IsMinimized()) {
    painter.drawImage(icon_rect.topLeft(), icon);
    // The icon covers whatever was there: once restored, every panel is
    // copied again, and what lies between them is the window's face again.
    painted_.ForgetSurface();
    painted_.set_icon_drawn(true);
    return;
  }
  if (painted_.icon_drawn()) {
    painter.fillRect(icon_rect, board::kWindowFace);
    painted_.set_icon_drawn(false);
  }
  if (!painted_.first_paint_done()) FirstPaintLayout(painter);
  if (painted_.relayout_pending()) {
    // The cells changed size: everything stands somewhere else now.
    painted_.set_relayout_pending(false);
    painter.fillRect(QRect(QPoint(0, 0), client), board::kWindowFace);
    painted_.ForgetSurface();
    painted_.set_board_frame(std::nullopt);
    LayOutPanels();
    painter.drawImage(2, 2, menu_.picture());
  }
  if (scanner_.mode() == ScanMode::kBoard) PaintBoard(painter);
  if (scanner_.mode() == ScanMode::kMenu) {
    PaintMenuStep(painter);
  } else if (scan_frame_.high() && painted_.menu_framed()) {
    // One frame at a time: the menu's goes while the list or board scans.
    painter.drawImage(2, 2, menu_.picture());
    painted_.set_menu_framed(false);
  }
  PaintMessageAreas(painter);
  // Drawn over the board or where the list stood (hidden while resting);
  // the board is copied again on waking.
  if (scanner_.rest().resting()) DrawRestSign(painter, screen_.category_list());
  painted_.Painted(window_->Surface().constBits());
}

void BrindomaDlg::FirstPaintLayout(QPainter& painter) {
  painted_.set_first_paint_done();
  // The scan starts with the first paint, on the menu's first cell; from
  // now on only its steps move the frame.
  scanner_.StepMenu();
  screen_.Measure(window_->ClientSize());
  LayOutPanels();
  PaintMessageAreas(painter);
  painter.drawImage(2, 2, menu_.picture());
  scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
  window_->StartTimer(TIMER_BLINK, kBlinkPeriodMs);
  window_->StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
  // The scan starts here, with the first item already framed.
  TraceStep("início");
  AnnounceFramedItem();
}

void BrindomaDlg::LayOutPanels() {
  category_list_->SetGeometry(screen_.category_list());
  screen_.LayOutPanels();
}

void BrindomaDlg::PaintBoard(QPainter& painter) {
  if (!painted_.AlreadyShows(Panel::kBoard, category_.board(), window_->Surface().constBits())) {
    painter.drawImage(0, screen_.cells().board_top(), category_.board());
    painted_.set_board_frame(std::nullopt);
  }
  const QSize side = screen_.cells().square_size();
  QRect framed(screen_.cells().BoardSquare(scanner_.board_cell()), side);
  if (scanner_.framing_rows()) {
    // The whole row, its cells' squares in one.
    const int row = scanner_.board_row(), cells = scanner_.RowCount(row);
    framed = QRect(screen_.cells().BoardSquare(scanner_.RowFirst(row)),
                   QSize((cells - 1) * screen_.cells().pitch() + screen_.cells().square(), screen_.cells().square()));
  }
  // Several steps may share one paint (a minimized window paints nothing):
  // the frame the surface still shows goes too, not only the last one's.
  if (const auto& shown = painted_.board_frame(); shown && *shown != framed) {
    scan_frame_.Erase(painter, shown->topLeft(), shown->size(), board::kBoardColour);
  }
  scan_frame_.Erase(painter, screen_.cells().BoardSquare(scanner_.previous_board_cell()), side, board::kBoardColour);
  if (!window_->IsEnabled() || scanner_.rest().resting()) {
    // A window over this one shows the only frame; a resting scan shows none.
    scan_frame_.Erase(painter, framed.topLeft(), framed.size(), board::kBoardColour);
    painted_.set_board_frame(std::nullopt);
    return;
  }
  scan_frame_.Draw(painter, framed.topLeft(), framed.size());
  painted_.set_board_frame(framed);
}

void BrindomaDlg::PaintMenuStep(QPainter& painter) {
  // The strip's picture holds no frame: the one framed cell is drawn over it,
  // wherever the scan stands. A paint never moves it.
  painter.drawImage(2, 2, menu_.picture());
  const int framed = scanner_.menu_index() - 1;
  painted_.set_menu_framed(framed >= 0 && window_->IsEnabled() && !scanner_.rest().resting());
  if (painted_.menu_framed()) scan_frame_.Draw(painter, screen_.cells().MenuSquare(framed), screen_.cells().square_size());
}

void BrindomaDlg::PaintMessageAreas(QPainter& painter) {
  const QSize shown = screen_.area_shown();
  const uchar* surface = window_->Surface().constBits();
  const int left = screen_.cells().areas_left() + 2;
  // Who the call is with, beside the partner's messages; when it goes, the
  // area beneath is copied again.
  const bool tag = preferences().show_partner && call_.connected();
  if (tag != painted_.partner_tag()) {
    painted_.Forget(Panel::kReceive);
    painted_.set_partner_tag(tag);
  }
  if (!painted_.AlreadyShows(Panel::kCompose, compose_.cells().picture(), surface)) {
    painter.drawImage(QPoint(left, 2), compose_.cells().picture(), QRect(QPoint(0, 0), shown));
  }
  if (!painted_.AlreadyShows(Panel::kReceive, receive_area_.picture(), surface)) {
    painter.drawImage(QPoint(left, screen_.height() / 2 + 2), receive_area_.picture(), QRect(QPoint(0, 0), shown));
  }
  if (tag) {
    DrawPartnerTag(painter, QRect(QPoint(left, screen_.height() / 2 + 2), shown), screen_.cells(),
                   call_.partner_shown().text, call_.partner_shown().picture);
  }
  call_.calling_panel().Paint(painter, screen_.receive_region());
  board::DrawEtchedFrame(painter, screen_.send_frame());
  board::DrawEtchedFrame(painter, screen_.receive_frame());
  board::DrawEtchedFrame(painter, screen_.menu_frame());
}

void BrindomaDlg::DrawRow(QPainter& painter, int index, const QRect& rect, platform::RowState state,
                          platform::RowAction action) {
  if (index < 0) return;
  const auto& row = category_list_->RowAt(index);
  const int top = rect.top();
  const int bottom = rect.top() + rect.height();
  const QFontMetrics metrics(painter.font());
  const int y = (top + bottom - metrics.height()) / 2;
  const QRect text_rect(70, y, metrics.horizontalAdvance(row.text), metrics.height());
  if (action == platform::RowAction::kDrawEntire) {
    if (!row.picture.isNull()) painter.drawImage(rect.left() + 1, top + 1, row.picture);
    painter.fillRect(text_rect, sc::kWindow);
    painter.setPen(sc::kWindowText);
    painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop, row.text);
    return;
  }
  // Highlight colours only for the selected state alone; selected and
  // focused together draws as not selected.
  const bool highlight = state.selected && !state.focused;
  const QColor fill = highlight ? sc::kHighlight : sc::kWindow;
  painter.fillRect(QRect(QPoint(rect.left() + 66, top), QPoint(1000, top + 66 - 1)), fill);
  painter.setPen(highlight ? sc::kHighlightText : sc::kWindowText);
  painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop, row.text);
}

}  // namespace brindoma
