// 復帰させる after a Modern Standby sleep. That sleep is the display turned
// off: the program goes on at once, and Windows pauses it in the standby. A
// waitable timer wakes the machine only while its handle is open, so the
// program keeps it, and once it has fired (the machine woke for it, or the
// user woke it first and the moment came) turns the display on, as after a
// wake from S3, and ends.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::AwaitStandbyWake(Handle timer, TDateTime moment, bool ignored) {
  StandbyWakeTimer = timer;
  StandbyWakeMoment = moment;
  StandbyWakeIgnored = ignored;
  TimerWake.SetEnabled(true);
}

void Tfrmnocturo::TimerWakeTimer() {
  if (StandbyWakeTimer == kNullHandle) {
    TimerWake.SetEnabled(false);
    return;
  }
  // kWaitObject0 (os_port.h): the timer fired.
  if (os_.WaitForSingleObject(StandbyWakeTimer, 0) != kWaitObject0) return;
  os_.SetThreadExecutionState(kEsSystemRequired | kEsDisplayRequired);
  const bool ignored = StandbyWakeIgnored;
  EndStandbyWake();
  if (ignored) WakeIgnored(StandbyWakeMoment);
  // A schedule armed meanwhile, waiting for its target, stays; otherwise
  // the program ends, as after every action (run now leaves Armed set).
  if (!Timer1.Enabled()) Close();
}

void Tfrmnocturo::EndStandbyWake() {
  TimerWake.SetEnabled(false);
  if (StandbyWakeTimer == kNullHandle) return;
  os_.CloseHandle(StandbyWakeTimer);
  StandbyWakeTimer = kNullHandle;
}

}  // namespace nocturo
