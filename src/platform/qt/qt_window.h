// The real window: a SurfaceWidget, QTimers keyed by id, and modal runs done
// by the program itself (own enabled flag, a nested QEventLoop), because Qt's
// own modality drops the right-button presses that a switch user's dialogs
// must still receive through the window under them.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/qt/surface_widget.h"
#include "platform/window.h"

namespace brindoma::platform::qt {

class QtPlatform;

class QtWindow : public Window {
 public:
  QtWindow(QtPlatform& platform, WindowDelegate* delegate, const WindowOptions& options);
  ~QtWindow() override;

  Handle handle() const override { return handle_; }
  QSize ClientSize() const override;
  void SetCaption(const QString& caption) override { widget_->setWindowTitle(caption); }
  void Show() override;
  void Hide() override { widget_->hide(); }
  bool IsMinimized() const override { return widget_->isMinimized(); }
  void CenterOver(const Window* other) override;
  void StartTimer(int id, int period_ms) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override;
  void Invalidate(const QRect& rect) override { widget_->RequestCorePaint(rect); }
  void InvalidateAll() override { widget_->RequestCorePaint(widget_->rect()); }
  void UpdateNow() override { widget_->RunPendingCorePaint(); widget_->update(); }
  void DrawDirect(const std::function<void(QPainter&)>& draw) override;
  const QImage& Surface() const override { return widget_->surface(); }
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return widget_->core_enabled(); }
  bool IsActive() const override { return widget_->isActiveWindow(); }
  void PostMessage(int message) override;
  int RunModal() override;
  void EndModal(int result) override;
  void SetMenuOnLeftDoubleClick(bool enabled) override { widget_->set_menu_on_double_click(enabled); }
  void CaptureInput(bool capture) override { widget_->CaptureInput(capture); }
  void AppendSystemMenu(const QString& text, int command) override { widget_->AddMenuEntry(text, command); }
  void AppendSystemMenuSeparator() override { widget_->AddMenuEntry(QString(), 0); }

  SurfaceWidget* widget() const { return widget_; }

 private:
  void Destroy();

  QtPlatform& platform_;
  WindowDelegate* delegate_;
  QtWindow* owner_;
  bool maximized_;
  Handle handle_;
  SurfaceWidget* widget_;
  std::map<int, QTimer*> timers_;
  QEventLoop* loop_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace brindoma::platform::qt
