// Virtual time for a set of simulated program copies.
//
// Events fire in order of due time, then of priority (paints last, as a
// desktop paints only when nothing else waits), then of scheduling. Each
// event runs on the thread of the copy it belongs to (see SimThread), or on
// the caller's thread when it belongs to none (the network's own work).
//
//   SimWorld world;
//   world.RunFor(1000);   // fires everything due up to now + 1000 ms
//
// RunFor stops with an error after a step limit, so a timer that re-arms
// itself at zero period cannot spin for ever.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace brindoma::platform::sim {

class SimThread;
class SimLan;

class SimWorld {
 public:
  using EventId = uint64_t;
  enum Priority { kNormal = 0, kPaint = 1 };

  SimWorld();
  ~SimWorld();
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  int64_t Now() const { return now_; }

  EventId Schedule(SimThread* thread, int64_t at, std::function<void()> task, Priority priority = kNormal);
  void Cancel(EventId id);
  bool IsPending(EventId id) const;
  // When a pending event is due; -1 when it is not pending.
  int64_t DueTime(EventId id) const;

  // Only the test's thread drives time.
  void RunUntil(int64_t time);
  void RunFor(int64_t ms) { RunUntil(now_ + ms); }
  void RunPending() { RunUntil(now_); }
  // Runs only the next event due now; false when there is none.
  bool RunNext();

  void set_step_limit(int64_t limit) { step_limit_ = limit; }
  int64_t steps() const { return steps_; }

  SimLan& lan() { return *lan_; }

 private:
  struct Key {
    int64_t time;
    int priority;
    uint64_t seq;
    auto operator<=>(const Key&) const = default;
  };
  struct Event {
    EventId id;
    SimThread* thread;
    std::function<void()> task;
  };

  mutable std::mutex mutex_;
  std::map<Key, Event> queue_;
  std::map<EventId, Key> keys_;
  uint64_t next_seq_ = 1;
  int64_t now_ = 0;
  int64_t steps_ = 0;
  int64_t step_limit_ = 20'000'000;
  bool running_ = false;
  std::unique_ptr<SimLan> lan_;
};

class StepLimitExceeded : public std::runtime_error {
 public:
  StepLimitExceeded() : std::runtime_error("simulation step limit exceeded") {}
};

}  // namespace brindoma::platform::sim
