/*
 * Windows for the core are built on a SurfaceWidget, and a window gets its handle from the
 * platform before the widget exists. Per-id timers are QTimers owned by the widget and report to
 * the delegate. PostMessage queues a call that finds the window by handle only when it is
 * delivered. RunModal pushes the window on the platform's modal stack and runs a nested QEventLoop
 * until EndModal. It then hides the window, drops its registration and timers through Destroy, and
 * wakes the window underneath. Destroy must run before the widget is deleted.
 */
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include "platform/qt/qt_platform.h"

namespace brindoma::platform::qt {

QtWindow::QtWindow(QtPlatform& platform, WindowDelegate* delegate, const WindowOptions& options)
    : platform_(platform),
      delegate_(delegate),
      owner_(static_cast<QtWindow*>(options.owner)),
      maximized_(options.maximized),
      handle_(platform.Register(this)) {
  Qt::WindowFlags flags = Qt::Window;
  // An owned window becomes a dialog, and the next step parents it to the owner's widget, so it
  // stays with that window.
  if (owner_) flags = Qt::Dialog;
  if (!options.has_caption) flags |= Qt::FramelessWindowHint;
  widget_ = new SurfaceWidget(delegate, owner_ ? owner_->widget() : nullptr, flags);
  widget_->setWindowTitle(options.caption);
  if (!options.icon.isNull()) widget_->setWindowIcon(QIcon(QPixmap::fromImage(options.icon)));
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, options.background);
  widget_->setPalette(palette);
  // A maximized window starts at the screen's available size; the real size comes later, in Show.
  const QSize size = maximized_ ? platform.AvailableScreenSize() : options.client_size;
  widget_->resize(size);
  // The surface starts at the window's size and holds the background, so anything presented before
  // the first core paint shows plain background.
  widget_->surface() = QImage(size, QImage::Format_RGB32);
  widget_->surface().fill(options.background);
  // Only a maximized window may change size; a fixed one keeps its widget equal to the surface.
  if (!maximized_) widget_->setFixedSize(size);
}

QtWindow::~QtWindow() {
  // Destroy deletes the timers first; they are children of widget_, and deleting the widget alone
  // would leave stale pointers in timers_.
  Destroy();
  delete widget_;
}

void QtWindow::Destroy() {
  // A handle of 0 marks a window already destroyed. RunModal calls Destroy, so the destructor's
  // call then does nothing.
  if (!handle_) return;
  for (auto& [id, timer] : timers_) delete timer;
  timers_.clear();
  platform_.Unregister(handle_);
  handle_ = 0;
}

QSize QtWindow::ClientSize() const {
  // Once the first core paint fixes the layout, the surface keeps its size, and the client size is
  // the surface's size, not the widget's.
  return widget_->layout_fixed() ? widget_->surface().size() : widget_->size();
}

void QtWindow::Show() {
  if (maximized_) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    widget_->setGeometry(area);
    widget_->showMaximized();
    // A window manager places and sizes the window a moment later; give it
    // that moment so the layout is made for the real client size. Without a
    // window manager the geometry set above already fills the screen.
    // The caller is still setting the window up, so the core must not
    // paint while events are pumped here: the paint waits for the loop.
    QElapsedTimer waited;
    waited.start();
    // The loop below ends after 300 ms, or as soon as the widget's size differs from the area set
    // above. With a wait of 0 it never runs.
    const int wait_ms = platform_.HasWindowManager() ? 300 : 0;
    widget_->set_core_paints_held(true);
    // Delivering the queued resize now lets resizeEvent grow the surface to the screen before any
    // waiting.
    QCoreApplication::sendPostedEvents(widget_, QEvent::Resize);
    while (waited.elapsed() < wait_ms && widget_->size() == area.size()) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    widget_->set_core_paints_held(false);
    // This paint runs the core paints requested while they were held.
    widget_->update();
  } else {
    widget_->show();
  }
  widget_->raise();
  widget_->activateWindow();
}

void QtWindow::CenterOver(const Window* other) {
  // For example, a 400×300 frame over a 1920×1040 area at the origin gets its top-left at (760,
  // 370).
  const QRect area = other ? static_cast<const QtWindow*>(other)->widget()->frameGeometry()
                           : QGuiApplication::primaryScreen()->availableGeometry();
  QRect frame = widget_->frameGeometry();
  frame.moveCenter(area.center());
  widget_->move(frame.topLeft());
}

void QtWindow::StartTimer(int id, int period_ms) {
  // A destroyed window starts no timers.
  if (!handle_) return;
  // The first start of an id inserts an empty entry and creates the timer. Later starts reuse it
  // with the new period.
  QTimer*& timer = timers_[id];
  if (!timer) {
    timer = new QTimer(widget_);
    timer->setTimerType(Qt::PreciseTimer);
    // The connection lives as long as widget_, so a deleted timer or widget sends no more ticks.
    QObject::connect(timer, &QTimer::timeout, widget_, [this, id] {
      if (delegate_) delegate_->OnTimer(id);
    });
  }
  // A period of 0 or less runs at 1 ms.
  timer->start(std::max(1, period_ms));
}

void QtWindow::StopTimer(int id) {
  // The timer is kept for a later StartTimer; an unknown id is ignored.
  if (auto it = timers_.find(id); it != timers_.end()) it->second->stop();
}

bool QtWindow::IsTimerRunning(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

void QtWindow::DrawDirect(const std::function<void(QPainter&)>& draw) {
  {
    QPainter painter(&widget_->surface());
    draw(painter);
  }
  widget_->update();
}

void QtWindow::PostMessage(int message) {
  // Only the handle and platform are copied, so the queued call never touches a deleted window.
  const Handle handle = handle_;
  QtPlatform* platform = &platform_;
  QMetaObject::invokeMethod(
      qApp,
      [platform, handle, message] {
        // A message to a window that has gone since is dropped.
        if (QtWindow* window = platform->FindWindow(handle); window && window->delegate_) {
          window->delegate_->OnMessage(message);
        }
      },
      Qt::QueuedConnection);
}

int QtWindow::RunModal() {
  // Enter gives the window this one covers, or null.
  auto* under = static_cast<QtWindow*>(platform_.modal_stack().Enter(this, owner_));
  if (owner_) widget_->setWindowModality(Qt::NonModal);
  Show();
  QEventLoop loop;
  loop_ = &loop;
  // If EndModal came while Show pumped events, or the window is already destroyed, the loop is
  // skipped.
  if (handle_ && !ended_) loop.exec();
  loop_ = nullptr;
  ended_ = false;
  platform_.modal_stack().Leave(this);
  widget_->hide();
  // From here the handle is 0, so WindowExists is false for it and queued messages to it are
  // dropped.
  Destroy();
  if (under && under->widget()->isVisible()) {
    under->widget()->activateWindow();
    // The window underneath was covered, so it is repainted in full.
    under->InvalidateAll();
  }
  // This is the value last given to EndModal, or 0 if EndModal was never called.
  return result_;
}

void QtWindow::EndModal(int result) {
  result_ = result;
  ended_ = true;
  // With no loop running yet, the stored result and ended_ make the next RunModal return right
  // after Show.
  if (loop_) loop_->quit();
}

void QtWindow::SetEnabled(bool enabled) {
  // OnCovered fires only on a real change, with true when the window is disabled.
  if (enabled == IsEnabled()) return;
  widget_->set_core_enabled(enabled);
  if (delegate_) delegate_->OnCovered(!enabled);
}

}  // namespace brindoma::platform::qt
