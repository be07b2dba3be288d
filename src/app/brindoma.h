// The application object: it readies the network, runs the main window until
// it closes, and the program ends with it.
//
//   Brindoma app(platform);
//   return app.Run();
#pragma once

#include "platform/platform.h"

namespace brindoma {

class Brindoma {
 public:
  explicit Brindoma(platform::Platform& platform) : platform_(platform) {}
  // 0 when the window ran; 1 when the network could not be readied.
  int Run();

 private:
  platform::Platform& platform_;
};

}  // namespace brindoma
