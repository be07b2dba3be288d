// The scan rests when nobody is pressing: after the carer's number of whole
// passes over the items with no press, the frame goes and nothing is said,
// instead of stepping and speaking for hours. A press wakes it (choosing
// nothing), and so does anything the user must see: a call, a picture, a
// question.
//
//   rest.set_passes_before_rest(3);
//   if (scanner.pass_ended() && rest.PassEnded()) { /* the frame goes */ }
//   if (rest.Wake()) { /* the scan starts again from the first item */ }
#pragma once

#include <utility>

namespace brindoma {

class ScanRest {
 public:
  // 0: the scan never rests.
  void set_passes_before_rest(int passes) {
    passes_before_rest_ = passes;
    passes_ = 0;
    if (passes == 0) resting_ = false;
  }
  int passes_before_rest() const { return passes_before_rest_; }
  bool resting() const { return resting_; }

  // A whole pass of the window on top ended with no press. True when the
  // scan rests from now on.
  bool PassEnded() {
    if (passes_before_rest_ == 0 || resting_) return false;
    resting_ = ++passes_ >= passes_before_rest_;
    return resting_;
  }
  // A press was taken: the passes count from here.
  void Pressed() { passes_ = 0; }
  // True when it was resting.
  bool Wake() {
    passes_ = 0;
    return std::exchange(resting_, false);
  }

 private:
  int passes_before_rest_ = 0;
  int passes_ = 0;
  bool resting_ = false;
};

}  // namespace brindoma
