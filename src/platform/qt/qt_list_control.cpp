#include "platform/qt/qt_list_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/surface_widget.h"

namespace brindoma::platform::qt {

class QtListControl::View : public QWidget {
 public:
  View(QtListControl& list, QWidget* parent) : QWidget(parent), list_(list) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect(), list_.Surface(), event->rect());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      const int row = list_.RowAtPoint(event->position().toPoint());
      if (row >= 0) list_.UserSelect(row);
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    list_.SetTopIndex(list_.TopIndex() + (event->angleDelta().y() > 0 ? -1 : 1));
  }

 private:
  QtListControl& list_;
};

QtListControl::QtListControl(SurfaceWidget* parent, ListDelegate* delegate) : ListControl(delegate) {
  view_ = new View(*this, parent);
  scroll_bar_ = new QScrollBar(Qt::Vertical, view_);
  QObject::connect(scroll_bar_, &QScrollBar::valueChanged, view_, [this](int value) {
    if (value != TopIndex()) SetTopIndex(value);
  });
  view_->show();
}

QtListControl::~QtListControl() { delete view_; }

void QtListControl::SurfaceChanged() {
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
  const int max = std::max(0, RowCount() - VisibleRowCount());
  const QSignalBlocker block(scroll_bar_);
  scroll_bar_->setRange(0, max);
  scroll_bar_->setPageStep(VisibleRowCount());
  scroll_bar_->setValue(TopIndex());
  scroll_bar_->setVisible(max > 0);
}

}  // namespace brindoma::platform::qt
