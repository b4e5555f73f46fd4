// The actions the program can carry out, one row each: the code that stands
// for an action in the program and in the settings file, the main window's
// radio button that chooses it, and every text that names it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // Whether the executor acts on its radio button being checked.
  bool executed;
};

// Every action, in the order RBClick tests the radio buttons.
std::span<const Action> Actions();

// The row of an action code, of a radio button, of a command-line switch;
// nullptr when no row has it.
const Action* ActionOfCode(std::string_view code);
const Action* ActionOfRadio(ui::RadioButton Tfrmnocturo::*radio);
const Action* ActionOfSwitch(std::string_view arg);

// The actions that can be the default, in the defaults dialog's order.
std::vector<const Action*> DefaultableActions();

// The Japanese word for an action code; empty for an unknown code.
const char* ActionLabelOf(const std::string& code);

}  // namespace nocturo
