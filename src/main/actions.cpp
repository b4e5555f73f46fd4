/*
 * Holds one constant table of actions and answers every lookup by scanning it from the top. The
 * pointers handed out refer to the table's own rows, so they stay valid for the whole run and
 * callers must not free them. Row order matters, since RBClick and shutdown take the first checked
 * row.
 */
#include "main/actions.h"

#include "main/Untnocturo.h"

namespace nocturo {
namespace {

// RB03 and RB07 are hidden and nothing checks them; their rows still give
// their codes and words to whatever looks at them.
constexpr Action kActions[] = {
    {kLogoff, &Tfrmnocturo::RB01, "ログオフ", "ログオフ", "ログオフ", "ログオフ", "ログオフ", "/l",
     true},
    {kShutdown, &Tfrmnocturo::RB02, "シャットダウン(電源を切る)", "シャットダウン",
     "シャットダウン", "シャットダウン", "シャットダウン(電源を切る)", "/sd", true},
    {kPoweroff, &Tfrmnocturo::RB03, "電源を切る", "電源オフ", "電源オフ", "電源オフ", nullptr,
     nullptr, false},
    {kReboot, &Tfrmnocturo::RB04, "再起動", "再起動", "再起動", "再起動", "再起動", "/r", true},
    {kSuspend, &Tfrmnocturo::RB05, "サスペンド(スタンバイ)", "サスペンド", "サスペンド",
     "サスペンド", "サスペンド", "/sus", true},
    {kHibernation, &Tfrmnocturo::RB06, "休止状態", "休止", "休止", "休止状態に", "休止状態", "/h",
     true},
    {kAlarm, &Tfrmnocturo::RB07, "RB07", "アラーム", "", "アラーム", nullptr, nullptr, true},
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

std::vector<const Action*> DefaultableActions() {
  std::vector<const Action*> actions;
  // Leaves out poweroff and alarm, giving five rows.
  for (const Action& a : kActions)
    if (a.defaultsItem) actions.push_back(&a);
  return actions;
}

const char* ActionLabelOf(const std::string& code) {
  const Action* a = ActionOfCode(code);
  // Never null, so callers can build a std::string from it.
  return a ? a->label : "";
}

}  // namespace nocturo
