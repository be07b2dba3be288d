#include "scan/switch_rules.h"

namespace brindoma {

SwitchRules::~SwitchRules() {
  for (const auto& [input, timer] : held_) platform_.StopTimer(timer);
}

void SwitchRules::Configure(const PreferenceValues& values) {
  keys_ = values.keys;
  mouse_ = values.mouse;
  ignore_repeat_ms_ = values.ignore_repeat_ms;
  hold_ms_ = values.hold_ms;
}

bool SwitchRules::IsSwitchKey(const QString& key) const {
  return !key.isEmpty() && keys_.contains(key, Qt::CaseInsensitive);
}

bool SwitchRules::IsSwitchButton(platform::MouseButton button) const {
  switch (button) {
    case platform::MouseButton::kRight: return mouse_ != MouseSwitch::kLeft;
    case platform::MouseButton::kLeft: return mouse_ != MouseSwitch::kRight;
    default: return false;
  }
}

bool SwitchRules::Take(int64_t now_ms) {
  if (last_taken_ms_ && now_ms - *last_taken_ms_ < ignore_repeat_ms_) return false;
  last_taken_ms_ = now_ms;
  return true;
}

}  // namespace brindoma

namespace brindoma {

bool SwitchRules::Hold(const QString& input, std::function<void()> act) {
  if (hold_ms_ <= 0) return false;
  // A second press of an input already held (its release was missed, say
  // while a menu had the mouse) starts it over.
  Released(input);
  held_[input] = platform_.StartTimer(hold_ms_, [this, input, act = std::move(act)] {
    Released(input);  // counts once, however long it stays down
    act();
  });
  return true;
}

void SwitchRules::Released(const QString& input) {
  auto it = held_.find(input);
  if (it == held_.end()) return;
  platform_.StopTimer(it->second);
  held_.erase(it);
}

}  // namespace brindoma
