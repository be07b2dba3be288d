// A simulated top-level window: a real QImage surface, timers on virtual
// time, paints that run when nothing else is due, nested modal runs on the
// copy's thread. Child controls draw themselves over the surface in
// Screenshot(), as they would on a screen.
#pragma once

#include <QStringList>

#include <QRegion>
#include <map>
#include <vector>

#include "platform/sim/sim_world.h"
#include "platform/window.h"

namespace brindoma::platform::sim {

class SimPlatform;

// What a window needs of a child control to show it and route clicks.
class SimChild {
 public:
  virtual ~SimChild() = default;
  virtual QRect ChildGeometry() const = 0;
  virtual bool ChildVisible() const = 0;
  virtual void Compose(QPainter& painter) const = 0;
  virtual void ChildClicked(MouseButton /*button*/, QPoint /*where*/) {}
  // Static items let presses through to their window.
  virtual bool ReceivesClicks() const { return true; }
  // The words it shows a reader.
  virtual QStringList ShownTexts() const { return {}; }
};

class SimWindow : public Window {
 public:
  SimWindow(SimPlatform& platform, WindowDelegate* delegate, const WindowOptions& options);
  ~SimWindow() override;

  Handle handle() const override { return handle_; }
  QSize ClientSize() const override { return surface_.size(); }
  void SetCaption(const QString& caption) override { caption_ = caption; }
  void Show() override;
  void Hide() override;
  bool IsMinimized() const override { return minimized_; }
  void CenterOver(const Window* other) override;
  void StartTimer(int id, int period_ms) override;
  void StopTimer(int id) override;
  bool IsTimerRunning(int id) const override { return timers_.count(id) != 0; }
  // When timer `id` fires next; -1 when it isn't running.
  int64_t TimerDue(int id) const;
  void Invalidate(const QRect& rect) override;
  void InvalidateAll() override { Invalidate(surface_.rect()); }
  void UpdateNow() override;
  void DrawDirect(const std::function<void(QPainter&)>& draw) override;
  const QImage& Surface() const override { return surface_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (delegate_) delegate_->OnCovered(!enabled);
  }
  bool IsEnabled() const override { return enabled_; }
  bool IsActive() const override;
  void PostMessage(int message) override;
  int RunModal() override;
  void EndModal(int result) override;
  void SetMenuOnLeftDoubleClick(bool enabled) override { menu_on_double_click_ = enabled; }
  void CaptureInput(bool capture) override { capturing_input_ = capture; }
  bool capturing_input() const { return capturing_input_; }
  bool menu_on_left_double_click() const { return menu_on_double_click_; }
  void AppendSystemMenu(const QString& text, int command) override { menu_.push_back({text, command}); }
  void AppendSystemMenuSeparator() override { menu_.push_back({QString(), 0}); }

  // Test-facing.
  const QString& caption() const { return caption_; }
  const QImage& icon() const { return icon_; }
  bool visible() const { return visible_; }
  QPoint position() const { return position_; }
  int paint_count() const { return paints_; }
  QImage Screenshot() const;
  const std::vector<std::pair<QString, int>>& system_menu() const { return menu_; }
  // Every text a reader sees on the window: its caption, its system menu's
  // entries and its visible controls' words.
  QStringList ShownTexts() const;
  void ChooseSystemCommand(int command);
  // The window is made larger or smaller, as a user or a screen change would.
  void ResizeForTest(QSize size);
  // Minimized, a window is not shown, so nothing paints it unless asked at
  // once (UpdateNow); restored, it is exposed whole.
  void SetMinimizedForTest(bool minimized);
  WindowDelegate* delegate() const { return delegate_; }
  SimWindow* owner() const { return owner_; }

  // Used by SimPlatform and the controls.
  void AddChild(SimChild* child) { children_.push_back(child); }
  void RemoveChild(SimChild* child) { std::erase(children_, child); }
  void Click(MouseButton button, QPoint where);
  void NotifyActivate(bool active);

 private:
  void Paint();
  void FireTimer(int id, int period_ms, int64_t due);
  void Destroy();

  SimPlatform& platform_;
  WindowDelegate* delegate_;
  SimWindow* owner_;
  Handle handle_ = 0;
  QString caption_;
  QImage icon_;
  QImage surface_;
  QPoint position_;
  bool maximized_;
  bool visible_ = false;
  bool minimized_ = false;
  bool menu_on_double_click_ = true;
  bool capturing_input_ = false;
  bool enabled_ = true;
  bool ended_ = false;
  int result_ = 0;
  int paints_ = 0;
  QRegion dirty_;
  SimWorld::EventId paint_event_ = 0;
  std::map<int, SimWorld::EventId> timers_;
  std::vector<SimChild*> children_;
  std::vector<std::pair<QString, int>> menu_;
};

}  // namespace brindoma::platform::sim
