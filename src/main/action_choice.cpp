// The chosen action and which controls are available for it.
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::RBClick() {
  const struct {
    const ui::RadioButton& button;
    const char* code;
    const char* label;
  } rows[] = {
      {RB01, kLogoff, "ログオフ"}, {RB02, kShutdown, "シャットダウン"},
      {RB03, kPoweroff, "電源オフ"}, {RB04, kReboot, "再起動"},
      {RB05, kSuspend, "サスペンド"}, {RB06, kHibernation, "休止"},
      {RB07, kAlarm, "アラーム"},
  };
  for (const auto& row : rows) {
    if (row.button.Checked()) {
      ActionCode = row.code;
      ActionLabel = row.label;
      break;
    }
  }

  // The 9x family cannot force a log-off, shutdown or restart.
  if (OSType == "9x")
    Chk01.SetEnabled(!(RB01.Checked() || RB02.Checked() || RB03.Checked() || RB04.Checked()));

  ScrChange("");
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

  // A wake timer only makes sense for suspend or hibernation on NT, and only
  // until the schedule is armed.
  const bool wake = (RB05.Checked() || RB06.Checked()) && !Armed && OSType == "NT";
  ChkWake.SetEnabled(wake);
  DTPWakeDate.SetEnabled(wake);
  DTPWakeTime.SetEnabled(wake);
}

}  // namespace nocturo
