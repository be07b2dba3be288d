/*
 * Runs tasks on a thread of its own in lockstep with the scheduler: RunTask hands over one task
 * and blocks until the thread parks again in Next(), which clears busy_, and the constructor waits
 * for the first park. All signalling goes through one mutex and condition variable.
 */
#include "platform/sim/sim_thread.h"

namespace brindoma::platform::sim {

SimThread::SimThread() {
  thread_ = std::thread([this] { Main(); });
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return !busy_; });
}

SimThread::~SimThread() {
  {
    std::unique_lock lock(mutex_);
    quit_ = true;
    cv_.notify_all();
  }
  thread_.join();
}

void SimThread::RunTask(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  task_ = std::move(task);
  busy_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !busy_; });
  if (error_) {
    auto error = error_;
    error_ = nullptr;
    std::rethrow_exception(error);
  }
}

std::function<void()> SimThread::Next() {
  std::unique_lock lock(mutex_);
  busy_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return task_ != nullptr || quit_; });
  if (!task_) return nullptr;
  auto task = std::move(task_);
  task_ = nullptr;
  return task;
}

void SimThread::RunNested(const std::function<bool()>& done) {
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  while (!done()) {
    auto task = Next();
    // Next() returns null only after the destructor set quit_, so nested loops unwind by throwing
    // SimShutdown, which Main swallows.
    if (!task) throw SimShutdown{};
    task();
  }
}

void SimThread::Main() {
  while (auto task = Next()) {
    try {
      task();
    } catch (const SimShutdown&) {
      // The world is going away; the stack has unwound.
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
  }
}

}  // namespace brindoma::platform::sim
