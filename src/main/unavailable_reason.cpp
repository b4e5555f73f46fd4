// Why an action is out of use on this machine, told by the tip of its greyed
// radio button: a user who expects サスペンド or 休止状態 learns what the
// machine lacks and, where there is one, the standard way to turn it on.
#include <string>

#include "main/Untnocturo.h"

namespace nocturo {

std::string Tfrmnocturo::UnavailableReason(const Action& action) const {
  if (!FamilyCanRun(action)) return kHibernateNeedsNtMessage;
  if (action.capability == &Tfrmnocturo::CanSuspend)
    return "このコンピューターはスリープ（スタンバイ）に対応していないため、サスペンドできません。";
  if (action.capability == &Tfrmnocturo::CanHibernate) {
    // Windows reports S4 with no hibernation file when hibernation was
    // turned off (powercfg /hibernate off); without S4 the machine has none.
    const std::string turnOn =
        "管理者としてコマンド プロンプトで「powercfg /hibernate "
        "on」を実行すると使えるようになります。";
    if (!PowerCaps)
      return "このコンピューターでは休止状態を使えません。無効になっている場合は、" + turnOn;
    if (PowerCaps->SystemS4 && !PowerCaps->HiberFilePresent)
      return "このコンピューターでは休止状態が無効になっています。" + turnOn;
    return "このコンピューターは休止状態に対応していないため、休止できません。";
  }
  return "このコンピューターではこの操作を使えません。";
}

void Tfrmnocturo::ExplainUnavailable() {
  for (const Action& action : Actions()) {
    ui::RadioButton& radio = this->*action.radio;
    if (!action.choosable || action.hidden || radio.Enabled()) continue;
    radio.hint = UnavailableReason(action);
    radio.showHint = true;
  }
}

}  // namespace nocturo
