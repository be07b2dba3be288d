// Joystick and gamepad buttons, read by the platform whichever window has
// the focus (a switch interface that acts as a gamepad is pressed while the
// user looks at the program, not at a focused window). Buttons are named
// "gamepad:<code>" by their Linux input code (BTN_SOUTH is 304), so that the
// same button of any pad of the same kind reads the same.
#pragma once

#include <QString>

namespace brindoma::platform {

class GamepadListener {
 public:
  virtual ~GamepadListener() = default;
  // A button went down (`down`) or up.
  virtual void OnGamepadButton(const QString& input, bool down) = 0;
  // A joystick or gamepad that can't be read, in words for the carer; told
  // once for each device.
  virtual void OnGamepadProblem(const QString& message) = 0;
};

inline QString GamepadInputName(int code) { return QStringLiteral("gamepad:%1").arg(code); }

}  // namespace brindoma::platform
