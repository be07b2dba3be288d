/*
 * Keeps events in a queue ordered by Key (time, priority, sequence) plus an id-to-key index, so
 * Cancel, IsPending and DueTime find an event directly. The mutex guards both maps because copy
 * threads schedule too, and each event runs after the lock is released, so a task may schedule or
 * cancel.
 */
#include "platform/sim/sim_world.h"

#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_thread.h"

namespace brindoma::platform::sim {

SimWorld::SimWorld() : lan_(std::make_unique<SimLan>(*this)) {}

SimWorld::~SimWorld() = default;

SimWorld::EventId SimWorld::Schedule(SimThread* thread, int64_t at, std::function<void()> task, Priority priority) {
  std::lock_guard lock(mutex_);
  const uint64_t seq = next_seq_++;
  // A time already past fires now; seq doubles as the id and keeps events of equal time and
  // priority first in, first out.
  const Key key{std::max(at, now_), priority, seq};
  queue_.emplace(key, Event{seq, thread, std::move(task)});
  keys_.emplace(seq, key);
  return seq;
}

void SimWorld::Cancel(EventId id) {
  std::lock_guard lock(mutex_);
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  queue_.erase(it->second);
  keys_.erase(it);
}

bool SimWorld::IsPending(EventId id) const {
  std::lock_guard lock(mutex_);
  return keys_.count(id) != 0;
}

int64_t SimWorld::DueTime(EventId id) const {
  std::lock_guard lock(mutex_);
  const auto it = keys_.find(id);
  return it == keys_.end() ? -1 : it->second.time;
}

bool SimWorld::RunNext() {
  Event event;
  {
    std::lock_guard lock(mutex_);
    // Never advances now_, so only events already due run.
    if (queue_.empty() || queue_.begin()->first.time > now_) return false;
    auto it = queue_.begin();
    event = std::move(it->second);
    keys_.erase(event.id);
    queue_.erase(it);
  }
  if (event.thread) event.thread->RunTask(std::move(event.task));
  else event.task();
  return true;
}

void SimWorld::RunUntil(int64_t time) {
  if (running_) throw std::logic_error("SimWorld::RunUntil is not reentrant");
  running_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};
  while (true) {
    Event event;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty() || queue_.begin()->first.time > time) break;
      auto it = queue_.begin();
      // Time jumps to each event's due time before it runs, so Now() inside a task is that time.
      now_ = std::max(now_, it->first.time);
      event = std::move(it->second);
      keys_.erase(event.id);
      queue_.erase(it);
    }
    // steps_ is never reset, so the limit counts events over all runs.
    if (++steps_ > step_limit_) throw StepLimitExceeded();
    if (event.thread) {
      event.thread->RunTask(std::move(event.task));
    } else {
      event.task();
    }
  }
  now_ = std::max(now_, time);
}

}  // namespace brindoma::platform::sim
