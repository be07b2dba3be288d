// The timers of a scanning window, by id: its steps, the message cursors'
// blink and the switch port's poll.
#pragma once

namespace brindoma {

inline constexpr int TIMER_SCAN_STEP = 1000;
inline constexpr int TIMER_BLINK = 1001;
inline constexpr int TIMER_SWITCH_POLL = 2000;

inline constexpr int kBlinkPeriodMs = 500;
inline constexpr int kPollPeriodMs = 100;

}  // namespace brindoma
