// The command line that arms (/at, /in, /wake, /wakein) and stops (/cancel),
// the exit codes scripts read, the tray icon's menu and ten minutes more,
// from the count-down and from the tray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "nocturo.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

// Ends in a blank so that a test can append its switches as they are. The folder is also the one
// whose nocturo.ini some tests below put into the fake system.
const std::string kExe = "\"C:\\nocturo\\nocturo.exe\" ";
const std::string kCountDown = "ShowModal: frmnocturocount";
// The icon's id sits in the high word and the mouse or menu event in the low word, the layout of
// lParam in version 4 of the shell's tray messages; wParam then carries the pointer's position.
constexpr std::intptr_t kContextMenuEvent = (std::intptr_t{kTrayIconId} << 16) | kWmContextMenu;
constexpr std::uintptr_t kMenuPoint = (std::uintptr_t{700} << 16) | 1200;  // x 1200, y 700

// Drives one main window over the fixture's fake application and system. What a start reads
// (files, power abilities, modal driver, warning answers) has to be set before StartedWith,
// because arming, warnings and a switch's count-down all happen inside that call.
class CommandRoad : public WindowTest {
 protected:
  // Wed 2024-05-01 22:00:30 unless a test says otherwise.
  void SetUp() override { SetNow(At(2024, 5, 1, 22, 0, 30)); }

  // Another start: the last window gone first, then the system and the
  // application as new.
  void Restart() {
    // The window was built over app and os, so it goes while they still hold its state; whatever
    // its teardown does is recorded in the old fakes and not in the new ones.
    w.reset();
    // Assigning in place empties the recorded events and menus and drops any modal driver.
    // Settings made before Restart are lost too, so a test makes them again afterwards.
    app = FakeApp{};
    os = FakeOs{};
    SetNow(At(2024, 5, 1, 22, 0, 30));
  }

  // Builds and shows the window directly, without RunNocturo, so the guard against a second copy
  // and the exit codes play no part here. The returned reference is good only until the next
  // StartedWith or Restart, as both destroy the window.
  Tfrmnocturo& StartedWith(const std::string& args) {
    w.reset();
    os.commandLine = kExe + args;
    w = std::make_unique<Tfrmnocturo>(app, os);
    frmnocturo = w.get();
    app.CreateForm(*w);
    app.ShowForm(*w);
    return *w;
  }

  // Searches everything recorded since the fakes were new: once a count-down has been shown this
  // stays true, and only Restart makes it false again.
  bool CountedDown() const { return Contains(app.events, kCountDown); }

  // The count-down's 10分延長, pressed at its first look.
  void PostponeTheCountDown() {
    // The cast holds only while the count-down is the one modal form the test opens. The driver
    // stays set, so a later count-down in the same test is postponed as well unless it is
    // replaced.
    app.modalDriver = [](ui::Form& form) {
      static_cast<Tfrmnocturocount&>(form).BtnPostpone.Click();
    };
  }

  // Gives an empty string when the icon is missing, so a comparison with a full tip fails instead
  // of throwing.
  std::string Tip() const { return os.trayIcons.count(1) ? os.trayIcons.at(1) : ""; }

  // The choice is the caption of the item to pick, or empty to close the menu unanswered. It is
  // set first because the menu opens and is answered within OnMessage. The message must count as
  // handled even when no menu comes up.
  void RightClickTheIcon(Tfrmnocturo& form, const std::string& choice) {
    app.menuChoice = choice;
    EXPECT_TRUE(form.OnMessage(kTrayMessage, kMenuPoint, kContextMenuEvent));
  }
};

// One command line and the state it must leave: the checked radio button, the target as Text
// writes it, milliseconds included, and whether Chk01 is checked, which /unc turns off.
struct ArmCase {
  const char* name;
  const char* args;
  const char* radio;
  const char* target;
  bool forced;
};

class CommandArms : public CommandRoad, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(CommandArms, StraightIntoTheTrayWithoutTheCountDown) {
  const ArmCase& c = GetParam();
  Tfrmnocturo& form = StartedWith(c.args);
  EXPECT_FALSE(CountedDown());
  EXPECT_TRUE(form.Armed);
  EXPECT_TRUE(form.InTray);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_FALSE(app.mainDrawn) << "the window is not shown on the way";
  EXPECT_EQ(CheckedRadios(form), c.radio);
  EXPECT_EQ(Text(form.TargetTime), c.target);
  // The date picker holds the whole moment, time of day included, and not just the date.
  EXPECT_EQ(Text(form.DTPDate.Value()), c.target);
  EXPECT_EQ(form.BtnOK.Caption(), "停止");
  EXPECT_EQ(form.Chk01.Checked(), c.forced);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  // rfind with position 0 is a test for the beginning of the tip; the moment that follows is
  // compared in full by the next test.
  EXPECT_EQ(Tip().rfind("Nocturo " + form.ActionLabel + "予定時間 ", 0), 0u) << Tip();
}

// All count from 22:00:30. /in keeps the seconds: 90 minutes on is 23:30:30. A bare /at means the
// next such time strictly after now, so 22:00:45 is still today, while 7:15 and even 22:00:30
// itself fall on May 2. A time with a date is taken as written.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandArms,
    ::testing::Values(
        ArmCase{"InMinutes", "/r /in 90", "RB04", "2024-05-01 23:30:30.000", true},
        ArmCase{"InCapitalsUnforced", "/SD /IN 5 /UNC", "RB02", "2024-05-01 22:05:30.000", false},
        ArmCase{"AtLaterToday", "/sd /at 23:30", "RB02", "2024-05-01 23:30:00.000", true},
        ArmCase{"AtWithSeconds", "/l /at 22:00:45", "RB01", "2024-05-01 22:00:45.000", true},
        ArmCase{"AtPassedMeansTomorrow", "/sd /at 7:15", "RB02", "2024-05-02 07:15:00.000", true},
        ArmCase{"AtNowMeansTomorrow", "/sd /at 22:00:30", "RB02", "2024-05-02 22:00:30.000", true},
        ArmCase{"AtADate", "/sus /at 2024/05/10 1:00", "RB05", "2024-05-10 01:00:00.000", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandRoad, TheTipNamesTheMomentNinetyMinutesOn) {
  StartedWith("/r /in 90");
  EXPECT_EQ(Tip(), "Nocturo 再起動予定時間 2024/05/01 23:30:30");
}

// /wake takes the first such time after the target: 6:30 after 23:00 is the next morning. /wakein
// counts from the target and not from now: 22:00:30 plus 10 minutes is 22:10:30, and 480 minutes
// more give 06:10:30; counted from the start it would be 06:00:30.
TEST_F(CommandRoad, WakeSwitchesCheckTheWakeBoxWithTheirMomentAfterTheTarget) {
  Tfrmnocturo& a = StartedWith("/sus /at 23:00 /wake 6:30");
  EXPECT_TRUE(a.Armed);
  EXPECT_TRUE(a.ChkWake.Checked());
  EXPECT_EQ(Text(a.DTPWakeDate.Value()), "2024-05-02 06:30:00.000");
  EXPECT_EQ(Text(a.DTPWakeTime.Value()), "2024-05-02 06:30:00.000");
  EXPECT_TRUE(Contains(os.calls, "ReadAllowWakeTimers()"));

  Restart();
  Tfrmnocturo& b = StartedWith("/h /in 10 /wakein 480");
  EXPECT_TRUE(b.Armed);
  EXPECT_TRUE(b.ChkWake.Checked());
  EXPECT_EQ(Text(b.DTPWakeDate.Value()), "2024-05-02 06:10:30.000");
}

TEST_F(CommandRoad, TheWindowsArmingRulesHold) {
  // A wake the power plan ignores: the warning as from 設定; キャンセル
  // arms nothing and the window comes up.
  os.wakeTimers = WakeTimerSetting{WakeTimers::Disabled, false};
  // Queued before the start, since the warning is asked while the window is still coming up.
  app.warningAnswers = {ui::WarningAnswer::Cancel};
  Tfrmnocturo& warned = StartedWith("/sus /in 30 /wakein 60");
  EXPECT_TRUE(std::any_of(app.events.begin(), app.events.end(),
                          [](const std::string& e) { return e.rfind("Warning:", 0) == 0; }));
  EXPECT_FALSE(warned.Armed);
  EXPECT_FALSE(warned.InTray);
  EXPECT_TRUE(app.mainDrawn);

  // An action the machine cannot do: said, nothing armed, the window shown.
  Restart();
  // Set after Restart, which has just replaced the whole fake system; On9x below comes after its
  // Restart for the same reason.
  os.pwrHibernate = 0;
  Tfrmnocturo& refused = StartedWith("/h /in 5");
  EXPECT_TRUE(Contains(app.events,
                       "ShowMessage: このコンピューターは休止状態にできないため、予定を設定"
                       "しませんでした。"));
  EXPECT_FALSE(refused.Armed);
  EXPECT_TRUE(app.mainDrawn);
  EXPECT_TRUE(ActionCalls(os.calls).empty());

  // Hibernation on 9x: the switch's own message, nothing armed.
  Restart();
  On9x();
  Tfrmnocturo& nine = StartedWith("/h /in 5");
  EXPECT_TRUE(Contains(app.events, std::string("ShowMessage: ") + kHibernateNeedsNtMessage));
  EXPECT_FALSE(nine.Armed);
}

// The date keeps 21:00 from being moved to tomorrow, so the target lies an hour back when it is
// armed. The start itself only arms; the first tick finds the target passed and opens the
// count-down.
TEST_F(CommandRoad, ATargetAlreadyPastIsCountedDownAtTheFirstTick) {
  Tfrmnocturo& form = StartedWith("/sd /at 2024/05/01 21:00");
  EXPECT_TRUE(form.Armed);
  EXPECT_FALSE(CountedDown());
  app.modalDriver = [](ui::Form& f) { static_cast<Tfrmnocturocount&>(f).BitBtn1.Click(); };
  form.Timer1.Tick();
  EXPECT_TRUE(CountedDown());
  EXPECT_FALSE(form.Armed);  // 中止
}

// Goes through app.Run with a minimized start instead of ShowForm, so arming cannot depend on the
// window ever having been shown. Bringing it back later must not read the switches a second time:
// the target stays 23:30:30.
TEST_F(CommandRoad, AStartMinimizedArmsOnTheWayIntoTheTray) {
  os.commandLine = kExe + "/r /in 90";
  app.startShow = ui::StartShow::MinimizedNoActivate;
  w = std::make_unique<Tfrmnocturo>(app, os);
  frmnocturo = w.get();
  app.CreateForm(*w);
  app.Run();
  EXPECT_TRUE(w->Armed);
  EXPECT_EQ(Tip(), "Nocturo 再起動予定時間 2024/05/01 23:30:30");
  // Brought back: no count-down, still armed, not armed twice.
  w->TrayNotify(0x203);
  EXPECT_FALSE(CountedDown());
  EXPECT_TRUE(w->Armed);
  EXPECT_EQ(Text(w->TargetTime), "2024-05-01 23:30:30.000");
}

// --- Exit codes and the cancel between two copies ---------------------------

struct ExitCase {
  // copyRunning decides whether the guard finds the mutex of another copy. calls is compared
  // exactly, order included, so an empty list means that the start touched none of what EntryCalls
  // keeps.
  const char* name;
  const char* args;
  bool copyRunning;
  int code;
  std::vector<std::string> calls;  // the guard's and the copies' calls
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

// Keeps, in their order, the calls that reach beyond this process or leave something behind: the
// mutex, the other copy, closed handles, new files and the tray icon. Other calls are dropped so
// that they do not have to be listed in each case.
std::vector<std::string> EntryCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.find("Mutex") != std::string::npos || c.find("RunningCopy") != std::string::npos ||
        c.rfind("CloseHandle", 0) == 0 || c.rfind("WriteNewFile", 0) == 0 ||
        c.rfind("Shell_NotifyIconW", 0) == 0)
      out.push_back(c);
  return out;
}

// Runs the program's entry as a whole, with fakes of its own for each case, and checks both the
// code returned and the road taken to it.
TEST_P(ExitCodes, TellScriptsWhatHappened) {
  const ExitCase& c = GetParam();
  FakeOs os;
  FakeApp app;
  os.commandLine = kExe + c.args;
  os.mutexExists = c.copyRunning;
  EXPECT_EQ(RunNocturo(os, app), c.code);
  EXPECT_EQ(EntryCalls(os.calls), c.calls);
  // The fakes end with this test, so the global pointer must not lead a later test to a window
  // that was built over them.
  frmnocturo = nullptr;
}

// The guard's first call as the fake system records it. Its absence from a case shows that the
// start ended before the guard.
const std::string kOpen = "OpenMutexA(0x1F0001, FALSE, \"nocturo\")";

// A second copy closes the mutex handle before it calls on the running one, and its own arming
// switches do not change that road. The bad lines run with and without a copy present; their empty
// lists show that the line is judged before the mutex is opened.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExitCodes,
    ::testing::Values(
        ExitCase{"SecondCopy",
                 "/sd",
                 true,
                 kExitAlreadyRunning,
                 {kOpen, "CloseHandle(0x6001)", "ShowRunningCopy()"}},
        ExitCase{"SecondCopyArming",
                 "/sd /in 5",
                 true,
                 kExitAlreadyRunning,
                 {kOpen, "CloseHandle(0x6001)", "ShowRunningCopy()"}},
        ExitCase{"CancelWithNoCopy", "/cancel", false, kExitNothingWaiting, {kOpen}},
        ExitCase{"CancelWithACopyWaitingForNothing",
                 "/cancel",
                 true,
                 kExitNothingWaiting,
                 {kOpen, "CloseHandle(0x6001)", "CancelRunningCopy()"}},
        // A bad line: said before the guard, nothing armed, no copy disturbed.
        ExitCase{"BadTime", "/sd /at 25:00", false, kExitBadCommandLine, {}},
        ExitCase{"BadTimeWithACopy", "/sd /at 25:00", true, kExitBadCommandLine, {}},
        ExitCase{"UnknownSwitch", "/sd /in 5 /x", false, kExitBadCommandLine, {}},
        ExitCase{"OutOfRange", "/r /in 52560001", false, kExitBadCommandLine, {}},
        ExitCase{"WakeWithoutSleep", "/sd /in 5 /wakein 5", false, kExitBadCommandLine, {}},
        ExitCase{"WakeBeforeTarget",
                 "/sus /at 2024/05/03 1:00 /wake 2024/05/02 1:00",
                 false,
                 kExitBadCommandLine,
                 {}},
        ExitCase{"CancelWithMore", "/cancel /sd", true, kExitBadCommandLine, {}},
        // A condition's bad value takes the same road.
        ExitCase{"IdleOutOfRange", "/sd /idle 0", false, kExitBadCommandLine, {}},
        ExitCase{"BatteryOutOfRange", "/h /battery 100", false, kExitBadCommandLine, {}},
        ExitCase{"AfterExitWithoutAName", "/sd /afterexit", false, kExitBadCommandLine, {}},
        ExitCase{"TwoTargets", "/sd /in 5 /netquiet 5", false, kExitBadCommandLine, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitCodesMessage, ABadLineSaysOnceWhatAndHowAndShowsNoWindow) {
  FakeOs os;
  FakeApp app;
  os.commandLine = kExe + "/sd /at 25:00";
  // Present so that the last check can show the settings unchanged, byte for byte, after a refused
  // line.
  os.files["C:\\nocturo\\nocturo.ini"] = "[default]\r\nCount=30\r\n";
  EXPECT_EQ(RunNocturo(os, app), kExitBadCommandLine);
  ASSERT_EQ(app.events.size(), 2u);  // Initialize, the message
  EXPECT_EQ(app.events[1],
            "ShowMessage: コマンドラインの「/at 25:00」を読み取れませんでした。\n次の形で指定"
            "してください: /at H:MM、/at H:MM:SS または /at YYYY/MM/DD H:MM（例: /at 23:30）。"
            "\n何も設定せずに終了します。");
  EXPECT_EQ(app.title, "Nocturo");
  EXPECT_EQ(app.mainForm, nullptr);
  EXPECT_EQ(os.files.at("C:\\nocturo\\nocturo.ini"), "[default]\r\nCount=30\r\n");
}

// Two pairs of fakes stand for two processes: the fixture's for the waiting copy, the local ones
// for the copy started with /cancel.
TEST_F(CommandRoad, CancelFromASecondCopyStopsTheWaitingOneAndItsWindowComesBack) {
  Tfrmnocturo& first = StartedWith("/sd /in 30");
  ASSERT_TRUE(first.Armed);
  ASSERT_TRUE(first.InTray);

  FakeOs second;
  FakeApp secondApp;
  second.commandLine = kExe + "/cancel";
  second.mutexExists = true;
  // Joins the two: what the second system asks of the running copy is answered by the first
  // application, and that answer decides between kExitDone and kExitNothingWaiting.
  second.runningCopyCancel = [this] { return app.OnCancelRequested(); };
  EXPECT_EQ(RunNocturo(second, secondApp), kExitDone);
  EXPECT_EQ(secondApp.mainForm, nullptr) << "the copy started for it ends at once";
  // Both copies share this one global in the test, so it is pointed back at the waiting window
  // after each run of the second.
  frmnocturo = &first;

  EXPECT_FALSE(first.Armed);
  EXPECT_FALSE(first.InTray);
  EXPECT_EQ(first.BtnOK.Caption(), "設定");
  EXPECT_FALSE(first.Timer1.Enabled());
  EXPECT_TRUE(os.trayIcons.empty());
  EXPECT_TRUE(os.blockReasons.empty());

  // Again: nothing waits now.
  EXPECT_EQ(RunNocturo(second, secondApp), kExitNothingWaiting);
  frmnocturo = &first;
}

// The target is 22:01:30 and the ticks run one second past it. The driver presses no button, so
// the request arriving inside the modal loop has to end the dialog by itself, without the shutdown
// taking place.
TEST_F(CommandRoad, CancelDuringTheCountDownEndsItAsAbortDoes) {
  Tfrmnocturo& form = StartedWith("/sd /in 1");
  bool answered = false;
  app.modalDriver = [&](ui::Form&) { answered = app.OnCancelRequested(); };
  TickUntil(form, At(2024, 5, 1, 22, 1, 31));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(CountedDown());
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_FALSE(form.Armed);
}

// --- The tray icon's menu ------------------------------------------------------

TEST_F(CommandRoad, TheMenuOffersWhatTheScheduleAllowsAtThePointer) {
  // The fake records a menu as its position and its captions, with a dash for a separator. Ten
  // minutes more and stop are offered only while a schedule is armed; without one, show and quit
  // remain.
  Tfrmnocturo& armed = StartedWith("/sd /in 30");
  RightClickTheIcon(armed, "");
  ASSERT_EQ(app.menus.size(), 1u);
  EXPECT_EQ(app.menus[0], "1200,700: 表示*|10分延長|停止|-|終了");
  EXPECT_TRUE(armed.Armed) << "closed without a choice: nothing changes";
  EXPECT_TRUE(armed.InTray);

  Restart();
  Tfrmnocturo& idle = Shown();
  app.Minimize();
  RightClickTheIcon(idle, "");
  ASSERT_EQ(app.menus.size(), 1u);
  EXPECT_EQ(app.menus[0], "1200,700: 表示*|-|終了");

  // Out of the tray there is no icon to ask.
  idle.TrayNotify(0x203);
  // The message is still handled, as the helper checks, but no menu is added: the count stays at
  // the one from before.
  RightClickTheIcon(idle, "");
  EXPECT_EQ(app.menus.size(), 1u);
}

TEST_F(CommandRoad, TheMenusShowAndStopBringTheWindowBack) {
  Tfrmnocturo& form = StartedWith("/sd /in 30");
  RightClickTheIcon(form, "表示");
  EXPECT_FALSE(form.InTray);
  EXPECT_TRUE(form.Armed) << "表示 only shows";
  EXPECT_TRUE(app.mainDrawn);

  Restart();
  Tfrmnocturo& again = StartedWith("/sd /in 30");
  RightClickTheIcon(again, "停止");
  EXPECT_FALSE(again.Armed);
  EXPECT_FALSE(again.InTray);
  EXPECT_EQ(again.BtnOK.Caption(), "設定");
  // After the stop the schedule's controls can be used again; the wake controls stay disabled
  // because the chosen action is a shutdown, which takes no wake.
  EXPECT_EQ(DisabledControls(again), "ChkWake DTPWakeDate DTPWakeTime");
  EXPECT_FALSE(again.Timer1.Enabled());
  EXPECT_TRUE(os.blockReasons.empty());
}

TEST_F(CommandRoad, TheMenusQuitGoesThroughTheCloseGuard) {
  Tfrmnocturo& form = StartedWith("/sd /in 30");
  // One answer for the first question only. The refused quit must leave the schedule armed, so
  // that the second try meets the same question.
  app.warningAnswers = {ui::WarningAnswer::Cancel};
  RightClickTheIcon(form, "終了");
  EXPECT_TRUE(
      Contains(app.events,
               "Warning: 警告|プログラムを終了するとシャットダウンできません。よろしいですか？"));
  EXPECT_FALSE(app.mainClosed);
  EXPECT_TRUE(form.Armed);

  RightClickTheIcon(form, "終了");  // OK this time
  EXPECT_TRUE(app.mainClosed);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

// From the tray the ten minutes are added to the target, not to the present moment: 22:30:30
// becomes 22:40:30. The wake was 60 minutes after the target, 23:30:30, and moves along to
// 23:40:30, so the time asleep stays the same.
TEST_F(CommandRoad, TenMinutesMoreFromTheTrayMovesTheTargetAndEverythingThatNamesIt) {
  Tfrmnocturo& form = StartedWith("/sus /in 30 /wakein 60");
  os.calls.clear();
  RightClickTheIcon(form, "10分延長");
  EXPECT_EQ(Text(form.TargetTime), "2024-05-01 22:40:30.000");
  EXPECT_EQ(Text(form.DTPTime.Value()), "2024-05-01 22:40:30.000");
  EXPECT_EQ(Text(form.DTPWakeDate.Value()), "2024-05-01 23:40:30.000") << "the wake moves too";
  EXPECT_EQ(Tip(), "Nocturo サスペンド予定時間 2024/05/01 22:40:30");
  EXPECT_EQ(os.blockReasons.begin()->second, "2024/05/01 22:40:30にサスペンドします");
  EXPECT_TRUE(form.Armed);
  EXPECT_TRUE(form.InTray);
  // The balloons come again before the new moment.
  EXPECT_EQ(form.PendingNotices, (std::vector<std::int32_t>{5, 1}));
  // The old target passes: nothing happens.
  TickUntil(form, At(2024, 5, 1, 22, 30, 31));
  EXPECT_FALSE(CountedDown());
}

TEST_F(CommandRoad, TenMinutesMoreOnAModernStandbyMachineSetsItsWakeTimerAnew) {
  PowerCapabilities caps;
  caps.AoAc = true;
  // Set before the start, because the window must already know the machine as Modern Standby when
  // it arms and creates its timer.
  os.pwrCapabilities = caps;
  Tfrmnocturo& form = StartedWith("/sd /in 30");
  ASSERT_TRUE(form.SleepIsModernStandby);
  ASSERT_NE(form.TargetWakeTimer, kNullHandle);
  // Remembered before the choice, which replaces the handle in the form; closing exactly this one
  // shows that the old timer is not left to wake the machine for the old target.
  const Handle old = form.TargetWakeTimer;
  os.calls.clear();
  RightClickTheIcon(form, "10分延長");
  EXPECT_TRUE(Contains(os.calls, "CloseHandle(" + HexText(old) + ")"));
  const auto set = std::count_if(os.calls.begin(), os.calls.end(), [](const std::string& c) {
    return c.rfind("SetWaitableTimer(", 0) == 0;
  });
  EXPECT_EQ(set, 1) << "the wake before the new moment";
  EXPECT_NE(form.TargetWakeTimer, kNullHandle);
}

// --- Ten minutes more from the count-down -----------------------------------

TEST_F(CommandRoad, TheCountDownsButtonSitsBesideAbortWhichKeepsTheKeys) {
  Tfrmnocturo& form = Shown();
  // Built directly and never shown, as only its design is looked at: the new button lies right of
  // abort, on the same line, within the client width, and later in the tab order.
  Tfrmnocturocount dialog(form);
  EXPECT_EQ(dialog.BitBtn1.buttonKind(), ui::ButtonKind::Abort);
  EXPECT_EQ(dialog.BtnPostpone.buttonKind(), ui::ButtonKind::Custom);
  EXPECT_EQ(dialog.BtnPostpone.Caption(), "10分延長");
  EXPECT_EQ(dialog.BitBtn1.DesignBounds().top, dialog.BtnPostpone.DesignBounds().top);
  EXPECT_GT(dialog.BtnPostpone.DesignBounds().left,
            dialog.BitBtn1.DesignBounds().left + dialog.BitBtn1.DesignBounds().width);
  EXPECT_LE(dialog.BtnPostpone.DesignBounds().left + dialog.BtnPostpone.DesignBounds().width,
            dialog.clientWidth);
  EXPECT_LT(dialog.BitBtn1.TabOrder(), dialog.BtnPostpone.TabOrder());
}

// Here the ten minutes run from the press and not from the old target: armed for 22:01:30, counted
// down at 22:01:31, it moves to 22:11:31. The schedule, its icon and the hold on the system must
// all outlast the postponed count-down.
TEST_F(CommandRoad, PostponedFromAnArmedCountDownItWaitsTenMinutesFromNow) {
  os.files["C:\\nocturo\\nocturo.ini"] = "[default]\r\nCount=30\r\n";
  Tfrmnocturo& form = StartedWith("/h /in 1");
  // Set after the start is early enough here: with /in the start only arms, and the count-down
  // comes with the ticks.
  PostponeTheCountDown();
  os.calls.clear();
  TickUntil(form, At(2024, 5, 1, 22, 1, 31));
  EXPECT_TRUE(CountedDown());
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_TRUE(form.Armed);
  EXPECT_TRUE(form.InTray);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(Text(form.TargetTime), "2024-05-01 22:11:31.000");
  EXPECT_EQ(Tip(), "Nocturo 休止予定時間 2024/05/01 22:11:31");
  EXPECT_TRUE(form.SystemHeldAwake);
  EXPECT_FALSE(os.blockReasons.empty());
  // And then it acts at the new moment, when the count-down runs out.
  app.modalDriver = [](ui::Form& f) {
    auto& d = static_cast<Tfrmnocturocount&>(f);
    while (f.modalResult() == ui::ModalResult::None) d.Timer1.Tick();
  };
  // One second past the new target opens the second count-down. The new driver ticks the dialog's
  // own timer until it sets a result, so the hibernation comes from the count running out and not
  // from a button.
  TickUntil(form, At(2024, 5, 1, 22, 11, 32));
  EXPECT_EQ(ActionCalls(os.calls), std::vector<std::string>{"SetSuspendState(TRUE, TRUE, FALSE)"});
}

TEST_F(CommandRoad, PostponedFromASwitchsCountDownItArmsASchedule) {
  // Set before the start, unlike above: /h without a time opens its count-down while the window is
  // still starting.
  PostponeTheCountDown();
  Tfrmnocturo& form = StartedWith("/h");
  EXPECT_TRUE(CountedDown());
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_TRUE(form.Armed);
  EXPECT_TRUE(form.InTray);
  EXPECT_FALSE(app.mainDrawn);
  EXPECT_EQ(CheckedRadios(form), "RB06");
  // No target existed before, so the postponement creates one, ten minutes after the start at
  // 22:00:30, and the window goes straight to the tray as if it had been armed by /in.
  EXPECT_EQ(Text(form.TargetTime), "2024-05-01 22:10:30.000");
  EXPECT_EQ(Tip(), "Nocturo 休止予定時間 2024/05/01 22:10:30");
}

}  // namespace
}  // namespace nocturo::testing
