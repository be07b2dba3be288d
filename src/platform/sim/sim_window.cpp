/*
 * Implements a window on SimWorld: timers, paints and posted messages become events on the
 * platform's thread, and handle_ 0 marks a destroyed window, which most calls then ignore.
 * Invalidate keeps at most one low-priority paint pending, and RunModal nests the copy's loop
 * until EndModal, then destroys the window and uncovers the one beneath.
 */
#include "platform/sim/sim_window.h"

#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_thread.h"

namespace brindoma::platform::sim {

SimWindow::SimWindow(SimPlatform& platform, WindowDelegate* delegate, const WindowOptions& options)
    : platform_(platform),
      delegate_(delegate),
      owner_(static_cast<SimWindow*>(options.owner)),
      caption_(options.caption),
      icon_(options.icon),
      maximized_(options.maximized) {
  surface_ = QImage(maximized_ ? platform.AvailableScreenSize() : options.client_size, QImage::Format_RGB32);
  surface_.fill(options.background);
  handle_ = platform_.Register(this);
}

SimWindow::~SimWindow() { Destroy(); }

void SimWindow::Destroy() {
  if (!handle_) return;
  // Cancel ignores ids that are not pending, so fired timers and a paint_event_ of 0 (ids start at
  // 1) are harmless here.
  for (auto& [id, event] : timers_) platform_.world().Cancel(event);
  timers_.clear();
  platform_.world().Cancel(paint_event_);
  platform_.Unregister(this);
  handle_ = 0;
}

void SimWindow::Show() {
  if (visible_ || !handle_) return;
  visible_ = true;
  platform_.SetActive(this);
  InvalidateAll();
}

void SimWindow::Hide() {
  if (!visible_) return;
  visible_ = false;
  platform_.world().Cancel(paint_event_);
  paint_event_ = 0;
  dirty_ = QRegion();
  if (platform_.ActiveWindow() == this) platform_.SetActive(nullptr);
}

bool SimWindow::IsActive() const { return platform_.ActiveWindow() == this; }

void SimWindow::NotifyActivate(bool active) {
  if (delegate_) delegate_->OnActivate(active);
}

void SimWindow::CenterOver(const Window* other) {
  const QSize area = other ? other->ClientSize() : platform_.AvailableScreenSize();
  // Only sizes count, not where other is: an area of 640x480 and a surface of 200x100 give (220,
  // 190).
  position_ = QPoint((area.width() - surface_.width()) / 2, (area.height() - surface_.height()) / 2);
}

int64_t SimWindow::TimerDue(int id) const {
  const auto it = timers_.find(id);
  return it == timers_.end() ? -1 : platform_.world().DueTime(it->second);
}

void SimWindow::StartTimer(int id, int period_ms) {
  StopTimer(id);
  if (!handle_) return;
  // At least 1 ms, so a zero period cannot refire at the same instant: now 1000 and period 0 give
  // due 1001.
  const int64_t due = platform_.world().Now() + std::max(1, period_ms);
  timers_[id] = platform_.world().Schedule(&platform_.thread(), due,
                                           [this, id, period_ms, due] { FireTimer(id, period_ms, due); });
}

void SimWindow::FireTimer(int id, int period_ms, int64_t due) {
  // Counted from the due time, and re-armed before OnTimer so the delegate may stop or restart the
  // timer from its handler.
  const int64_t next = due + std::max(1, period_ms);
  timers_[id] = platform_.world().Schedule(&platform_.thread(), next,
                                           [this, id, period_ms, next] { FireTimer(id, period_ms, next); });
  if (delegate_) delegate_->OnTimer(id);
}

void SimWindow::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  platform_.world().Cancel(it->second);
  timers_.erase(it);
}

void SimWindow::Invalidate(const QRect& rect) {
  if (!handle_) return;
  dirty_ += rect.intersected(surface_.rect());
  // The region grows even while hidden or minimized, but a paint is scheduled only when it can
  // show and none is already pending.
  if (!visible_ || minimized_ || platform_.world().IsPending(paint_event_)) return;
  // kPaint makes it run after ordinary events due at the same time.
  paint_event_ = platform_.world().Schedule(&platform_.thread(), platform_.world().Now(), [this] { Paint(); },
                                            SimWorld::kPaint);
}

void SimWindow::UpdateNow() {
  if (dirty_.isEmpty() || !visible_) return;
  platform_.world().Cancel(paint_event_);
  Paint();
}

void SimWindow::Paint() {
  paint_event_ = 0;
  // Reported as one rectangle: dirty (0,0,10,10) and (50,50,10,10) become (0,0,60,60).
  const QRect dirty = dirty_.boundingRect();
  dirty_ = QRegion();
  ++paints_;
  QPainter painter(&surface_);
  if (delegate_) delegate_->OnPaint(painter, dirty);
}

void SimWindow::DrawDirect(const std::function<void(QPainter&)>& draw) {
  QPainter painter(&surface_);
  draw(painter);
}

void SimWindow::PostMessage(int message) {
  // Captures the handle rather than this, so delivery finds the window by handle and skips one
  // destroyed meanwhile.
  const Handle handle = handle_;
  SimPlatform* platform = &platform_;
  platform_.world().Schedule(&platform_.thread(), platform_.world().Now(), [platform, handle, message] {
    // A message to a window that has gone since is dropped.
    if (SimWindow* window = platform->FindWindow(handle); window && window->delegate_) {
      window->delegate_->OnMessage(message);
    }
  });
}

int SimWindow::RunModal() {
  auto* under = static_cast<SimWindow*>(platform_.modal_stack().Enter(this, owner_));
  Show();
  // Runs this copy's tasks, including other windows' timers and messages, until EndModal sets
  // ended_.
  platform_.thread().RunNested([this] { return ended_; });
  ended_ = false;
  platform_.modal_stack().Leave(this);
  Hide();
  Destroy();
  if (under && under->visible_) {
    // The window beneath comes back to the front and is uncovered.
    platform_.SetActive(under);
    under->InvalidateAll();
  }
  return result_;
}

void SimWindow::EndModal(int result) {
  result_ = result;
  ended_ = true;
}

void SimWindow::ResizeForTest(QSize size) {
  // The old picture is kept at the top-left and cropped when the new size is smaller; new area
  // stays black until the full repaint.
  QImage resized(size, QImage::Format_RGB32);
  resized.fill(Qt::black);
  QPainter(&resized).drawImage(0, 0, surface_);
  surface_ = resized;
  InvalidateAll();
}

void SimWindow::SetMinimizedForTest(bool minimized) {
  platform_.Do([this, minimized] {
    minimized_ = minimized;
    if (minimized) {
      platform_.world().Cancel(paint_event_);
      paint_event_ = 0;
    } else {
      InvalidateAll();
    }
  });
}

void SimWindow::ChooseSystemCommand(int command) {
  platform_.Do([this, command] {
    if (delegate_) delegate_->OnSystemCommand(command);
  });
}

void SimWindow::Click(MouseButton button, QPoint where) {
  if (!handle_) return;
  // A disabled window is neither activated nor told of the press, only OnSetCursor.
  if (!enabled_) {
    if (delegate_) delegate_->OnSetCursor(button);
    return;
  }
  SimChild* hit = nullptr;
  // Searched last to first: Screenshot composes children in order, so the last added lies on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->ChildVisible() && (*it)->ReceivesClicks() && (*it)->ChildGeometry().contains(where)) {
      hit = *it;
      break;
    }
  }
  const bool was_active = IsActive();
  // A press on a child control always tells its window, as a mouse activation.
  if (!was_active || hit) {
    if (delegate_) delegate_->OnMouseActivate(button);
    // OnMouseActivate may have destroyed the window.
    if (!handle_) return;
    if (!was_active) platform_.SetActive(this);
  }
  if (hit) {
    hit->ChildClicked(button, where - hit->ChildGeometry().topLeft());
  } else if (was_active && delegate_) {
    delegate_->OnButtonDown(button, where);
  }
}

QImage SimWindow::Screenshot() const {
  // Children are composed on a copy, so surface_ keeps only what the core painted.
  QImage shot = surface_.copy();
  QPainter painter(&shot);
  for (const SimChild* child : children_) {
    if (child->ChildVisible()) child->Compose(painter);
  }
  return shot;
}

QStringList SimWindow::ShownTexts() const {
  QStringList texts{caption_};
  for (const auto& [entry, command] : menu_) texts << entry;
  for (const SimChild* child : children_) {
    if (child->ChildVisible()) texts << child->ShownTexts();
  }
  return texts;
}

}  // namespace brindoma::platform::sim
