// A schedule the command line sets (/at, /in, /wake, /wakein): the pickers
// take its moments and 設定 arms it, so that every rule of the window holds
// (an action the machine cannot do, the power plan's word on the wake timer,
// a target already past).
#include <string>

#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::ArmFromCommandLine() {
  const Action* action = ActionOfSwitch(Request.action);
  // Once: at the first showing, or at a start minimized into the tray.
  if (!action || !Request.Arms() || LineArmed || !FamilyCanRun(*action)) return;
  LineArmed = true;
  if (!Allows(*action)) {
    // The window would not offer it either: said once, nothing armed, the
    // window shown for the user to choose.
    app_.ShowMessage(std::string("このコンピューターは") + action->notDoneWords +
                     "できないため、予定を設定しませんでした。");
    return;
  }
  if (Request.HasCondition()) {
    // What the window's row would hold for it; 設定 then reads it, tells
    // why it cannot wait (no battery, the program not running) and arms
    // nothing then.
    if (Request.afterExit) {
      WaitCondition.kind = ConditionKind::ProgramEnds;
      WaitCondition.program = *Request.afterExit;
    } else if (Request.idleMinutes) {
      WaitCondition.kind = ConditionKind::UserIdle;
      WaitCondition.idleMinutes = *Request.idleMinutes;
    } else if (Request.quietMinutes) {
      WaitCondition.kind = ConditionKind::NetworkQuiet;
      WaitCondition.quietMinutes = *Request.quietMinutes;
    } else {
      WaitCondition.kind = ConditionKind::BatteryLow;
      WaitCondition.batteryPercent = *Request.batteryPercent;
    }
    ShowCondition();
    if (WaitCondition.kind == ConditionKind::ProgramEnds) FillProgramList();
    BtnOKClick();
    return;
  }
  const TDateTime now = Now();
  TargetTime =
      Request.at
          ? ResolveSwitchMoment(*Request.at, now)
          : FromMilliseconds(ToMilliseconds(now) + std::int64_t{*Request.inMinutes} * kMsPerMinute);
  DTPDate.SetValue(TargetTime);
  DTPTime.SetValue(TargetTime);
  if (Request.Wakes()) {
    // A wake time of day falls after the target; minutes count from it.
    const TDateTime wake =
        Request.wake ? ResolveSwitchMoment(*Request.wake, TargetTime)
                     : FromMilliseconds(ToMilliseconds(TargetTime) +
                                        std::int64_t{*Request.wakeInMinutes} * kMsPerMinute);
    DTPWakeDate.SetValue(wake);
    DTPWakeTime.SetValue(wake);
    ChkWake.SetChecked(true);
  }
  BtnOKClick();
}

}  // namespace nocturo
