// While a schedule waits, a log-off or shutdown by the user would end it; the
// close guard may hold that up, and Windows' own screen for programs that do
// says why with the reason registered here (Vista and later).
#include "main/Untnocturo.h"
#include "main/date_time_text.h"

namespace nocturo {

void Tfrmnocturo::HoldShutdownWithReason() {
  os_.ShutdownBlockReasonCreate(app_.WindowHandle(*this),
                                DateTimeText(os_, TargetTime) + "に" + ActionLabel + "します");
  // Let go on every road out of waiting even if the system said no: a
  // refusal is not reported, and letting go of nothing does no harm.
  BlockReasonHeld = true;
}

void Tfrmnocturo::ReleaseShutdownReason() {
  if (!BlockReasonHeld) return;
  os_.ShutdownBlockReasonDestroy(app_.WindowHandle(*this));
  BlockReasonHeld = false;
}

}  // namespace nocturo
