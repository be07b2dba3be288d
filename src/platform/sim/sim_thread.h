// The user-interface thread of one simulated program copy.
//
// Each copy runs its handlers on a thread of its own so that a handler can
// sit in a nested modal loop while the other copies, and the test, go on.
// Only one thread ever runs at a time: the scheduler hands a task to a copy
// and waits until that copy parks again, either because the task returned
// or because it entered a nested loop and is waiting for its next task.
// Runs are therefore as deterministic as a single-threaded loop.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace brindoma::platform::sim {

// Thrown inside a copy's nested loops when its world shuts down, to unwind
// the copy's stack.
struct SimShutdown {};

class SimThread {
 public:
  SimThread();
  ~SimThread();
  SimThread(const SimThread&) = delete;
  SimThread& operator=(const SimThread&) = delete;

  // Scheduler side: runs `task` on this thread and waits until it parks.
  // An exception that escapes the task is rethrown here.
  void RunTask(std::function<void()> task);

  // Copy side: runs the tasks handed to this thread until `done` is true.
  void RunNested(const std::function<bool()>& done);

  bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
  int nesting_depth() const { return depth_; }

 private:
  void Main();
  std::function<void()> Next();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::function<void()> task_;
  bool busy_ = true;
  bool quit_ = false;
  int depth_ = 0;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace brindoma::platform::sim
