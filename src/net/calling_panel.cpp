/*
 * Draws the calling panel: a fixed 300 by 120 frame centred in the given area, with the contact's
 * picture at its top left and the words "A ligar a" and the name beside it.
 */
#include "net/calling_panel.h"

#include "board/board_painter.h"
#include "platform/system_colors.h"

namespace brindoma {

QRect CallingPanel::Frame(const QRect& area) {
  QRect frame(0, 0, 300, 120);
  frame.moveCenter(area.center());
  return frame;
}

void CallingPanel::Paint(QPainter& painter, const QRect& area) const {
  if (!shown_) return;
  const QRect frame = Frame(area);
  painter.save();
  painter.fillRect(frame, board::kWindowFace);
  board::DrawEtchedFrame(painter, frame);
  const QRect picture(frame.topLeft() + QPoint(20, 20), kPictureSize);
  if (!picture_.isNull()) painter.drawImage(picture, picture_);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(platform::system_colors::kWindowText);
  // With the frame at x 0, the 80-pixel picture ends at 99, so the text runs from 115 for 174
  // pixels.
  const QRect text(picture.right() + 16, frame.top() + 20, frame.right() - picture.right() - 26, 80);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QStringLiteral("A ligar a\n") + name_);
  painter.restore();
}

}  // namespace brindoma
