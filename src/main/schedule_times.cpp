// The target and wake moments: initial values, presets, and keeping each
// pair of pickers in step. Moments are compared and added in whole
// milliseconds so that equal minutes compare equal.
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

std::int64_t Ms(TDateTime t) { return ToMilliseconds(t); }

// The base rounded to whole milliseconds plus exactly `minutes`.
TDateTime PresetStep(TDateTime base, int minutes) {
  return FromMilliseconds(Ms(base) + std::int64_t{minutes} * kMsPerMinute);
}

// Today's (or the given day's) occurrence of a time of day if it is still
// strictly ahead of `after`, otherwise the next day's.
TDateTime NextOccurrence(TDateTime day, TDateTime timeOfDay, TDateTime after) {
  const std::int64_t same = Ms(day) + Ms(timeOfDay);
  return FromMilliseconds(same > Ms(after) ? same : same + kMsPerDay);
}

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

void Tfrmnocturo::MInowClick() {
  const SystemTime now = os_.GetLocalTime();
  const TDateTime today = EncodeDateTime(now.wYear, now.wMonth, now.wDay);
  const TDateTime currentMinute =
      EncodeDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);

  if (DefMode == kModeAfter)
    TargetTime = FromMilliseconds(Ms(currentMinute) + Ms(DefTime));
  else
    TargetTime = NextOccurrence(today, DefTime, currentMinute);
  DTPDate.SetValue(TargetTime);
  DTPTime.SetValue(TargetTime);

  // A wake time of day always falls after the target.
  const TDateTime wake = DefWakeMode == kModeAfter
                             ? FromMilliseconds(Ms(currentMinute) + Ms(DefWakeTime))
                             : NextOccurrence(DateOf(TargetTime), DefWakeTime, TargetTime);
  DTPWakeDate.SetValue(wake);
  DTPWakeTime.SetValue(DTPWakeDate.Value());

  for (const Action* action : DefaultableActions()) {
    if (DefCommand == action->code) {
      (this->*action->radio).SetChecked(true);
      break;
    }
  }
}

void Tfrmnocturo::popClick(ui::MenuItem& sender) {
  if (Contains(sender.Caption, "現在"))
    TargetTime = Now();
  else if (Contains(sender.Caption, "表示"))
    TargetTime = DTPDate.Value();
  TargetTime = PresetStep(TargetTime, sender.Tag);
  DTPDate.SetValue(TargetTime);
  DTPTime.SetValue(TargetTime);
}

void Tfrmnocturo::popwakeClick(ui::MenuItem& sender) {
  TDateTime base = DTPWakeDate.Value();
  if (Contains(sender.Caption, "シャットダウン"))
    base = TargetTime;
  else if (Contains(sender.Caption, "表示"))
    base = DTPWakeDate.Value();
  const TDateTime wake = PresetStep(base, sender.Tag);
  DTPWakeDate.SetValue(wake);
  DTPWakeTime.SetValue(wake);
}

void Tfrmnocturo::DTPDateChange() {
  TargetTime = DTPDate.Value();
  DTPTime.SetValue(TargetTime);
}

void Tfrmnocturo::DTPTimeChange() {
  TargetTime = DTPTime.Value();
  DTPDate.SetValue(TargetTime);
}

void Tfrmnocturo::DTPWakeDateChange() { DTPWakeTime.SetValue(DTPWakeDate.Value()); }

void Tfrmnocturo::DTPWakeTimeChange() { DTPWakeDate.SetValue(DTPWakeTime.Value()); }

}  // namespace nocturo
