// The start-up sequence, the command-line switches and the quit button.
#include <string>

#include "core/command_line.h"
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::FormCreate() {
  bool vetted = false;
  try {
    StartUp(vetted);
  } catch (...) {
    // Nothing may leave a window behind that the platform check has not
    // passed: the executor would find no family to act for. Such a start
    // ends as on an unsupported platform. After the check, an error goes to
    // the platform's error box as from any handler.
    if (vetted) throw;
    SysOK = false;
    OSType.clear();
    Refuse();
  }
}

void Tfrmnocturo::StartUp(bool& vetted) {
  try {
    IniRead();
  } catch (const std::exception& e) {
    // A settings file that is there but cannot be read: say so in the box
    // the platform reports errors in, and start with the built-in values;
    // everything after this still runs.
    UseBuiltInDefaults();
    SettingsUnread = true;
    app_.ShowError(e.what());
  }
  CountSec = DefCount;
  InTray = false;
  SystemCheck();
  if (!SysOK || OSType.empty()) {
    Refuse();
    return;
  }
  vetted = true;
  MInowClick();
  Chk01.SetChecked(true);
  ScrChange("base");
  os_.ProgramIcons(IconLarge, IconSmall);

  // Checking a radio button that was not checked runs RBClick. The switch
  // comes after the capability rule, so it checks its button even where
  // that rule has disabled it.
  const ParsedCommandLine line =
      ParseCommandLine(SplitCommandLine(os_.CommandLine()), ActionSwitches());
  Request = line.error ? CommandRequest{} : line.request;
  if (const Action* action = ActionOfSwitch(Request.action); action && FamilyCanRun(*action))
    (this->*action->radio).SetChecked(true);
  if (Request.unforced) Chk01.SetChecked(false);
}

void Tfrmnocturo::Refuse() {
  try {
    app_.ShowMessage(kUnsupportedMessage);
  } catch (...) {
    // The program ends all the same.
  }
  app_.Terminate();
}

void Tfrmnocturo::FormShow() {
  // The count-down's sentence names the action the switch is about to run,
  // also when its radio button was checked from the start and so no click
  // handler has run for it.
  RBClick();
  // A switch alone runs the count-down and the action before the window
  // appears; nothing is armed for it. With /at or /in it arms instead.
  const Action* action = ActionOfSwitch(Request.action);
  if (action) {
    if (!FamilyCanRun(*action))
      app_.ShowMessage(kHibernateNeedsNtMessage);
    else if (!Request.Arms() && CountDown(CountSec))
      shutdown();
  }
  const bool postponed = CountDownPostponed && !Request.Arms();
  // No sender: brings ActionCode, ActionLabel and the force and wake controls
  // in line with the checked radio button before the window appears.
  RBClick();
  if (action && FamilyCanRun(*action) && Request.Arms())
    ArmFromCommandLine();
  else if (postponed)
    PostponeAfterCountDown();  // 10分延長 of the switch's count-down arms it
}

void Tfrmnocturo::BtnCancelClick() { Close(); }

bool Tfrmnocturo::FamilyCanRun(const Action& action) const {
  return !action.ntOnly || OSType == "NT";
}

}  // namespace nocturo
