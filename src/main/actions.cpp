#include "main/actions.h"

#include "main/Untnocturo.h"

namespace nocturo {
namespace {

using Call = SystemRequest::Call;

// ExitWindowsEx with these flags; the force check box adds kEwxForce where
// the family can force.
constexpr SystemRequest ExitWindows(std::uint32_t flags, bool forced) {
  return {.call = Call::ExitWindowsEx, .exitFlags = flags, .forced = forced};
}
// NT's: a shutdown the user scheduled is a planned one, of no listed cause.
constexpr std::uint32_t kPlannedReason =
    kShtdnReasonMajorOther | kShtdnReasonMinorOther | kShtdnReasonFlagPlanned;
constexpr SystemRequest ExitWindowsPlanned(std::uint32_t flags) {
  return {.call = Call::ExitWindowsEx,
          .exitFlags = flags,
          .exitReason = kPlannedReason,
          .forced = true};
}
constexpr SystemRequest PowerOffAfterTheShell(std::uint32_t flags) {
  return {.call = Call::ExitWindowsEx, .exitFlags = flags, .endsShellFirst = true};
}
// SetSuspendState; the sleep calls take the force on either family.
constexpr SystemRequest SuspendState(bool hibernate, bool wakeTimer) {
  return {.call = Call::SetSuspendState,
          .hibernate = hibernate,
          .forced = true,
          .wakeTimer = wakeTimer};
}
// SetSystemPowerState, 9x's suspend.
constexpr SystemRequest SuspendThroughPowerState() {
  return {.call = Call::SetSystemPowerState, .forced = true};
}
// Modern Standby has no call to sleep: SetSuspendState(FALSE, ...) there
// hibernates or does nothing. The display turned off is what the power
// button does. No force (nothing is ended); a wake timer as for a sleep.
constexpr SystemRequest DisplayOff() { return {.call = Call::DisplayOff, .wakeTimer = true}; }
constexpr SystemRequest kNothing{};
constexpr SystemRequest kAsOnNT{};

// RB03 and RB07 are hidden and nothing checks them; their rows still give
// their codes and words to whatever looks at them. RB03 takes part in the
// capability rule and arming but the executor does nothing for it; RB07 is
// a bare placeholder, which the executor, were it ever checked, would take
// for a log-off.
constexpr Action kActions[] = {
    {.code = kLogoff,
     .radio = &Tfrmnocturo::RB01,
     .radioCaption = "ログオフ",
     .label = "ログオフ",
     .countDownWord = "ログオフ",
     .notDoneWords = "ログオフ",
     .defaultsItem = "ログオフ",
     .commandSwitch = "/l",
     .onNT = ExitWindowsPlanned(kEwxLogoff),
     .on9x = ExitWindows(kEwxLogoff, false),
     .onModernStandby = kAsOnNT,
     .capability = nullptr,
     .fallback = nullptr,
     .ntOnly = false,
     .choosable = true,
     .hidden = false},
    {.code = kShutdown,
     .radio = &Tfrmnocturo::RB02,
     .radioCaption = "シャットダウン(電源を切る)",
     .label = "シャットダウン",
     .countDownWord = "シャットダウン",
     .notDoneWords = "シャットダウン",
     .defaultsItem = "シャットダウン(電源を切る)",
     .commandSwitch = "/sd",
     .onNT = ExitWindowsPlanned(kEwxPoweroff),
     .on9x = PowerOffAfterTheShell(kEwxPoweroff | kEwxShutdown),
     .onModernStandby = kAsOnNT,
     .capability = nullptr,
     .fallback = nullptr,
     .ntOnly = false,
     .choosable = true,
     .hidden = false},
    {.code = kPoweroff,
     .radio = &Tfrmnocturo::RB03,
     .radioCaption = "電源を切る",
     .label = "電源オフ",
     .countDownWord = "電源オフ",
     .notDoneWords = "電源オフ",
     .defaultsItem = nullptr,
     .commandSwitch = nullptr,
     .onNT = kNothing,
     .on9x = kNothing,
     .onModernStandby = kAsOnNT,
     .capability = &Tfrmnocturo::CanPowerOff,
     .fallback = kShutdown,
     .ntOnly = false,
     .choosable = true,
     .hidden = true},
    {.code = kReboot,
     .radio = &Tfrmnocturo::RB04,
     .radioCaption = "再起動",
     .label = "再起動",
     .countDownWord = "再起動",
     .notDoneWords = "再起動",
     .defaultsItem = "再起動",
     .commandSwitch = "/r",
     .onNT = ExitWindowsPlanned(kEwxReboot),
     .on9x = ExitWindows(kEwxReboot, false),
     .onModernStandby = kAsOnNT,
     .capability = nullptr,
     .fallback = nullptr,
     .ntOnly = false,
     .choosable = true,
     .hidden = false},
    {.code = kSuspend,
     .radio = &Tfrmnocturo::RB05,
     .radioCaption = "サスペンド(スタンバイ)",
     .label = "サスペンド",
     .countDownWord = "サスペンド",
     .notDoneWords = "サスペンド",
     .defaultsItem = "サスペンド",
     .commandSwitch = "/sus",
     .onNT = SuspendState(false, true),
     .on9x = SuspendThroughPowerState(),
     .onModernStandby = DisplayOff(),
     .capability = &Tfrmnocturo::CanSuspend,
     .fallback = nullptr,
     .ntOnly = false,
     .choosable = true,
     .hidden = false},
    // Not offered on 9x; a checked RB06 there still asks for it, without a
    // wake timer.
    {.code = kHibernation,
     .radio = &Tfrmnocturo::RB06,
     .radioCaption = "休止状態",
     .label = "休止",
     .countDownWord = "休止",
     .notDoneWords = "休止状態に",
     .defaultsItem = "休止状態",
     .commandSwitch = "/h",
     .onNT = SuspendState(true, true),
     .on9x = SuspendState(true, false),
     .onModernStandby = kAsOnNT,
     .capability = &Tfrmnocturo::CanHibernate,
     .fallback = nullptr,
     .ntOnly = true,
     .choosable = true,
     .hidden = false},
    {.code = kAlarm,
     .radio = &Tfrmnocturo::RB07,
     .radioCaption = "RB07",
     .label = "アラーム",
     .countDownWord = "",
     .notDoneWords = "アラーム",
     .defaultsItem = nullptr,
     .commandSwitch = nullptr,
     .onNT = ExitWindowsPlanned(kEwxLogoff),
     .on9x = ExitWindows(kEwxLogoff, false),
     .onModernStandby = kAsOnNT,
     .capability = nullptr,
     .fallback = nullptr,
     .ntOnly = false,
     .choosable = false,
     .hidden = true},
};

}  // namespace

std::span<const Action> Actions() { return kActions; }

const Action* ActionOfCode(std::string_view code) {
  for (const Action& a : kActions)
    if (code == a.code) return &a;
  return nullptr;
}

// Compares pointers to members, so no window has to exist.
const Action* ActionOfRadio(ui::RadioButton Tfrmnocturo::*radio) {
  for (const Action& a : kActions)
    if (radio == a.radio) return &a;
  return nullptr;
}

const Action* ActionOfSwitch(std::string_view arg) {
  // Rows without a switch are skipped first, as comparing with a null pointer is undefined.
  // Matching is exact: "/sd" finds shutdown, "/SD" nothing.
  for (const Action& a : kActions)
    if (a.commandSwitch && arg == a.commandSwitch) return &a;
  return nullptr;
}

std::vector<ActionSwitchInfo> ActionSwitches() {
  std::vector<ActionSwitchInfo> switches;
  for (const Action& a : kActions)
    if (a.commandSwitch) switches.push_back({a.commandSwitch, a.onNT.wakeTimer});
  return switches;
}

std::vector<const Action*> DefaultableActions() {
  std::vector<const Action*> actions;
  // Leaves out poweroff and alarm, giving five rows.
  for (const Action& a : kActions)
    if (a.defaultsItem) actions.push_back(&a);
  return actions;
}

const SystemRequest* RequestOn(const Action& action, std::string_view family, bool modernStandby) {
  if (family == "NT")
    return modernStandby && action.onModernStandby.call != Call::None ? &action.onModernStandby
                                                                      : &action.onNT;
  if (family == "9x") return &action.on9x;
  return nullptr;
}

}  // namespace nocturo
