// Which presses count as the switch, whatever their source, and which of
// them are taken: the carer's choice of keys and mouse buttons, the rule
// that ignores a press too soon after the last one (a tremor, a bounce), and
// the rule that counts a press only once it has been held long enough (a
// brush against the switch). The main window owns one and asks it at every
// way a press comes in.
//
//   rules.Configure(preferences.values());
//   if (rules.IsSwitchKey("Space") && !rules.Hold("key:space", act) && rules.Take(platform.NowMs())) act();
//   rules.Released("key:space");   // from the platform's release notices
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "preferences/preferences.h"
#include "platform/platform.h"

namespace brindoma {

class SwitchRules {
 public:
  explicit SwitchRules(platform::Platform& platform) : platform_(platform) {}
  ~SwitchRules();
  SwitchRules(const SwitchRules&) = delete;
  SwitchRules& operator=(const SwitchRules&) = delete;

  void Configure(const PreferenceValues& values);

  // Key names as Qt writes them ("Space", "Return", "F7"), any letter case.
  bool IsSwitchKey(const QString& key) const;
  bool IsSwitchButton(platform::MouseButton button) const;
  // A left double click opens the carer's menu unless the left button is
  // a switch.
  bool LeftButtonIsSwitch() const { return mouse_ != MouseSwitch::kRight; }

  // A press at `now_ms`: true when it is taken, false when it comes sooner
  // than the repeat time after the last press taken.
  bool Take(int64_t now_ms);

  // `input` (by its platform name) went down as the switch. Without a hold
  // time, false: the caller acts now. Otherwise true, and `act` runs once
  // the input has stayed down for the hold time, unless it is let go first.
  bool Hold(const QString& input, std::function<void()> act);
  void Released(const QString& input);
  // A switch is down and not yet held long enough: the scan waits, so that
  // the press counts on what was framed when it began.
  bool holding() const { return !held_.empty(); }

  // The port's lock-out: after a choice its presses wait until the next
  // scan step, so one long press can't choose twice.
  bool armed() const { return armed_; }
  void Disarm() { armed_ = false; }
  void Arm() { armed_ = true; }

 private:
  platform::Platform& platform_;
  QStringList keys_;
  MouseSwitch mouse_ = MouseSwitch::kRight;
  int ignore_repeat_ms_ = 0;
  int hold_ms_ = 0;
  std::optional<int64_t> last_taken_ms_;
  std::map<QString, int> held_;  // input -> its hold timer
  bool armed_ = true;
};

}  // namespace brindoma
