// What a window opened over the main window needs of it: the platform, the
// window to stand over, the one way in for switches, the carer's pace and
// frame, the voice, and the folder the program works in. The main window
// provides it; a dialog never reaches any further into it.
//
//   AlertDialog card(host, 2);   // stands over host.window()
#pragma once

#include <QString>
#include <string>

#include "board/scan_frame.h"
#include "platform/platform.h"
#include "scan/scan_pace.h"

namespace brindoma {

class Announcer;
class SwitchInput;

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual platform::Platform& platform() = 0;
  // The main window: every dialog is owned by it and centred over it.
  virtual platform::Window* window() const = 0;
  virtual SwitchInput& switch_input() = 0;
  virtual const ScanPace& scan_pace() const = 0;
  virtual const ScanFrame& scan_frame() const = 0;
  virtual Announcer& announcer() = 0;
  // Where brindoma.ini and con_data.cfg are, ending in "/".
  virtual const QString& working_directory() const = 0;
  // A window is opening over the main window: a question or a card the user
  // must see, so a scan resting for want of presses wakes for it.
  virtual void DialogOpening() = 0;
  void Trace(const std::string& line) { platform().Trace(line); }
};

}  // namespace brindoma
