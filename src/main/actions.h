// The actions the program can carry out, one row each: the code that stands
// for an action in the program and in the settings file, the main window's
// radio button that chooses it, every text that names it, what it asks of
// the system on each Windows family, and what makes it available.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/command_switches.h"
#include "platform/os_port.h"

namespace nocturo {

namespace ui {
class RadioButton;
}
class Tfrmnocturo;

// Action codes.
inline constexpr const char* kLogoff = "logoff";
inline constexpr const char* kShutdown = "shutdown";
inline constexpr const char* kPoweroff = "poweroff";
inline constexpr const char* kReboot = "reboot";
inline constexpr const char* kSuspend = "suspend";
inline constexpr const char* kHibernation = "hibernation";
inline constexpr const char* kAlarm = "alarm";

// What an action asks of the system on one Windows family.
struct SystemRequest {
  enum class Call : std::uint8_t {
    None,
    ExitWindowsEx,
    SetSuspendState,
    SetSystemPowerState,
    // The display turned off through the program's window: Modern Standby.
    DisplayOff
  };
  // None: nothing is carried out for it on this family.
  Call call = Call::None;
  // ExitWindowsEx's flags without the force.
  std::uint32_t exitFlags = 0;
  // ExitWindowsEx's reason: on NT the System log's record of why (planned,
  // so that it is not listed as an unexpected shutdown); 9x reserves it, 0.
  std::uint32_t exitReason = 0;
  // SetSuspendState's hibernate argument.
  bool hibernate = false;
  // Whether the force check box reaches the call: EWX_FORCE, or the sleep
  // calls' force argument. 9x cannot force a log-off, shutdown or restart.
  bool forced = false;
  // Whether a wake timer is set before the sleep when 復帰させる is checked.
  bool wakeTimer = false;
  // Whether the shell is ended first (expkill): 9x powers off only without it.
  bool endsShellFirst = false;
};

struct Action {
  // ActionCode, and the settings file's command value.
  const char* code;
  // The main window's radio button that chooses it, and its caption.
  ui::RadioButton Tfrmnocturo::*radio;
  const char* radioCaption;
  // ActionLabel: the word the tray, the close guard and a failure name it by.
  const char* label;
  // The word in the count-down's "秒後に…します。"; empty for none.
  const char* countDownWord;
  // The words before "しませんでした" when a target the machine did not run
  // through is not acted on ("休止状態に" reads better there than "休止").
  const char* notDoneWords;
  // The defaults dialog's item for it; nullptr when it cannot be the default.
  const char* defaultsItem;
  // The first command-line argument (lower case) that runs it at start-up;
  // nullptr for none.
  const char* commandSwitch;
  // What the executor asks of the system for it on NT and on 9x.
  SystemRequest onNT;
  SystemRequest on9x;
  // What it asks instead on an NT machine whose sleep is Modern Standby;
  // Call::None: the same as onNT.
  SystemRequest onModernStandby;
  // The main window's answer of the platform check that must be true for
  // the machine to allow it; nullptr when every machine does.
  bool Tfrmnocturo::*capability;
  // The action whose radio button is checked instead when the machine does
  // not allow this one; nullptr for none.
  const char* fallback;
  // Only the NT family can do it: its radio button stays out of use on 9x.
  bool ntOnly;
  // Whether its radio button is one of the user's choices: a click on it
  // runs RBClick, and arming locks it.
  bool choosable;
  // Whether its radio button is hidden.
  bool hidden;
};

// Every action, in the order the radio buttons are looked at for the chosen
// one, and in which the platform check, the capability rule and arming go
// through them.
std::span<const Action> Actions();

// The row of an action code, of a radio button, of a command-line switch;
// nullptr when no row has it.
const Action* ActionOfCode(std::string_view code);
const Action* ActionOfRadio(ui::RadioButton Tfrmnocturo::*radio);
const Action* ActionOfSwitch(std::string_view arg);

// The action switches for the command-line reader, with whether each action
// sets a wake timer (on NT, the only family with one).
std::vector<ActionSwitchInfo> ActionSwitches();

// The actions that can be the default, in the defaults dialog's order.
std::vector<const Action*> DefaultableActions();

// An action's request on a family ("NT" or "9x"), on NT where the machine
// sleeps by Modern Standby or not; nullptr on any other family.
const SystemRequest* RequestOn(const Action& action, std::string_view family,
                               bool modernStandby = false);

}  // namespace nocturo
