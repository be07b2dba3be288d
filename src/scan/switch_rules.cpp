#include "scan/switch_rules.h"

namespace brindoma {

void SwitchRules::Configure(const PreferenceValues& values) {
  keys_ = values.keys;
  mouse_ = values.mouse;
  ignore_repeat_ms_ = values.ignore_repeat_ms;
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
