// The chosen action and which controls are available for it.
#include "main/Untnocturo.h"

namespace nocturo {

const char* ActionLabelOf(const std::string& code) {
  static const struct {
    const char* code;
    const char* label;
  } labels[] = {
      {kLogoff, "ログオフ"},   {kShutdown, "シャットダウン"}, {kPoweroff, "電源オフ"},
      {kReboot, "再起動"},     {kSuspend, "サスペンド"},      {kHibernation, "休止"},
      {kAlarm, "アラーム"},
  };
  for (const auto& l : labels)
    if (code == l.code) return l.label;
  return "";
}

void Tfrmnocturo::RBClick() {
  const struct {
    const ui::RadioButton& button;
    const char* code;
  } rows[] = {{RB01, kLogoff},  {RB02, kShutdown}, {RB03, kPoweroff},   {RB04, kReboot},
              {RB05, kSuspend}, {RB06, kHibernation}, {RB07, kAlarm}};
  for (const auto& row : rows) {
    if (row.button.Checked()) {
      ActionCode = row.code;
      ActionLabel = ActionLabelOf(ActionCode);
      break;
    }
  }

  // The 9x family cannot force a log-off, shutdown or restart.
  if (OSType == "9x")
    Chk01.SetEnabled(!(RB01.Checked() || RB02.Checked() || RB03.Checked() || RB04.Checked()));

  ScrChange("");
}

bool Tfrmnocturo::ActionChosen() const {
  for (const ui::RadioButton* rb : {&RB01, &RB02, &RB03, &RB04, &RB05, &RB06, &RB07})
    if (rb->Checked()) return true;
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
