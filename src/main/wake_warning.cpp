// The wake timer is only as good as the power plan lets it be: with "Allow
// wake timers" off (or for important timers only, as many laptops have it on
// battery) Windows takes the timer and never wakes. The user hears of it
// before arming, when something can still be done, and once more after the
// sleep if Windows said so only then.
#include <string>

#include "main/Untnocturo.h"
#include "main/date_time_text.h"

namespace nocturo {

bool Tfrmnocturo::ConfirmWake() {
  // Only where the executor will set the timer.
  if (!ChkWake.Enabled() || !ChkWake.Checked()) return true;
  const WakeTimerSetting setting = os_.ReadAllowWakeTimers();
  const std::string where = std::string("電源オプションで、") +
                            (setting.onBattery ? "バッテリ駆動時" : "電源に接続時") +
                            "の「スリープ解除タイマーの許可」が";
  std::string text;
  switch (setting.allowed) {
    case WakeTimers::Enabled:
      return true;
    case WakeTimers::Disabled:
      text = where +
             "「無効」になっているため、"
             "復帰させる時刻になってもコンピューターは復帰しません。";
      break;
    case WakeTimers::ImportantOnly:
      text = where +
             "「重要なスリープ解除タイマーのみ」になっているため、"
             "復帰させる時刻になってもコンピューターが復帰しないことがあります。";
      break;
    case WakeTimers::Unreadable:
      text =
          "電源オプションの「スリープ解除タイマーの許可」を読み取れないため、復帰させる時刻に"
          "コンピューターが復帰するかどうかわかりません。";
      break;
  }
  return app_.WarningBox("警告", text + "このまま設定しますか？") == ui::WarningAnswer::OK;
}

void Tfrmnocturo::WakeIgnored(TDateTime wakeMoment) {
  // Told after the machine woke, maybe hours later, whatever the user is
  // doing by then: it takes no keyboard from another program.
  const ui::Application::ByItself byItself(app_);
  app_.ShowMessage("Windowsが復帰タイマーを受け付けなかったため、復帰させる時刻（" +
                   DateTimeText(os_, wakeMoment) + "）に自動で復帰させることはできませんでした。");
}

}  // namespace nocturo
