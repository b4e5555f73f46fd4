// A target that passed while the machine did not run: it slept through it, or
// its clock was moved forward past it. Acting on waking would shut down (or
// restart, or sleep) a machine the user has just started to use; like a
// scheduled task that missed its start, the action is dropped, the schedule
// disarmed and the user told why.
#include <string>

#include "main/Untnocturo.h"
#include "main/date_time_text.h"

namespace nocturo {

void Tfrmnocturo::MissedTarget() {
  BtnOKClick();  // disarms: the window stays with its inputs enabled
  const Action* action = ActionOfCode(ActionCode);
  app_.ShowMessage("予定時刻（" + DateTimeText(os_, TargetTime) +
                   "）にコンピューターが動いていなかったか、時計が進められたため、" +
                   (action ? action->notDoneWords : "") + "しませんでした。");
}

}  // namespace nocturo
