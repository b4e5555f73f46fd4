// On a Modern Standby machine the display going dark is the sleep itself:
// once it is off, Windows pauses desktop programs ("Integrating apps with
// modern standby"), and on battery it ends their system-required requests
// five minutes after the sleep timeout (PowerSetRequest). So while a
// schedule waits there, the program also sets a timer that wakes the
// machine shortly before the target, takes its hold again when it finds
// itself woken before the target, and says at arming when Windows may not
// let it act (on battery) and what the user can do. On S3 machines the
// waiting stays as it was; the missed-target rule is the last guard on
// both.
#include <string>

#include "main/Untnocturo.h"

namespace nocturo {
namespace {

// Woken this long before the target: Windows keeps a machine it woke for a
// timer up for at least two minutes without input ("System wake-up events"),
// and the program's hold is back in place before the target comes.
constexpr std::int64_t kWakeAheadMs = 2 * 60 * 1000;

}  // namespace

bool Tfrmnocturo::ConfirmStandbyHold() {
  if (!SleepIsModernStandby || Chk02.Checked()) return true;
  const WakeTimerSetting setting = os_.ReadAllowWakeTimers();
  if (!setting.onBattery) return true;
  // A condition has no moment: what the program waits for is named instead.
  const std::string when =
      WaitsForCondition()
          ? ConditionWords(WaitCondition) +
                (WaitCondition.kind == ConditionKind::BatteryLow ? "で" : "に")
          : "予定時刻（" + DateTimeText(os_, TargetTime) + "）に";
  const std::string text =
      "このコンピューターはバッテリで動いているため、画面が消えるとWindowsがこのプログラムを"
      "止め、" +
      when + ActionLabel + "できないことがあります。確実に" + ActionLabel +
      "するには、電源に接続しておいてください。このまま設定しますか？";
  return app_.WarningBox("警告", text) == ui::WarningAnswer::OK;
}

void Tfrmnocturo::SetTargetWakeTimer() {
  // A condition has no moment to wake for; the hold is all it keeps.
  if (!SleepIsModernStandby || WaitsForCondition()) return;
  const TDateTime wakeAt = FromMilliseconds(ToMilliseconds(TargetTime) - kWakeAheadMs);
  // Nearer than that, the display's idle timeout has not come yet.
  if (ToMilliseconds(wakeAt) <= ToMilliseconds(Now())) return;
  SystemTime st = DecodeDateTime(wakeAt);
  st.wMilliseconds = 0;
  FileTime local, utc;
  os_.SystemTimeToFileTime(st, local);
  os_.LocalFileTimeToFileTime(local, utc);
  TargetWakeTimer = os_.CreateWaitableTimerA(false);
  if (TargetWakeTimer == kNullHandle) return;
  // Not waited on: what counts is that the machine wakes, and the ticks
  // then run before the target.
  os_.SetWaitableTimer(TargetWakeTimer, utc.AsInt64(), 0, true);
}

void Tfrmnocturo::CloseTargetWakeTimer() {
  if (TargetWakeTimer == kNullHandle) return;
  os_.CloseHandle(TargetWakeTimer);
  TargetWakeTimer = kNullHandle;
}

void Tfrmnocturo::WokenBeforeTheTarget() {
  // Windows may have ended the hold while the machine was in standby.
  if (SleepIsModernStandby) KeepSystemAwake();
}

}  // namespace nocturo
