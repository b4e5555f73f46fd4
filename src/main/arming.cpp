// Arming and disarming the schedule, the one-second wait for the target,
// the count-down and the guard on closing.
#include "countdown/Untnocturocount.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

// A tick, and a busy machine's delay: the clock moving more than this between
// two ticks means the program did not run meanwhile.
constexpr std::int64_t kClockJumpMs = 60 * 1000;
constexpr std::int64_t kFileTimeUnitsPerMs = 10000;

}  // namespace

void Tfrmnocturo::BtnOKClick() {
  if (Armed) {
    Armed = false;
    BtnOK.SetCaption("設定");
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DTPDate, &DTPTime, &Chk01, &Chk02})
      c->SetEnabled(true);
    // The actions come back as the capability rule left them; one this
    // family cannot do stays out of use.
    for (const Action& action : Actions())
      if (action.choosable && FamilyCanRun(action))
        (this->*action.radio).SetEnabled(Allows(action));
    // What the schedule waits for comes back after the moment and actions.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&CmbCond, &EdtCond, &CmbProgram})
      c->SetEnabled(true);
    Timer1.SetEnabled(false);
    EndWaiting();
    return;
  }

  // Only an action the window shows chosen is armed.
  if (!ChosenAction()) return;
  // Fix the action and the wake controls while still unarmed.
  RBClick();
  // A condition that cannot be waited for is told, and nothing is armed.
  if (!TakeCondition()) return;
  if (!ConfirmWake() || !ConfirmStandbyHold()) {
    ConditionWait.End();
    return;
  }
  Armed = true;
  BtnOK.SetCaption("停止");
  for (ui::Control* c : std::initializer_list<ui::Control*>{&DTPDate, &DTPTime, &Chk01, &Chk02})
    c->SetEnabled(false);
  for (const Action& action : Actions())
    if (action.choosable) (this->*action.radio).SetEnabled(false);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&CmbCond, &EdtCond, &CmbProgram})
    c->SetEnabled(false);
  if (Chk02.Checked()) {
    // 今すぐ実行 acts now, whatever the schedule was to wait for.
    ConditionWait.End();
    shutdown();
    return;
  }
  Timer1.SetEnabled(true);
  BeginWaiting();
  app_.Minimize();
}

void Tfrmnocturo::Timer1Timer() {
  const TDateTime now = Now();
  const std::int64_t utc = os_.GetSystemTimeAsFileTime();
  // The target is a moment of the wall clock, which daylight saving time and
  // a new time zone move without the machine missing anything; the UTC clock
  // stays, so a long step of it between two ticks means the machine did not
  // run (it slept, or the clock was moved forward by hand).
  const bool ranThrough = utc - LastTickUtc <= kClockJumpMs * kFileTimeUnitsPerMs;
  const bool wasBefore = ToMilliseconds(LastTickTime) <= ToMilliseconds(TargetTime);
  const bool wentBack = ToMilliseconds(now) + kClockJumpMs < ToMilliseconds(LastTickTime);
  if (guardAsking_ && ToMilliseconds(now) > ToMilliseconds(TargetTime)) {
    // The target came while the close guard asks whether to end without the
    // action: the question is withdrawn (the program goes on, as キャンセル
    // says) and the next tick, out of the box's loop, counts down as usual,
    // rather than a count-down over a box that says the action will not
    // come. This tick is not counted: the next one still tells a target the
    // machine slept through.
    app_.WithdrawWarning(ui::WarningAnswer::Cancel);
    return;
  }
  LastTickTime = now;
  LastTickUtc = utc;
  if (WaitsForCondition()) {
    // For a condition the count-down is the warning: no balloons before it.
    if (!ConditionWait.Met(utc)) {
      // Back from a standby that may have ended the hold: taken again.
      if (!ranThrough) WokenBeforeTheTarget();
      return;
    }
    Timer1.SetEnabled(false);
    EndWaiting();
    if (InTray) TaskOut();
    // Found met after a gap: it came while the machine did not run, and
    // acting now would be a surprise.
    if (!ranThrough) {
      MissedCondition();
      return;
    }
    if (CountDown(CountSec)) {
      shutdown();
    } else if (CountDownPostponed) {
      // Ten minutes more after the condition came: a moment ten minutes
      // from now, waited for as any moment.
      WaitCondition.kind = ConditionKind::Moment;
      ShowCondition();
      PostponeAfterCountDown();
    } else {
      BtnOKClick();
    }
    return;
  }
  if (ToMilliseconds(now) <= ToMilliseconds(TargetTime)) {
    // The clock went back: the target stays where it was, further away now,
    // and the balloons before it are due again.
    if (wentBack && InTray) PlanNotices();
    if (!ranThrough) WokenBeforeTheTarget();
    ShowDueNotice(now);
    return;
  }
  Timer1.SetEnabled(false);
  // What comes up from here comes by itself: it takes no keyboard from a
  // program the user is typing into.
  const ui::Application::ByItself byItself(app_);
  // From here the count-down decides; the shutdown it may lead to is the
  // program's own.
  EndWaiting();
  if (InTray) TaskOut();
  // A target already past at the last look (the arming) is the user's
  // choice: the count-down follows.
  if (wasBefore && !ranThrough) {
    MissedTarget();
    return;
  }
  if (CountDown(CountSec))
    shutdown();
  else if (CountDownPostponed)
    PostponeAfterCountDown();  // waits again, ten minutes from now
  else
    BtnOKClick();  // disarms: the window stays with its inputs enabled
}

bool Tfrmnocturo::CountDown(std::int32_t seconds) {
  CountDownPostponed = false;
  Tfrmnocturocount dialog(*this);
  dialog.LblSec.SetCaption(std::to_string(seconds));
  // While it counts, closing this window aborts it (FormClose).
  countDown_ = &dialog;
  struct Gone {
    Tfrmnocturocount*& slot;
    ~Gone() { slot = nullptr; }
  } gone{countDown_};
  const ui::ModalResult result = dialog.ShowModal();
  CountDownPostponed = dialog.Postponed() && !app_.Terminated();
  // The count ran out: go ahead. 中止, a close of the program meanwhile, or
  // the application ending under it: nothing is carried out.
  return result != ui::ModalResult::Abort && !app_.Terminated();
}

void Tfrmnocturo::FormCloseQuery(bool& canClose) {
  canClose = true;
  if (guardAsking_) {
    // Another request to end the program while the question is open
    // (taskkill, End task, the session ending): the user asks to end it once
    // more, which answers the question as its OK. A second question would
    // stack on the first, or follow it as if the first had not been
    // answered.
    app_.WithdrawWarning(ui::WarningAnswer::OK);
    return;
  }
  if (!Armed) return;
  // A condition has no moment: until it is met, closing drops it.
  if (!WaitsForCondition() && ToMilliseconds(Now()) >= ToMilliseconds(TargetTime)) return;
  if (Chk02.Checked()) return;
  guardAsking_ = true;
  struct Asked {
    bool& asking;
    ~Asked() { asking = false; }
  } asked{guardAsking_};
  const auto answer = app_.WarningBox(
      "警告", "プログラムを終了すると" + ActionLabel + "できません。よろしいですか？");
  canClose = answer == ui::WarningAnswer::OK;
}

}  // namespace nocturo
