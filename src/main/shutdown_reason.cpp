// While a schedule waits, a log-off or shutdown by the user would end it; the
// close guard may hold that up, and Windows' own screen for programs that do
// says why with the reason registered here (Vista and later).
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::HoldShutdownWithReason() {
  const std::string when = WaitsForCondition()
                               ? ConditionWords(WaitCondition) +
                                     (WaitCondition.kind == ConditionKind::BatteryLow ? "で" : "に")
                               : DateTimeText(os_, TargetTime) + "に";
  os_.ShutdownBlockReasonCreate(app_.WindowHandle(*this), when + ActionLabel + "します");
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
