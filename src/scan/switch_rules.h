// Which presses count as the switch, whatever their source, and which of
// them are taken: the carer's choice of keys and mouse buttons, and the rule
// that ignores a press too soon after the last one (a tremor, a bounce).
// The main window owns one and asks it at every way a press comes in.
//
//   rules.Configure(preferences.values());
//   if (rules.IsSwitchKey("Space") && rules.Take(platform.NowMs())) act();
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/preferences.h"
#include "platform/window.h"

namespace brindoma {

class SwitchRules {
 public:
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

 private:
  QStringList keys_;
  MouseSwitch mouse_ = MouseSwitch::kRight;
  int ignore_repeat_ms_ = 0;
  std::optional<int64_t> last_taken_ms_;
};

}  // namespace brindoma
