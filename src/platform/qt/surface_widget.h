// The QWidget that shows one core window: it presents the surface the core
// painted and turns Qt's events into the core's notices.
//
// Paint: the core's paint runs only when the core asked for a repaint or the
// window was exposed (shown, restored, or uncovered by one of our own
// dialogs). A paintEvent that Qt sends merely to present the surface again
// only copies it. The core's paints have effects (the menu highlight moves
// once per paint), so this distinction is part of the behaviour.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/window.h"

namespace brindoma::platform::qt {

class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  SurfaceWidget(WindowDelegate* delegate, QWidget* owner, Qt::WindowFlags flags);

  QImage& surface() { return surface_; }
  bool layout_fixed() const { return layout_fixed_; }
  void RequestCorePaint(const QRegion& region);
  void RunPendingCorePaint();
  // Held, a paint only presents the surface; requests wait until released.
  void set_core_paints_held(bool held) { core_paints_held_ = held; }
  bool core_enabled() const { return core_enabled_; }
  void set_core_enabled(bool enabled) { core_enabled_ = enabled; }
  int core_paints() const { return core_paints_; }
  void AddMenuEntry(const QString& text, int command) { menu_entries_.push_back({text, command}); }
  void set_menu_on_double_click(bool enabled) { menu_on_double_click_ = enabled; }
  void CaptureInput(bool capture);
  void ShowSystemMenu(QPoint where);
  // A press on one of this window's child controls.
  void ChildPressed(MouseButton button);
  void PressWhileDisabled(MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FollowSize();

  WindowDelegate* delegate_;
  QImage surface_;
  QRegion pending_;
  bool layout_fixed_ = false;
  bool core_paints_held_ = false;
  bool menu_on_double_click_ = true;
  bool core_enabled_ = true;
  bool capturing_ = false;
  bool was_active_ = false;
  int core_paints_ = 0;
  std::vector<std::pair<QString, int>> menu_entries_;
};

MouseButton ToMouseButton(Qt::MouseButton button);
// Qt's portable name of the key pressed: "Space", "Return", "1", "F7".
QString KeyName(const QKeyEvent* event);

}  // namespace brindoma::platform::qt
