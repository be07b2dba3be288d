// A top-level window as the core sees it: a client surface that the core
// paints, timers by id, posted private messages and nested modal runs.
//
// The core never draws on the screen. It paints into the window's client
// surface (a QImage the size of the client area) from its paint callback, or
// directly through DrawDirect(); the backend presents that surface.
//
//   class Alert : public WindowDelegate {
//     void OnPaint(QPainter& p, const QRect&) override { p.drawImage(0, 0, card_); }
//     void OnTimer(int id) override { window_->EndModal(1); }
//   };
//   auto w = platform.CreateWindow(&alert, options);
//   int result = w->RunModal();   // returns once EndModal() was called
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

namespace brindoma::platform {

enum class MouseButton { kLeft, kRight, kMiddle };

// How a switch input is named when it is let go: "mouse:right",
// "mouse:left", "key:Space", "gamepad:<button>".
inline QString InputName(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft: return QStringLiteral("mouse:left");
    case MouseButton::kRight: return QStringLiteral("mouse:right");
    default: return QStringLiteral("mouse:middle");
  }
}
inline QString KeyInputName(const QString& key) { return QStringLiteral("key:") + key.toLower(); }

// What the core is told about a window. Every call arrives on the one
// user-interface thread, also from inside nested modal runs.
class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  // The core paints the whole client surface it wants shown. `dirty` is the
  // union of what was requested or exposed since the last paint.
  virtual void OnPaint(QPainter& painter, const QRect& dirty) = 0;
  virtual void OnTimer(int /*id*/) {}
  virtual void OnMessage(int /*message*/) {}
  virtual void OnActivate(bool /*active*/) {}
  // A button pressed on the window's own surface while it is enabled and
  // active.
  virtual void OnButtonDown(MouseButton /*button*/, QPoint /*where*/) {}
  // A press of `button` activated the window, or landed on one of its child
  // controls. One press is told once: a press that activates the window is
  // not told again as OnButtonDown.
  virtual void OnMouseActivate(MouseButton /*button*/) {}
  // A press over the window while it is disabled (a modal window is open
  // over it): the cursor-setting notice that carries the mouse message.
  virtual void OnSetCursor(MouseButton /*button*/) {}
  // The caption's close control.
  virtual void OnCloseRequest() {}
  // The Escape key; dialogs take it as a close request.
  virtual void OnEscape() { OnCloseRequest(); }
  // An entry of the window's system menu was chosen.
  virtual void OnSystemCommand(int /*command*/) {}
  // A key pressed (not held: holding never repeats it), by Qt's name for it
  // ("Space", "Return", "1", "F7"). The carer's menu keys and Escape are
  // not told here. Told also while the window is disabled.
  virtual void OnKey(const QString& /*key*/) {}
  // A modal window now stands over this one (covered), or the last that did
  // has gone and this one is on top again.
  virtual void OnCovered(bool /*covered*/) {}
};

struct WindowOptions {
  QString caption;
  bool has_caption = true;   // picture dialogs have no title bar
  bool maximized = false;    // fill the screen's available area
  QSize client_size{640, 480};
  QColor background{212, 208, 200};
  QImage icon;  // shown in the desktop's window list and task bar
  class Window* owner = nullptr;  // modal windows stay above their owner
};

class Window {
 public:
  using Handle = int;  // never reused within a process; 0 is "none"

  virtual ~Window() = default;

  virtual Handle handle() const = 0;
  virtual QSize ClientSize() const = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsMinimized() const = 0;
  // Centres this window over `other` (or over the screen when null).
  virtual void CenterOver(const Window* other) = 0;

  // Starting a timer that runs already restarts it with the new period.
  virtual void StartTimer(int id, int period_ms) = 0;
  virtual void StopTimer(int id) = 0;
  virtual bool IsTimerRunning(int id) const = 0;

  // Repaint requests never erase: the core paints over what is there.
  virtual void Invalidate(const QRect& rect) = 0;
  virtual void InvalidateAll() = 0;
  // Paints at once what is pending (a synchronous repaint).
  virtual void UpdateNow() = 0;
  // Draws on the client surface outside a paint; shown as it is drawn.
  virtual void DrawDirect(const std::function<void(QPainter&)>& draw) = 0;
  virtual const QImage& Surface() const = 0;

  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsActive() const = 0;

  // Queued: delivered to OnMessage after what is already pending.
  virtual void PostMessage(int message) = 0;

  // Shows this window over the innermost modal window (its owner when
  // nothing else is open), which it disables, and runs a nested loop until
  // EndModal(); then hides this window, gives the window beneath back the
  // enabled state it had and returns the result. Timers, posted messages and
  // socket notices of every window go on being delivered inside.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;

  // While capturing, every key and mouse press over the program goes to this
  // window as it is: keys to OnKey (Return, Escape and the menu keys too),
  // presses to OnButtonDown, wherever the focus was. For learning a switch.
  virtual void CaptureInput(bool capture) = 0;

  // Whether a left double click opens the system menu (the carer's way in
  // with the mouse); not when the left button is a user's switch.
  virtual void SetMenuOnLeftDoubleClick(bool enabled) = 0;
  virtual void AppendSystemMenu(const QString& text, int command) = 0;
  virtual void AppendSystemMenuSeparator() = 0;
};

}  // namespace brindoma::platform
