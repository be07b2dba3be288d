/*
 * Shows a ListControl through a private View widget that paints the list's surface and turns
 * mouse, key and wheel input into the list's own calls. The list's change hooks repaint the view,
 * place it and its scroll bar, and keep the bar's range, page and value matched to the rows. The
 * scroll bar writes back through SetTopIndex. Its signals are blocked while it is synced, so the
 * write-back runs only when the user moves the bar.
 */
#include "platform/qt/qt_list_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <map>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/surface_widget.h"

namespace brindoma::platform::qt {

class QtListControl::View : public QWidget {
 public:
  View(QtListControl& list, QWidget* parent) : QWidget(parent), list_(list) {
    // The surface covers every painted pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // Copies only the damaged rectangle, from the same place on the surface.
    painter.drawImage(event->rect(), list_.Surface(), event->rect());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      const int row = list_.RowAtPoint(event->position().toPoint());
      // A negative row means that no row is under the pointer.
      if (row >= 0) list_.UserSelect(row);
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    static const std::map<int, ListControl::Key> kKeys = {{Qt::Key_Up, ListControl::Key::kUp},
                                                          {Qt::Key_Down, ListControl::Key::kDown},
                                                          {Qt::Key_Home, ListControl::Key::kHome},
                                                          {Qt::Key_End, ListControl::Key::kEnd}};
    auto it = kKeys.find(event->key());
    // Any other key, and every key on a list that takes none, goes on to the
    // window (the carer's menu keys among them).
    if (it == kKeys.end() || !list_.UserKey(it->second)) event->ignore();
  }
  void wheelEvent(QWheelEvent* event) override {
    // Moves one row for each wheel event, whatever the size of the turn; turning away from the
    // user moves toward the top.
    list_.SetTopIndex(list_.TopIndex() + (event->angleDelta().y() > 0 ? -1 : 1));
  }

 private:
  QtListControl& list_;
};

QtListControl::QtListControl(SurfaceWidget* parent, ListDelegate* delegate) : ListControl(delegate) {
  view_ = new View(*this, parent);
  // As a child of the view, the bar is placed in the view's coordinates, against its right edge.
  scroll_bar_ = new QScrollBar(Qt::Vertical, view_);
  QObject::connect(scroll_bar_, &QScrollBar::valueChanged, view_, [this](int value) {
    if (value != TopIndex()) SetTopIndex(value);
  });
  view_->show();
}

QtListControl::~QtListControl() { delete view_; }

void QtListControl::SurfaceChanged() {
  // The QPointer is null once the view is gone, and each hook then does nothing.
  if (!view_) return;
  SyncScrollBar();
  view_->update();
}

void QtListControl::GeometryChanged() {
  if (!view_) return;
  view_->setGeometry(Geometry());
  const int width = scroll_bar_->sizeHint().width();
  scroll_bar_->setGeometry(Geometry().width() - width, 0, width, Geometry().height());
  SyncScrollBar();
}

void QtListControl::VisibilityChanged() {
  if (view_) view_->setVisible(IsVisible());
}

void QtListControl::SyncScrollBar() {
  // With 30 rows and 10 visible, the range is 0 to 20 with a page of 10. With 8 rows the maximum
  // is 0 and the bar is hidden.
  const int max = std::max(0, RowCount() - VisibleRowCount());
  const QSignalBlocker block(scroll_bar_);
  scroll_bar_->setRange(0, max);
  scroll_bar_->setPageStep(VisibleRowCount());
  scroll_bar_->setValue(TopIndex());
  scroll_bar_->setVisible(max > 0);
}

}  // namespace brindoma::platform::qt
