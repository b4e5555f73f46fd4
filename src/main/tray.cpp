// Leaving the notification area. The icon itself is not added yet: arming
// only minimizes, so coming back is restoring the window.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::TaskOut() {
  app_.Restore();
  InTray = false;
}

}  // namespace nocturo
