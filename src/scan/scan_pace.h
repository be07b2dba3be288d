// The scan's pace: how long each item stays framed, and how long the first
// item stays after a choice (a user who needs time to see where the frame
// went back to can have more of it there). Drives one repeating timer.
//
//   pace.Start(window, TIMER_SCAN_STEP);        // steps of step_ms
//   pace.AfterChoice(window, TIMER_SCAN_STEP);  // first_step_ms, then step_ms
//   pace.OnStep(window, TIMER_SCAN_STEP);       // at every step
#pragma once

#include "platform/window.h"

namespace brindoma {

class ScanPace {
 public:
  void Set(int step_ms, int first_step_ms) {
    step_ms_ = step_ms;
    first_step_ms_ = first_step_ms;
  }
  int step_ms() const { return step_ms_; }

  void Start(platform::Window& window, int timer) {
    window.StartTimer(timer, step_ms_);
    first_step_ = false;
  }
  void AfterChoice(platform::Window& window, int timer) {
    window.StartTimer(timer, first_step_ms_);
    first_step_ = first_step_ms_ != step_ms_;
  }
  void OnStep(platform::Window& window, int timer) {
    if (!first_step_) return;
    window.StartTimer(timer, step_ms_);
    first_step_ = false;
  }

 private:
  int step_ms_ = 1000;
  int first_step_ms_ = 1000;
  bool first_step_ = false;
};

}  // namespace brindoma
