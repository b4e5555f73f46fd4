// Arming and disarming, the one-second wait for the target, the count-down
// dialog and the guard on closing the main window.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

// Enable changes of the controls and the timer, and the minimize, in the
// order they happen: "DTPDate-", "Timer1+", "Minimize".
struct EnableLog : ui::ControlObserver {
  std::vector<std::string> seen;
  void Changed(ui::Control& c, ui::Prop what) override {
    if (what == ui::Prop::Enabled) seen.push_back(c.Name() + (c.Enabled() ? "+" : "-"));
  }
  void Attach(Tfrmnocturo& w, FakeApp& app) {
    ui::ForEachControl(w, [this](ui::Control& c) { c.observer = this; });
    w.Timer1.observer = [this](ui::Timer& t) {
      seen.push_back(t.Name() + (t.Enabled() ? "+" : "-"));
    };
    auto previous = app.OnMinimize;
    app.OnMinimize = [this, previous] {
      seen.push_back("Minimize");
      if (previous) previous();
    };
  }
};

std::string DisabledRadios(Tfrmnocturo& w) {
  std::string out;
  for (ui::RadioButton* rb : {&w.RB01, &w.RB02, &w.RB03, &w.RB04, &w.RB05, &w.RB06}) {
    if (rb->Enabled()) continue;
    if (!out.empty()) out += ' ';
    out += rb->Name();
  }
  return out;
}

// Runs the count-down dialog tick by tick: the seconds shown before each
// tick, until the dialog ends (bounded, in case it never does). Each tick
// comes when the dialog's timer says, as the message loop delivers it.
struct Ticker {
  std::vector<std::string> shown;
  int elapsedMs = 0;         // from the dialog's showing to its last tick
  int abortAfterTicks = -1;  // press "中止" after this many ticks
  bool closeAtOnce = false;  // the dialog ends at once as when the count has run out
  int userCloseAfterTicks = -1;  // the close box, Alt+F4 or the system menu's close
  // Something ends the program after this many ticks (its main window
  // closed from outside, the application ended).
  int endProgramAfterTicks = -1;
  std::function<void()> endProgram;
  std::string sentence;
  bool mainTimerRunning = false;

  void Attach(FakeApp& app, Tfrmnocturo& w) {
    app.modalDriver = [this, &w, &app](ui::Form& form) {
      auto& dialog = static_cast<Tfrmnocturocount&>(form);
      sentence = dialog.Lbl02.Caption();
      mainTimerRunning = w.Timer1.Enabled();
      if (closeAtOnce) {
        dialog.Close();
        return;
      }
      // As the real loop, it ends when the program does.
      for (int ticks = 0; ticks < 100 && form.modalResult() == ui::ModalResult::None &&
                          !app.Terminated() && !app.mainClosed;
           ++ticks) {
        if (ticks == userCloseAfterTicks) dialog.UserClose();
        if (ticks == endProgramAfterTicks) endProgram();
        if (ticks == abortAfterTicks) {
          dialog.BitBtn1.Click();
          return;
        }
        shown.push_back(dialog.LblSec.Caption());
        elapsedMs += dialog.Timer1.Interval;
        dialog.Timer1.Tick();
      }
    };
  }
};

constexpr const char* kArmedDisabled =
    "DTPDate DTPTime RB01 RB02 RB03 RB04 RB05 RB06 ChkWake DTPWakeDate DTPWakeTime Chk01 Chk02 "
    "CmbCond EdtCond CmbProgram";
constexpr const char* kIdleShutdownDisabled = "ChkWake DTPWakeDate DTPWakeTime";

using Arming = WindowTest;

// ------------------------------------------------------------ arm and disarm

TEST_F(Arming, ArmDisablesInputsStartsTimerAndMinimizesDisarmUndoesIt) {
  Tfrmnocturo& w = Shown();
  const TDateTime target = w.TargetTime;
  EnableLog log;
  log.Attach(w, app);

  w.BtnOK.Click();

  EXPECT_TRUE(w.Armed);
  EXPECT_EQ(w.BtnOK.Caption(), "停止");
  EXPECT_EQ(log.seen,
            (std::vector<std::string>{"DTPDate-", "DTPTime-", "Chk01-", "Chk02-", "RB01-", "RB02-",
                                      "RB03-", "RB04-", "RB05-", "RB06-", "CmbCond-", "EdtCond-",
                                      "CmbProgram-", "Timer1+", "Minimize"}));
  EXPECT_EQ(DisabledControls(w), kArmedDisabled);
  EXPECT_TRUE(w.Timer1.Enabled());
  EXPECT_EQ(app.events, std::vector<std::string>{"Minimize"});
  EXPECT_EQ(w.ActionCode, "shutdown");
  EXPECT_EQ(w.TargetTime, target);

  log.seen.clear();
  w.BtnOK.Click();

  EXPECT_FALSE(w.Armed);
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
  EXPECT_EQ(log.seen, (std::vector<std::string>{"DTPDate+", "DTPTime+", "Chk01+", "Chk02+", "RB01+",
                                                "RB02+", "RB03+", "RB04+", "RB05+", "RB06+",
                                                "CmbCond+", "EdtCond+", "CmbProgram+", "Timer1-"}));
  EXPECT_EQ(DisabledControls(w), kIdleShutdownDisabled);
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(app.events, std::vector<std::string>{"Minimize"});
  EXPECT_EQ(w.TargetTime, target);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

TEST_F(Arming, ArmFixesTheActionAndLeavesWakeControlsUsableForNtSuspend) {
  Tfrmnocturo& w = Shown();
  Choose(w.RB05);
  w.ActionCode = "logoff";  // stale, as if no click had run
  w.ChkWake.SetEnabled(false);

  w.BtnOKClick();

  EXPECT_EQ(w.ActionCode, "suspend");
  EXPECT_EQ(w.ActionLabel, "サスペンド");
  EXPECT_EQ(DisabledControls(w),
            "DTPDate DTPTime RB01 RB02 RB03 RB04 RB05 RB06 Chk01 Chk02 CmbCond EdtCond CmbProgram");

  w.BtnOKClick();
  EXPECT_EQ(DisabledControls(w), "");
}

struct DisarmRow {
  const char* name;
  bool nt;
  bool powerOff, suspend, hibernate;
  const char* disabled;  // after the disarm, RB02 checked
};
void PrintTo(const DisarmRow& r, std::ostream* os) { *os << r.name; }

class Disarm : public WindowTest, public ::testing::WithParamInterface<DisarmRow> {};

TEST_P(Disarm, RestoresRadiosByCapability) {
  const DisarmRow& row = GetParam();
  if (!row.nt) On9x();
  os.pwrShutdown = row.powerOff;
  os.pwrSuspend = row.suspend;
  os.pwrHibernate = row.hibernate;
  Tfrmnocturo& w = Shown();
  const std::string radiosAtStart = DisabledRadios(w);

  w.BtnOKClick();
  w.BtnOKClick();

  EXPECT_EQ(DisabledControls(w), row.disabled);
  // The same actions are offered as after start-up.
  EXPECT_EQ(DisabledRadios(w), radiosAtStart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Disarm,
    ::testing::Values(
        DisarmRow{"NT_All", true, true, true, true, "ChkWake DTPWakeDate DTPWakeTime"},
        DisarmRow{"NT_NoHibernate", true, true, true, false,
                  "RB06 ChkWake DTPWakeDate DTPWakeTime"},
        DisarmRow{"NT_NoSuspend", true, true, false, true, "RB05 ChkWake DTPWakeDate DTPWakeTime"},
        DisarmRow{"NT_NoPowerOff", true, false, true, true, "RB03 ChkWake DTPWakeDate DTPWakeTime"},
        DisarmRow{"NT_Nothing", true, false, false, false,
                  "RB03 RB05 RB06 ChkWake DTPWakeDate DTPWakeTime"},
        // 9x: hibernation stays out; the force box comes back whatever is checked.
        DisarmRow{"Win9x_All", false, true, true, true, "RB06 ChkWake DTPWakeDate DTPWakeTime"},
        DisarmRow{"Win9x_NoSuspend", false, true, false, true,
                  "RB05 RB06 ChkWake DTPWakeDate DTPWakeTime"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arming, NineXDisarmEnablesForceEvenForShutdown) {
  On9x();
  Tfrmnocturo& w = Shown();
  ASSERT_FALSE(w.Chk01.Enabled());
  w.BtnOKClick();
  w.BtnOKClick();
  EXPECT_TRUE(w.Chk01.Enabled());
  EXPECT_TRUE(w.Chk01.Checked());
}

TEST_F(Arming, RunNowExecutesAtOnceWithoutMinimizeOrTimer) {
  Tfrmnocturo& w = Shown();
  w.Chk02.SetChecked(true);

  w.BtnOKClick();

  EXPECT_EQ(ActionCalls(os.calls), std::vector<std::string>{"ExitWindowsEx(12, 0x80000000)"});
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_FALSE(app.minimized);
  // No question either: run-now passes the close guard.
  EXPECT_EQ(app.events, std::vector<std::string>{"Closed: frmnocturo"});
}

// ------------------------------------------------------------ timer tick

TEST_F(Arming, TickWaitsForStrictlyLaterThenCountsDownAndExecutes) {
  Tfrmnocturo& w = Shown();
  w.CountSec = 3;
  Ticker ticker;
  ticker.Attach(app, w);
  w.BtnOKClick();
  w.InTray = true;  // as the minimize left it once the icon is in
  app.events.clear();
  os.calls.clear();

  SetNow(w.TargetTime);
  w.Timer1.Tick();
  EXPECT_TRUE(w.Timer1.Enabled());
  EXPECT_TRUE(app.events.empty());
  EXPECT_TRUE(os.calls.empty());

  SetNow(w.TargetTime + FromMilliseconds(1));
  w.Timer1.Tick();

  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_FALSE(ticker.mainTimerRunning);
  EXPECT_FALSE(w.InTray);
  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(app.events, (std::vector<std::string>{"Restore", "ShowModal: frmnocturocount",
                                                  "Closed: frmnocturo"}));
  EXPECT_EQ(ActionCalls(os.calls), std::vector<std::string>{"ExitWindowsEx(12, 0x80000000)"});
}

// Arming minimizes into the tray; when the icon could not be added, the window
// waits minimized on the taskbar and the tick has no tray to leave.
class TickFromTheTray : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TickFromTheTray, OutOfTheTrayOnlyWhenInIt) {
  const bool iconAdded = GetParam();
  os.notifyAddOk = iconAdded;
  Tfrmnocturo& w = Shown();
  Ticker ticker;
  ticker.closeAtOnce = true;
  ticker.Attach(app, w);
  w.BtnOKClick();
  EXPECT_EQ(w.InTray, iconAdded);
  app.events.clear();

  TickUntil(w, w.TargetTime + FromMilliseconds(1000));

  std::vector<std::string> expected{"ShowModal: frmnocturocount", "Closed: frmnocturo"};
  if (iconAdded) expected.insert(expected.begin(), "Restore");
  EXPECT_EQ(app.events, expected);
  EXPECT_FALSE(w.InTray);
}

INSTANTIATE_TEST_SUITE_P(Icon, TickFromTheTray, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Added" : "Refused"; });

TEST_F(Arming, AbortDisarmsAndKeepsTheWindowThenArmingAgainCountsAgain) {
  Tfrmnocturo& w = Shown();
  const TDateTime target = w.TargetTime;
  Ticker ticker;
  ticker.abortAfterTicks = 2;
  ticker.Attach(app, w);
  w.BtnOKClick();
  app.events.clear();

  TickUntil(w, target + FromMilliseconds(1000));

  EXPECT_FALSE(w.Armed);
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
  EXPECT_EQ(DisabledControls(w), kIdleShutdownDisabled);
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(w.TargetTime, target);
  // Out of the tray and restored before the count-down; it stays so.
  EXPECT_EQ(app.events, (std::vector<std::string>{"Restore", "ShowModal: frmnocturocount"}));
  EXPECT_FALSE(app.minimized);
  EXPECT_TRUE(ActionCalls(os.calls).empty());

  // The target has passed already: the next tick counts down again.
  w.BtnOKClick();
  app.events.clear();
  w.Timer1.Tick();
  EXPECT_EQ(app.events.at(1), "ShowModal: frmnocturocount");
}

// ------------------------------------------------------------ count-down

struct CountRow {
  int seconds;
  std::vector<std::string> shown;
};
void PrintTo(const CountRow& r, std::ostream* os) { *os << r.seconds; }

class CountDownTicks : public WindowTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(CountDownTicks, ShowsEachSecondDownToZeroAndClosesOnTheNextTick) {
  Tfrmnocturo& w = Shown();
  Ticker ticker;
  ticker.Attach(app, w);
  EXPECT_TRUE(w.CountDown(GetParam().seconds));
  EXPECT_EQ(ticker.shown, GetParam().shown);
  // Each number stays up for one second.
  EXPECT_EQ(ticker.elapsedMs, 1000 * static_cast<int>(ticker.shown.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CountDownTicks,
                         ::testing::Values(CountRow{3, {"3", "2", "1", "0"}},
                                           CountRow{1, {"1", "0"}}, CountRow{0, {"0"}},
                                           CountRow{-2, {"-2"}}),
                         [](const auto& info) {
                           const int s = info.param.seconds;
                           return (s < 0 ? "minus" : "") + std::to_string(s < 0 ? -s : s);
                         });

// The count ends early only as 中止: the button, or the user's close (the
// close box, Alt+F4, the system menu's close, a close request to it alone).
// The action follows only when the count has run out.
struct EarlyCloseRow {
  const char* name;
  int userCloseAfterTicks;
  int abortAfterTicks;
  bool goAhead;
  std::vector<std::string> shown;
};
void PrintTo(const EarlyCloseRow& r, std::ostream* os) { *os << r.name; }

class CountDownEnds : public WindowTest, public ::testing::WithParamInterface<EarlyCloseRow> {};

TEST_P(CountDownEnds, OnlyByTheAbortButtonOrByRunningOut) {
  const EarlyCloseRow& row = GetParam();
  Tfrmnocturo& w = Shown();
  Ticker ticker;
  ticker.userCloseAfterTicks = row.userCloseAfterTicks;
  ticker.abortAfterTicks = row.abortAfterTicks;
  ticker.Attach(app, w);
  EXPECT_EQ(w.CountDown(3), row.goAhead);
  EXPECT_EQ(ticker.shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CountDownEnds,
    ::testing::Values(EarlyCloseRow{"Abort", -1, 1, false, {"3"}},
                      EarlyCloseRow{"RunsOut", -1, -1, true, {"3", "2", "1", "0"}},
                      // The close comes before a tick, which is the last.
                      EarlyCloseRow{"CloseBoxAtOnce", 0, -1, false, {"3"}},
                      EarlyCloseRow{"CloseBoxAfterTwoTicks", 2, -1, false, {"3", "2", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ending the program while it counts (Task Manager's End task and taskkill
// post WM_CLOSE to the main window, shown or hidden) stops the action as 中止
// does: nothing is asked of the system, not even the shutdown privilege, and
// the program ends as asked. The same on the scheduled road and on a
// switch's, whose count runs before the window is first shown.
struct EndDuringCountRow {
  const char* name;
  bool bySwitch;
  enum How { CloseFromOutside, ProgramsOwnClose, ApplicationEnds } how;
};
void PrintTo(const EndDuringCountRow& r, std::ostream* os) { *os << r.name; }

class EndDuringCount : public WindowTest,
                       public ::testing::WithParamInterface<EndDuringCountRow> {};

TEST_P(EndDuringCount, CarriesNothingOut) {
  const EndDuringCountRow& row = GetParam();
  os.pwrHibernate = 1;
  Ticker ticker;
  ticker.endProgramAfterTicks = 2;
  ticker.endProgram = [&] {
    switch (row.how) {
      case EndDuringCountRow::CloseFromOutside: w->UserClose(); break;
      case EndDuringCountRow::ProgramsOwnClose: w->Close(); break;
      case EndDuringCountRow::ApplicationEnds: app.Terminate(); break;
    }
  };
  if (row.bySwitch) {
    os.commandLine = "\"C:\\nocturo\\nocturo.exe\" /h";
    Constructed();
    ticker.Attach(app, *w);
    app.CreateForm(*w);
    os.calls.clear();
    app.ShowForm(*w);
  } else {
    Tfrmnocturo& shown = Shown();
    Choose(shown.RB06);
    ticker.Attach(app, shown);
    shown.BtnOKClick();
    os.calls.clear();
    TickUntil(shown, shown.TargetTime + FromMilliseconds(1000));
  }

  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"15", "14", "13"}));
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  for (const std::string& call : os.calls)
    EXPECT_EQ(call.find("Token"), std::string::npos) << call;
  EXPECT_EQ(app.mainClosed, row.how != EndDuringCountRow::ApplicationEnds);
  EXPECT_FALSE(w->Armed);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EndDuringCount,
    ::testing::Values(
        EndDuringCountRow{"ScheduledClosedFromOutside", false, EndDuringCountRow::CloseFromOutside},
        EndDuringCountRow{"ScheduledProgramsOwnClose", false, EndDuringCountRow::ProgramsOwnClose},
        EndDuringCountRow{"ScheduledApplicationEnds", false, EndDuringCountRow::ApplicationEnds},
        EndDuringCountRow{"SwitchClosedFromOutside", true, EndDuringCountRow::CloseFromOutside},
        EndDuringCountRow{"SwitchApplicationEnds", true, EndDuringCountRow::ApplicationEnds}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arming, CountDownShowsItsCloseBoxAndStaysOnTop) {
  Tfrmnocturo& w = Constructed();
  Tfrmnocturocount dialog(w);
  EXPECT_TRUE(dialog.CloseBox());
  EXPECT_TRUE(dialog.stayOnTop);
}

// A topmost window that another program opens or raises after the count-down
// came up would hide it for good: each tick puts it back above.
TEST_F(Arming, EachTickOfTheCountDownBringsItBackInSight) {
  Tfrmnocturo& w = Shown();
  Ticker ticker;
  ticker.Attach(app, w);
  EXPECT_TRUE(w.CountDown(2));
  EXPECT_EQ(ticker.shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(app.keptInSight, std::vector<std::string>(3, "frmnocturocount"));
}

struct SentenceRow {
  const char* code;
  const char* sentence;
};
void PrintTo(const SentenceRow& r, std::ostream* os) { *os << '"' << r.code << '"'; }

class CountDownSentence : public WindowTest, public ::testing::WithParamInterface<SentenceRow> {};

TEST_P(CountDownSentence, NamesTheAction) {
  Tfrmnocturo& w = Constructed();
  w.ActionCode = GetParam().code;
  Tfrmnocturocount dialog(w);
  EXPECT_EQ(dialog.Lbl02.Caption(), GetParam().sentence);
  EXPECT_EQ(dialog.Lbl01.Caption(), "設定時間になりました。");
  EXPECT_TRUE(dialog.Timer1.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Codes, CountDownSentence,
                         ::testing::Values(SentenceRow{"logoff", "秒後にログオフします。"},
                                           SentenceRow{"shutdown", "秒後にシャットダウンします。"},
                                           SentenceRow{"poweroff", "秒後に電源オフします。"},
                                           SentenceRow{"reboot", "秒後に再起動します。"},
                                           SentenceRow{"suspend", "秒後にサスペンドします。"},
                                           SentenceRow{"hibernation", "秒後に休止します。"},
                                           SentenceRow{"alarm", "秒後にします。"},
                                           SentenceRow{"", "秒後にします。"},
                                           SentenceRow{"Shutdown", "秒後にします。"}),
                         [](const auto& info) {
                           const std::string c = info.param.code;
                           return c.empty()         ? std::string("empty")
                                  : c == "Shutdown" ? std::string("Shutdown_upper")
                                                    : c;
                         });

TEST_F(Arming, CountDownSentenceFollowsTheArmedAction) {
  Tfrmnocturo& w = Shown();
  Choose(w.RB06);
  Ticker ticker;
  ticker.closeAtOnce = true;
  ticker.Attach(app, w);
  w.BtnOKClick();
  TickUntil(w, w.TargetTime + FromMilliseconds(1000));
  EXPECT_EQ(ticker.sentence, "秒後に休止します。");
}

// ------------------------------------------------------------ close guard

struct GuardRow {
  const char* name;
  bool armed;
  int msFromTarget;  // the clock relative to TargetTime
  bool runNow;
  ui::WarningAnswer answer;
  bool canClose;
  bool asks;
};
void PrintTo(const GuardRow& r, std::ostream* os) { *os << r.name; }

class CloseGuard : public WindowTest, public ::testing::WithParamInterface<GuardRow> {};

TEST_P(CloseGuard, AsksOnlyWhileAPendingScheduleWouldBeLost) {
  const GuardRow& row = GetParam();
  Tfrmnocturo& w = Shown();
  Choose(w.RB04);
  if (row.armed) w.BtnOKClick();
  if (row.runNow) w.Chk02.SetChecked(true);
  SetNow(w.TargetTime + FromMilliseconds(row.msFromTarget));
  app.events.clear();
  app.warningAnswers = {row.answer};

  EXPECT_EQ(w.CloseQuery(), row.canClose);

  if (row.asks)
    EXPECT_EQ(app.events,
              std::vector<std::string>{
                  "Warning: 警告|プログラムを終了すると再起動できません。よろしいですか？"});
  else
    EXPECT_TRUE(app.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseGuard,
    ::testing::Values(
        GuardRow{"NotArmed", false, -60000, false, ui::WarningAnswer::Cancel, true, false},
        GuardRow{"ArmedTargetReached", true, 0, false, ui::WarningAnswer::Cancel, true, false},
        GuardRow{"ArmedTargetPassed", true, 1, false, ui::WarningAnswer::Cancel, true, false},
        GuardRow{"ArmedRunNow", true, -60000, true, ui::WarningAnswer::Cancel, true, false},
        GuardRow{"ArmedPendingCancel", true, -1, false, ui::WarningAnswer::Cancel, false, true},
        GuardRow{"ArmedPendingOK", true, -1, false, ui::WarningAnswer::OK, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arming, QuitWhileWaitingCancelKeepsScheduleOkEndsWithoutTheAction) {
  Tfrmnocturo& w = Shown();
  w.BtnOKClick();
  app.events.clear();

  app.warningAnswers = {ui::WarningAnswer::Cancel};
  w.BtnCancel.Click();
  EXPECT_FALSE(app.mainClosed);
  EXPECT_TRUE(w.Armed);
  EXPECT_TRUE(w.Timer1.Enabled());

  app.warningAnswers = {ui::WarningAnswer::OK};
  w.BtnCancel.Click();
  EXPECT_TRUE(app.mainClosed);
  EXPECT_EQ(app.events.back(), "Closed: frmnocturo");
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

}  // namespace
}  // namespace nocturo::testing
