#include "platform/qt/surface_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace brindoma::platform::qt {

MouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return MouseButton::kRight;
    case Qt::MiddleButton: return MouseButton::kMiddle;
    default: return MouseButton::kLeft;
  }
}

SurfaceWidget::SurfaceWidget(WindowDelegate* delegate, QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), delegate_(delegate) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
}

void SurfaceWidget::RequestCorePaint(const QRegion& region) {
  pending_ += region;
  update(region);
}

void SurfaceWidget::RunPendingCorePaint() {
  if (pending_.isEmpty() || !delegate_ || core_paints_held_) return;
  // The first paint lays the window out: from then on the surface keeps
  // its size whatever happens to the window.
  if (!layout_fixed_) {
    FollowSize();
    layout_fixed_ = true;
  }
  const QRect dirty = pending_.boundingRect();
  pending_ = QRegion();
  ++core_paints_;
  QPainter painter(&surface_);
  delegate_->OnPaint(painter, dirty);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  // The core asks for a repaint of whatever it changes, so presenting the
  // region Qt was asked for is enough; presenting the whole screen at every
  // scan step would cost more than everything else the program does idle.
  RunPendingCorePaint();
  QPainter painter(this);
  painter.drawImage(event->rect(), surface_, event->rect());
}

void SurfaceWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RequestCorePaint(rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The layout is fixed at the first paint; until then follow the window.
  if (!layout_fixed_) FollowSize();
}

void SurfaceWidget::FollowSize() {
  if (surface_.size() != size()) {
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(palette().window().color());
    QPainter(&grown).drawImage(0, 0, surface_);
    surface_ = grown;
  }
}

void SurfaceWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    if (active != was_active_) {
      was_active_ = active;
      if (delegate_) delegate_->OnActivate(active);
    }
  } else if (event->type() == QEvent::WindowStateChange) {
    if (!(windowState() & Qt::WindowMinimized)) RequestCorePaint(rect());
  }
}

void SurfaceWidget::CaptureInput(bool capture) {
  capturing_ = capture;
  if (capture) {
    grabKeyboard();
    grabMouse();
  } else {
    releaseKeyboard();
    releaseMouse();
  }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  const MouseButton button = ToMouseButton(event->button());
  if (capturing_) {
    if (delegate_) delegate_->OnButtonDown(button, event->position().toPoint());
    return;
  }
  if (!core_enabled_) {
    PressWhileDisabled(button);
    return;
  }
  if (!isActiveWindow()) {
    // The press that activates the window is its one action.
    if (delegate_) delegate_->OnMouseActivate(button);
    activateWindow();
    return;
  }
  if (delegate_) delegate_->OnButtonDown(button, event->position().toPoint());
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The carer's way to the system menu with the mouse: a left double click.
  if (core_enabled_ && menu_on_double_click_ && event->button() == Qt::LeftButton && !menu_entries_.empty()) {
    ShowSystemMenu(event->globalPosition().toPoint());
    return;
  }
  mousePressEvent(event);
}

void SurfaceWidget::ChildPressed(MouseButton button) {
  if (delegate_) delegate_->OnMouseActivate(button);
}

void SurfaceWidget::PressWhileDisabled(MouseButton button) {
  if (delegate_) delegate_->OnSetCursor(button);
}

void SurfaceWidget::ShowSystemMenu(QPoint where) {
  QMenu menu(this);
  for (const auto& [text, command] : menu_entries_) {
    if (text.isEmpty()) {
      menu.addSeparator();
    } else {
      QString label = text;
      menu.addAction(label.replace("&&", "\x01").replace("&", "").replace("\x01", "&"))->setData(command);
    }
  }
  if (QAction* chosen = menu.exec(where); chosen && delegate_) {
    delegate_->OnSystemCommand(chosen->data().toInt());
  }
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  // Holding a key down never repeats the switch.
  if (event->isAutoRepeat()) return;
  if (capturing_) {
    if (delegate_) delegate_->OnKey(KeyName(event));
    return;
  }
  if (!core_enabled_) {
    // A switch key still reaches the program, which hands it to the window
    // on top; nothing else does.
    if (delegate_) delegate_->OnKey(KeyName(event));
    return;
  }
  const bool alt_space = event->key() == Qt::Key_Space && (event->modifiers() & Qt::AltModifier);
  if ((alt_space || event->key() == Qt::Key_Menu || event->key() == Qt::Key_F10) && !menu_entries_.empty()) {
    ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    if (delegate_) delegate_->OnEscape();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter presses a dialog's default button; elsewhere it is a key like
    // any other (many switch interfaces send it), and it never ends the
    // program.
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (button->isDefault() && button->isVisible()) {
        button->click();
        return;
      }
    }
  }
  if (delegate_) delegate_->OnKey(KeyName(event));
  QWidget::keyPressEvent(event);
}

QString KeyName(const QKeyEvent* event) {
  // The key alone, without its modifiers: the keypad's 1 is "1".
  return QKeySequence(event->key()).toString(QKeySequence::PortableText);
}

void SurfaceWidget::closeEvent(QCloseEvent* event) {
  // The core decides whether and how a window closes.
  event->ignore();
  if (core_enabled_ && delegate_) delegate_->OnCloseRequest();
}

}  // namespace brindoma::platform::qt
