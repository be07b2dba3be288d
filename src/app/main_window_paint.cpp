// The main window's paint: the panels are copied from their ready pictures
// and only the highlight squares are drawn anew, so a scan step never loads
// or scales a picture.
#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "platform/system_colors.h"
#include "resources/artwork.h"

namespace brindoma {

namespace sc = platform::system_colors;

void BrindomaDlg::OnPaint(QPainter& painter, const QRect&) {
  const QSize client = window_->ClientSize();
  const QRect icon_rect(QPoint((client.width() - window_icon_.width() + 1) / 2,
                               (client.height() - window_icon_.height() + 1) / 2),
                        window_icon_.size());
  if (window_->IsMinimized()) {
    painter.drawImage(icon_rect.topLeft(), window_icon_);
    // The icon covers whatever was there: once restored, every panel is
    // copied again, and what lies between them is the window's face again.
    shown_surface_ = nullptr;
    icon_drawn_ = true;
    return;
  }
  if (icon_drawn_) {
    painter.fillRect(icon_rect, board::kWindowFace);
    icon_drawn_ = false;
  }
  if (first_paint == 1) FirstPaintLayout(painter);
  if (relayout_pending_) {
    // The cells changed size: everything stands somewhere else now.
    relayout_pending_ = false;
    painter.fillRect(QRect(QPoint(0, 0), client), board::kWindowFace);
    shown_surface_ = nullptr;
    board_frame_shown_.reset();
    LayOutPanels();
    painter.drawImage(2, 2, menu_buffer);
  }
  if (scanner_.mode() == ScanMode::kBoard) PaintBoard(painter);
  if (scanner_.mode() == ScanMode::kMenu) {
    PaintMenuStep(painter);
  } else if (scan_frame_.high() && menu_frame_shown_) {
    // One frame at a time: the menu's goes while the list or board scans.
    painter.drawImage(2, 2, menu_buffer);
    menu_frame_shown_ = false;
  }
  PaintMessageAreas(painter);
  shown_surface_ = window_->Surface().constBits();
}

void BrindomaDlg::FirstPaintLayout(QPainter& painter) {
  first_paint = 0;
  // The scan starts with the first paint, on the menu's first cell; from
  // now on only its steps move the frame.
  scanner_.StepMenu();
  client_rect = QRect(QPoint(0, 0), window_->ClientSize());
  LayOutPanels();
  PaintMessageAreas(painter);
  painter.drawImage(2, 2, menu_buffer);
  scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
  window_->StartTimer(TIMER_BLINK, kBlinkPeriodMs);
  window_->StartTimer(TIMER_SWITCH_POLL, kPollPeriodMs);
  // The scan starts here, with the first item already framed.
  TraceStep("início");
  AnnounceFramedItem();
}

void BrindomaDlg::LayOutPanels() {
  const int left = layout_.left_column_width(), areas = layout_.areas_left();
  category_list_->SetGeometry(QRect(0, layout_.board_top(), left, H() - 25));
  send_frame = QRect(QPoint(areas, 0), QPoint(W() - 2, H() / 2 - 1));
  receive_frame = QRect(QPoint(areas, H() / 2), QPoint(W() - 2, H() - 2));
  menu_frame = QRect(QPoint(0, 0), QPoint(left, layout_.menu_strip_height()));
  send_region = QRect(areas + 2, 2, W() - left - 7, H() / 2 - 5);
  receive_region = QRect(areas + 2, H() / 2 + 2, W() - left - 7, H() / 2 - 5);
  menu_cells_region = QRect(QPoint(2, 2), QSize(layout_.menu_size().width(), layout_.menu_cells_height()));
  menu_region = QRect(QPoint(2, 2), layout_.menu_size());
}

// A panel whose picture is the one the surface already shows is not copied
// again: the pixels would be the same, and at full screen the two message
// areas alone are megabytes a step. Any change to a picture changes its
// cache key, and a new surface shows nothing yet.
bool BrindomaDlg::PanelShown(const QImage& picture, qint64& shown_key) {
  const bool same_surface = window_->Surface().constBits() == shown_surface_;
  const bool shown = same_surface && picture.cacheKey() == shown_key;
  shown_key = picture.cacheKey();
  return shown;
}

void BrindomaDlg::PaintBoard(QPainter& painter) {
  if (!PanelShown(board_buffer, shown_board_key_)) {
    painter.drawImage(0, layout_.board_top(), board_buffer);
    board_frame_shown_.reset();
  }
  const QSize side = layout_.square_size();
  QRect framed(layout_.BoardSquare(scanner_.board_cell()), side);
  if (scanner_.framing_rows()) {
    // The whole row, its cells' squares in one.
    const int row = scanner_.board_row(), cells = scanner_.RowCount(row);
    framed = QRect(layout_.BoardSquare(scanner_.RowFirst(row)),
                   QSize((cells - 1) * layout_.pitch() + layout_.square(), layout_.square()));
  }
  // Several steps may share one paint (a minimized window paints nothing):
  // the frame the surface still shows goes too, not only the last one's.
  if (board_frame_shown_ && *board_frame_shown_ != framed) {
    scan_frame_.Erase(painter, board_frame_shown_->topLeft(), board_frame_shown_->size(), board::kBoardColour);
  }
  scan_frame_.Erase(painter, layout_.BoardSquare(scanner_.previous_board_cell()), side, board::kBoardColour);
  if (!window_->IsEnabled()) {
    // A window over this one shows the only frame.
    scan_frame_.Erase(painter, framed.topLeft(), framed.size(), board::kBoardColour);
    board_frame_shown_.reset();
    return;
  }
  scan_frame_.Draw(painter, framed.topLeft(), framed.size());
  board_frame_shown_ = framed;
}

void BrindomaDlg::PaintMenuStep(QPainter& painter) {
  // The strip's picture holds no frame: the one framed cell is drawn over it,
  // wherever the scan stands. A paint never moves it.
  painter.drawImage(2, 2, menu_buffer);
  const int framed = scanner_.menu_index() - 1;
  menu_frame_shown_ = framed >= 0 && window_->IsEnabled();
  if (menu_frame_shown_) scan_frame_.Draw(painter, layout_.MenuSquare(framed), layout_.square_size());
}

void BrindomaDlg::PaintMessageAreas(QPainter& painter) {
  const QSize shown(W() - layout_.left_column_width() - 7, H() / 2 - 5);
  const int left = layout_.areas_left() + 2;
  if (!PanelShown(compose_area_.picture(), shown_send_key_)) {
    painter.drawImage(QPoint(left, 2), compose_area_.picture(), QRect(QPoint(0, 0), shown));
  }
  if (!PanelShown(receive_area_.picture(), shown_receive_key_)) {
    painter.drawImage(QPoint(left, H() / 2 + 2), receive_area_.picture(), QRect(QPoint(0, 0), shown));
  }
  call_.calling_panel().Paint(painter, receive_region);
  board::DrawEtchedFrame(painter, send_frame);
  board::DrawEtchedFrame(painter, receive_frame);
  board::DrawEtchedFrame(painter, menu_frame);
}

void BrindomaDlg::DrawMenuCells() {
  static const int kIcons[4] = {resources::kRedX, resources::kPhonesRing, resources::kPhoneWall, resources::kArrowDown};
  static const int kLabels[4] = {resources::kLabelSair, resources::kLabelLigar, resources::kLabelDesligar,
                                 resources::kLabelSimbolos};
  QPainter painter(&menu_buffer);
  // Larger cells grow the icons and their words with them.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !layout_.classic());
  for (int i = 0; i < 4; ++i) {
    painter.drawImage(QRect(layout_.MenuIconInBuffer(i), layout_.cell_size()), resources::Bitmap(kIcons[i]));
    const QImage label = resources::Bitmap(kLabels[i]);
    menu_labels_[i]->SetGeometry(QRect(layout_.MenuLabel(i), layout_.label_size()));
    menu_labels_[i]->SetPicture(layout_.classic() ? label
                                                  : label.scaled(layout_.label_size(), Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
  }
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
