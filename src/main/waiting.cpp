// What a waiting schedule holds of the system. Taken when the wait begins and
// let go on every road out of it (停止, the count-down, a missed target, the
// window closed), so that nothing stays held once no schedule waits.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::BeginWaiting() {
  HoldShutdownWithReason();
  KeepSystemAwake();
  SetTargetWakeTimer();
  // The clock the first tick is compared with.
  LastTickTime = Now();
  LastTickUtc = os_.GetSystemTimeAsFileTime();
}

void Tfrmnocturo::EndWaiting() {
  PendingNotices.clear();
  ConditionWait.End();
  CloseOwnNotice();
  ReleaseShutdownReason();
  LetSystemSleep();
  CloseTargetWakeTimer();
}

void Tfrmnocturo::KeepSystemAwake() {
  // Asleep at the target, the program can do nothing then, and on waking it
  // must not act by surprise: the system (not the display) stays up until
  // then. A sleep the user asks for (lid, power button, Start menu) still
  // happens.
  os_.SetThreadExecutionState(kEsContinuous | kEsSystemRequired);
  // Let go on every road out even if the system said no: letting go of
  // nothing does no harm.
  SystemHeldAwake = true;
}

void Tfrmnocturo::LetSystemSleep() {
  if (!SystemHeldAwake) return;
  os_.SetThreadExecutionState(kEsContinuous);
  SystemHeldAwake = false;
}

}  // namespace nocturo
