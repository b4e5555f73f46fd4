// The chosen action and which controls are available for it.
#include "main/Untnocturo.h"

namespace nocturo {

const Action* Tfrmnocturo::ChosenAction() const {
  for (const Action& action : Actions())
    if ((this->*action.radio).Checked()) return &action;
  return nullptr;
}

bool Tfrmnocturo::Allows(const Action& action) const {
  return !action.capability || this->*action.capability;
}

const SystemRequest* Tfrmnocturo::RequestHere(const Action& action) const {
  return RequestOn(action, OSType, SleepIsModernStandby);
}

void Tfrmnocturo::RBClick() {
  const Action* chosen = ChosenAction();
  if (chosen) {
    ActionCode = chosen->code;
    ActionLabel = chosen->label;
  }

  // The 9x family cannot force a log-off, shutdown or restart. On NT every
  // action can be forced, and whether the box is usable is left alone.
  if (OSType == "9x") Chk01.SetEnabled(!chosen || chosen->on9x.forced);

  ScrChange("");
}

void Tfrmnocturo::ScrChange(const std::string& mode) {
  // What the machine cannot do is taken out of use once, at start-up; an
  // action with a fallback has that checked in its place.
  if (mode == "base") {
    for (const Action& action : Actions()) {
      if (Allows(action)) continue;
      ui::RadioButton& radio = this->*action.radio;
      radio.SetChecked(false);
      radio.SetEnabled(false);
      if (action.fallback) (this->*ActionOfCode(action.fallback)->radio).SetChecked(true);
    }
    ExplainUnavailable();
  }

  const Action* chosen = ChosenAction();
  // Nothing is armed for an action the window does not show chosen: 設定
  // waits until one is. Armed, it is the stop button and stays usable.
  if (!Armed) BtnOK.SetEnabled(chosen != nullptr);

  // A wake timer only makes sense for an action that sets one on this
  // machine (suspend or hibernation on NT, hibernation only where the sleep
  // is Modern Standby), and only until the schedule is armed.
  const SystemRequest* request = chosen ? RequestHere(*chosen) : nullptr;
  const bool wake = request && request->wakeTimer && !Armed;
  ChkWake.SetEnabled(wake);
  DTPWakeDate.SetEnabled(wake);
  DTPWakeTime.SetEnabled(wake);
}

}  // namespace nocturo
