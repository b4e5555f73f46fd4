// The chosen action and which controls are available for it.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::RBClick() {
  for (const Action& action : Actions()) {
    if ((this->*action.radio).Checked()) {
      ActionCode = action.code;
      ActionLabel = action.label;
      break;
    }
  }

  // The 9x family cannot force a log-off, shutdown or restart.
  if (OSType == "9x")
    Chk01.SetEnabled(!(RB01.Checked() || RB02.Checked() || RB03.Checked() || RB04.Checked()));

  ScrChange("");
}

bool Tfrmnocturo::ActionChosen() const {
  for (const Action& action : Actions())
    if ((this->*action.radio).Checked()) return true;
  return false;
}

void Tfrmnocturo::ScrChange(const std::string& mode) {
  // What the machine cannot do is taken out of use once, at start-up.
  if (mode == "base") {
    if (!CanPowerOff) {
      RB03.SetChecked(false);
      RB03.SetEnabled(false);
      RB02.SetChecked(true);
    }
    if (!CanSuspend) {
      RB05.SetChecked(false);
      RB05.SetEnabled(false);
    }
    if (!CanHibernate) {
      RB06.SetChecked(false);
      RB06.SetEnabled(false);
    }
  }

  // Nothing is armed for an action the window does not show chosen: 設定
  // waits until one is. Armed, it is the stop button and stays usable.
  if (!Armed) BtnOK.SetEnabled(ActionChosen());

  // A wake timer only makes sense for suspend or hibernation on NT, and only
  // until the schedule is armed.
  const bool wake = (RB05.Checked() || RB06.Checked()) && !Armed && OSType == "NT";
  ChkWake.SetEnabled(wake);
  DTPWakeDate.SetEnabled(wake);
  DTPWakeTime.SetEnabled(wake);
}

}  // namespace nocturo
