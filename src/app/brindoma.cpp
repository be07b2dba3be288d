/*
 * Run readies sockets before anything else. If that fails, an ownerless message is shown and Run
 * returns 1. Otherwise the main window runs and Run returns 0.
 */
#include "app/brindoma.h"

#include "app/brindoma_dlg.h"
#include "resources/strings.h"

namespace brindoma {

int Brindoma::Run() {
  if (!platform_.InitSockets()) {
    platform_.ShowMessageBox(nullptr, resources::String(resources::kStrSocketsFailed),
                             platform::MessageBoxButtons::kOk);
    return 1;
  }
  BrindomaDlg dlg(platform_);
  dlg.DoModal();
  return 0;
}

}  // namespace brindoma
