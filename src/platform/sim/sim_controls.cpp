/*
 * Draws the simulated controls into the window's screenshot and turns a test's left click on the
 * list into a row selection. Each Compose paints at the control's own geometry: the list copies
 * its prepared surface, the text box and button fill with system colours and draw their text, and
 * a picture with no image draws nothing.
 */
#include "platform/sim/sim_controls.h"

#include "platform/system_colors.h"

namespace brindoma::platform::sim {

SimListControl::SimListControl(SimWindow& parent, ListDelegate* delegate)
    : ListControl(delegate), parent_(parent) {
  parent_.AddChild(this);
}

void SimListControl::Compose(QPainter& painter) const { painter.drawImage(Geometry().topLeft(), Surface()); }

// Only the left button selects, and a click that lands on no row (RowAtPoint negative) is ignored.
void SimListControl::ChildClicked(MouseButton button, QPoint where) {
  if (button != MouseButton::kLeft) return;
  const int row = RowAtPoint(where);
  if (row >= 0) UserSelect(row);
}

void SimTextBox::Compose(QPainter& painter) const {
  painter.fillRect(geometry_, system_colors::kWindow);
  painter.setPen(system_colors::kWindowText);
  painter.setFont(font_);
  painter.drawText(geometry_.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

void SimStaticPicture::Compose(QPainter& painter) const {
  if (!picture_.isNull()) painter.drawImage(geometry_.topLeft(), picture_);
}

void SimPushButton::Compose(QPainter& painter) const {
  painter.fillRect(geometry_, system_colors::kButtonFace);
  painter.setPen(system_colors::kWindowText);
  painter.drawRect(geometry_.adjusted(0, 0, -1, -1));
  painter.drawText(geometry_, Qt::AlignCenter, text_);
}

}  // namespace brindoma::platform::sim
