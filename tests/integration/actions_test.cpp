// The schedule carried to its end under Wine, driven only through the
// program's controls: run now, the count-down once the target has passed and
// its abort, the question before an armed schedule is given up, and the
// system calls each action makes, read from Wine's relay trace.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}


// ---- run now -------------------------------------------------------------------

// The walk over the process snapshot before a 9x power-off, then `rest`:
// every entry fetched once, the shell (Wine's explorer.exe, `shellPid`) opened
// and ended once, nothing else opened, the snapshot closed.
void ExpectShellEndedThen(const std::vector<TracedCall>& calls, const std::string& shellPid,
                          const std::vector<std::string>& rest) {
  auto it = std::find_if(calls.begin(), calls.end(),
                         [](const TracedCall& t) { return t.fn == "CreateToolhelp32Snapshot"; });
  ASSERT_NE(it, calls.end()) << "no process snapshot:\n" << Listing(calls);
  CallMatcher m;
  auto next = [&](const std::string& pattern) {
    if (it == calls.end()) return "the trace ends before " + pattern;
    return m.Mismatch(*it++, pattern);
  };
  ASSERT_EQ(next("CreateToolhelp32Snapshot(00000002,00000000) -> @snap"), "") << Listing(calls);
  ASSERT_EQ(next("Process32First(@snap,*) -> 00000001"), "") << Listing(calls);
  int ended = 0;
  for (;;) {
    if (it != calls.end() && it->fn == "OpenProcess") {
      const std::string process = "@process" + std::to_string(ended++);
      ASSERT_EQ(next("OpenProcess(00000001,00000000," + shellPid + ") -> " + process), "")
          << Listing(calls);
      ASSERT_EQ(next("TerminateProcess(" + process + ",00000000)"), "") << Listing(calls);
      ASSERT_EQ(next("CloseHandle(" + process + ")"), "") << Listing(calls);
    }
    ASSERT_NE(it, calls.end()) << Listing(calls);
    ASSERT_EQ(next("Process32Next(@snap,*)"), "") << Listing(calls);
    if ((it - 1)->ret == "00000000") break;  // no further entry
  }
  EXPECT_EQ(ended, 1) << "the shell is ended once:\n" << Listing(calls);
  ASSERT_EQ(next("CloseHandle(@snap)"), "") << Listing(calls);
  for (const std::string& p : rest) ASSERT_EQ(next(p), "") << Listing(calls);
}

struct RunNowCase {
  const char* name;
  const char* version;  // "default" is Wine's NT; "win98" the 9x family
  const char* action;   // the radio button's caption
  bool wake;            // "復帰させる" checked
  bool nt;              // the privilege first; on 9x the shell is ended before a power-off
  std::vector<std::string> calls;  // after the privilege or the shell's end
  friend void PrintTo(const RunNowCase& c, std::ostream* os) { *os << c.name; }
};

// Requests that end the session: a forced shutdown ends the wineserver and
// every process in it, and a 9x power-off first ends the shell. Hibernation
// is a stub under Wine that returns as after a resume.
bool EndsTheSession(const RunNowCase& c) {
  return std::any_of(c.calls.begin(), c.calls.end(),
                     [](const std::string& p) { return p.rfind("ExitWindowsEx(", 0) == 0; });
}

class RunNowTest : public ActionTest, public testing::WithParamInterface<RunNowCase> {
 protected:
  // Chooses the action and its options as the user does, checks "今すぐ実行"
  // and presses "設定".
  void ChooseAndRunNow(const Drive& drive, const RunNowCase& c) {
    ASSERT_NO_FATAL_FAILURE(SetMark(drive, c.action, true));
    if (c.wake) {
      ASSERT_NO_FATAL_FAILURE(SetMark(drive, "復帰させる", true));
    }
    ASSERT_NO_FATAL_FAILURE(SetMark(drive, "今すぐ実行", true));
    std::vector<ControlInfo> all = ListOf(drive, kMain);
    const ControlInfo* force = Find(all, "強制的に終了");
    ASSERT_NE(force, nullptr);
    ASSERT_EQ(force->check, 1) << "強制的に終了 is checked at start-up";
    const ControlInfo* wake = Find(all, "復帰させる");
    ASSERT_NE(wake, nullptr);
    ASSERT_EQ(wake->check, c.wake ? 1 : 0);
    ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  }

  // Wine's powrprof has no PowerReadACValueIndex: the power plan cannot be
  // read, which the warning before the sleep says (OK goes on). Its
  // SetWaitableTimer takes the timer with ERROR_TIMER_RESUME_IGNORED, which
  // the program tells once the (stub) sleep has returned.
  void WakeUnderWine() {
    const std::vector<std::string> box{"--class", "#32770"};
    ASSERT_EQ(Driver(On(box, {"wait", "警告", "5000"})).exitCode, 0)
        << "no warning before the sleep";
    EXPECT_EQ(
        Driver(On(box, {"msgbox", "警告"})).lines,
        (std::vector<std::string>{
            "text\t電源オプションの「スリープ解除タイマーの許可」を読み取れないため、"
            "復帰させる時刻にコンピューターが復帰するかどうかわかりません。このまま設定しますか？",
            "button\t1\tOK", "button\t2\tキャンセル"}));
    ASSERT_EQ(Driver(On(box, {"press", "警告", "1"})).exitCode, 0);
    ASSERT_EQ(Driver(On(box, {"wait", "Nocturo", "5000"})).exitCode, 0)
        << "no word after the sleep";
    const std::vector<std::string> told = Driver(On(box, {"msgbox", "Nocturo"})).lines;
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(
        told[0].rfind("text\tWindowsが復帰タイマーを受け付けなかったため、復帰させる時刻（", 0), 0u)
        << told[0];
    ASSERT_EQ(Driver(On(box, {"press", "Nocturo", "1"})).exitCode, 0);
  }
};

TEST_P(RunNowTest, CarriesTheActionOutAtOnceWithTheSystemCallsOfItsFamily) {
  const RunNowCase& c = GetParam();
  std::vector<TracedCall> calls;
  std::string shellPid;

  if (EndsTheSession(c)) {
    OwnSession own(TestDir(), c.version);
    ASSERT_EQ(own.problem(), "");
    Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
    const std::string log = TestDir() + "/nocturo-own.log";
    std::unique_ptr<Child> app = own.StartNocturo(exePath(), log, kRelayEnv);
    ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode,
              0)
        << "no main window in the session of its own\n"
        << ReadFile(log).substr(0, 4000);
    // Wine's explorer.exe owns the taskbar window.
    for (const WindowInfo& w : ParseWindows(drive({"windows"}).lines, true))
      if (w.cls == "Shell_TrayWnd") shellPid = Hex8(w.pid);
    ASSERT_NO_FATAL_FAILURE(ChooseAndRunNow(drive, c));
    // Whatever the request does to the session, the program is gone after it.
    EXPECT_TRUE(WaitUntil([&] { return !app->Running(); }, Millis(20000)))
        << "nocturo.exe still runs after the request";
    calls = TracedCalls(ReadFile(log));
  } else {
    ASSERT_EQ(std::string(c.version), "default") << "the shared session runs NT cases only";
    ASSERT_NO_FATAL_FAILURE(TraceActions());
    Child& app = StartNocturoWithEnv(kRelayEnv);
    ASSERT_TRUE(WaitMainWindow());
    ASSERT_NO_FATAL_FAILURE(ChooseAndRunNow(drive_, c));
    if (c.wake) {
      ASSERT_NO_FATAL_FAILURE(WakeUnderWine());
    }
    EXPECT_EQ(app.WaitExit(Millis(10000)), 0) << "the program did not end after the action";
    calls = TracedCalls(NocturoLog());
  }

  if (c.nt) {
    ExpectCallSequence(calls, kPrivilege + c.calls);
  } else {
    for (const char* fn : {"OpenProcessToken", "LookupPrivilegeValueA", "AdjustTokenPrivileges"})
      EXPECT_FALSE(CallsAny(calls, fn)) << "no privilege on 9x:\n" << Listing(calls);
    ASSERT_NE(shellPid, "") << "no taskbar window of explorer.exe in the session";
    ExpectShellEndedThen(calls, shellPid, c.calls);
  }
  // No other power request, and no wake timer unless asked for.
  for (const char* fn : {"ExitWindowsEx", "SetSuspendState", "SetSystemPowerState",
                         "CreateWaitableTimerA"}) {
    bool expected = std::any_of(c.calls.begin(), c.calls.end(), [&](const std::string& p) {
      return p.rfind(std::string(fn) + "(", 0) == 0;
    });
    if (!expected) {
      EXPECT_FALSE(CallsAny(calls, fn)) << fn << ":\n" << Listing(calls);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RunNowTest,
    testing::Values(
        // A planned shutdown in the System log: SHTDN_REASON_FLAG_PLANNED, other/other.
        RunNowCase{"NT_Shutdown_Force", "default", "シャットダウン(電源を切る)", false, true,
                   {"ExitWindowsEx(0000000c,80000000)"}},
        // 強制的に終了 stays checked (and disabled): 9x never forces these.
        RunNowCase{"Win9x_Shutdown", "win98", "シャットダウン(電源を切る)", false, false,
                   {"ExitWindowsEx(00000009,00000000)"}},
        RunNowCase{"NT_Hibernation_Force_Wake", "default", "休止状態", true, true,
                   {"SystemTimeToFileTime(*,*)", "LocalFileTimeToFileTime(*,*)",
                    "CreateWaitableTimerA(00000000,00000000,00000000) -> @timer",
                    // The due time is behind a pointer; period 0, resume TRUE.
                    "SetWaitableTimer(@timer,*,00000000,00000000,00000000,00000001)",
                    // Hibernate, forced, wake events allowed.
                    "SetSuspendState(00000001,00000001,00000000)",
                    "WaitForSingleObject(@timer,000003e8)", "SetThreadExecutionState(00000003)",
                    "CloseHandle(@timer)"}}),
    [](const testing::TestParamInfo<RunNowCase>& info) { return std::string(info.param.name); });

// ---- the count-down -------------------------------------------------------------

// From arming to the dialog: the first tick after the target, about a second.
constexpr Millis kCountDownAppears{5000};

class CountDownTest : public ActionTest {
 protected:
  // Hibernation (Wine's SetSuspendState is a stub, so the session survives
  // the action), the target a year back, then "設定".
  void ArmWithPassedTarget() {
    ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));
    ASSERT_NO_FATAL_FAILURE(TargetAYearBack(drive_, targetShown_));
    armed_ = Clock::now();
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
    ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kCountDownAppears.count())}))
                  .exitCode,
              0)
        << "no count-down dialog within " << kCountDownAppears.count() << " ms of arming";
    shown_ = Clock::now();
    std::cout << "count-down dialog "
              << std::chrono::duration_cast<Millis>(shown_ - armed_).count()
              << " ms after arming\n";
  }

  Clock::time_point armed_, shown_;
  std::string targetShown_;
};

// The scheduled road's count-down, ended from outside (EndWays()) while it
// shows 28 of 30: the program ends, and neither the action nor the privilege
// for it is asked of the system.
class EndDuringScheduledCountTest : public CountDownTest,
                                    public ::testing::WithParamInterface<EndWay> {};

TEST_P(EndDuringScheduledCountTest, EndsTheProgramWithoutTheAction) {
  constexpr int kLong = 30;
  std::ofstream(TestDir() + "/nocturo.ini", std::ios::binary)
      << "[default]\r\ncount=" << kLong << "\r\n";
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmWithPassedTarget());
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int now = CountDownSeconds(drive_);
        return now >= 0 && now <= kLong - 2;
      },
      Millis(5000)))
      << "the count does not run";
  GetParam().end(drive_);
  EXPECT_EQ(app.WaitExit(kExit), 0) << "the program did not end";
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  for (const char* fn : {"OpenProcessToken", "AdjustTokenPrivileges", "SetSuspendState"})
    EXPECT_FALSE(CallsAny(calls, fn)) << fn << " after the program was ended:\n"
                                      << Listing(calls);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndDuringScheduledCountTest, ::testing::ValuesIn(EndWays()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountDownTest, PassedTargetBringsTheWindowOutOfTheTrayUnderTheCountDownAndAbortDisarms) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmWithPassedTarget());

  // Arming put the program into the tray; the target brought the window
  // back, restored, with the dialog over it.
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_TRUE(main->visible && !main->iconic) << "the window is not back from the tray";
  EXPECT_FALSE(main->enabled) << "the main window takes no input under the modal dialog";
  std::optional<WindowState> count = StateOf(drive_, kCount);
  ASSERT_TRUE(count.has_value());
  EXPECT_TRUE(count->visible);
  EXPECT_FALSE(count->iconic);
  DriverResult geom = Driver(On(kCount, {"geom", "Nocturo"}));
  ASSERT_EQ(geom.exitCode, 0);
  ASSERT_EQ(geom.lines.size(), 1u);
  std::vector<std::string> g = SplitFields(geom.lines[0]);
  ASSERT_EQ(g.size(), 6u);
  const int left = std::stoi(g[0]), top = std::stoi(g[1]);
  const int width = std::stoi(g[2]), height = std::stoi(g[3]);
  // Wider than the first design by the 10分延長 button beside 中止.
  EXPECT_EQ(g[4] + "x" + g[5], "222x73") << "client area";
  EXPECT_TRUE(left >= 0 && top >= 0 && left + width <= 1024 && top + height <= 768)
      << "the dialog lies off the 1024x768 screen: " << left << "," << top << " " << width << "x"
      << height;

  std::vector<ControlInfo> dialog = ListOf(drive_, kCount);
  ASSERT_NE(Find(dialog, "設定時間になりました。"), nullptr);
  ASSERT_NE(Find(dialog, "秒後に休止します。"), nullptr);
  const int seconds = CountDownSecondsShown(drive_);
  EXPECT_TRUE(seconds >= 0 && seconds <= 15) << "seconds shown: " << seconds;
  const ControlInfo* abort = Find(dialog, "中止");
  ASSERT_NE(abort, nullptr);
  if (count->foreground) {
    EXPECT_TRUE(abort->focused) << "the abort button holds the focus";
  } else {
    // Into the tray, the program left the foreground to whatever window came
    // next: the count-down comes without the keyboard, and takes it, on 中止,
    // once the user clicks it.
    EXPECT_FALSE(abort->focused) << "the abort button took the keyboard";
    const ControlInfo* text = Find(dialog, "設定時間になりました。");
    std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kCount, "Nocturo", *text);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(
        Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "1"}));
    ASSERT_TRUE(WaitForeground(drive_, kCount)) << "a click does not bring the count-down in front";
    EXPECT_TRUE(WaitUntil(
        [&] {
          const std::vector<ControlInfo> now = ListOf(drive_, kCount);
          const ControlInfo* a = Find(now, "中止");
          return a && a->focused;
        },
        Millis(3000)))
        << "the abort button does not hold the focus after the click";
  }

  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0) << "the dialog stays";

  // Disarmed: the set button and the inputs are back, the target unchanged.
  std::vector<ControlInfo> all;
  EXPECT_TRUE(WaitDisarmed(drive_, all)) << "BtnOK does not read 設定 again";
  for (const char* input : {"ログオフ", "シャットダウン(電源を切る)", "再起動", "休止状態",
                            "強制的に終了", "今すぐ実行"}) {
    const ControlInfo* c = Find(all, input);
    ASSERT_NE(c, nullptr) << input;
    EXPECT_TRUE(c->enabled) << input;
  }
  int pickers = 0;
  for (const ControlInfo& c : all) {
    if (c.cls == "SysDateTimePick32" && pickers++ < 2) {
      EXPECT_TRUE(c.enabled) << "DTPDate/DTPTime";
    }
  }
  EXPECT_EQ(TextOf(drive_, kMain, "SysDateTimePick32[0]"), targetShown_) << "the target stays";
  main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_TRUE(main->visible);
  EXPECT_FALSE(main->iconic) << "after 中止 the window stays restored";
  EXPECT_TRUE(main->enabled);
  EXPECT_TRUE(app.Running());

  // Nothing armed any more: a close ends the program without a question,
  // and the action never came.
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  for (const char* fn : {"OpenProcessToken", "SetSuspendState", "ExitWindowsEx"})
    EXPECT_FALSE(CallsAny(calls, fn)) << fn << " after an abort:\n" << Listing(calls);
}

TEST_F(CountDownTest, CountDownRunsOutThenTheActionIsCarriedOutAndTheProgramEnds) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmWithPassedTarget());

  const int first = CountDownSecondsShown(drive_);
  EXPECT_TRUE(first >= 0 && first <= 15) << "seconds shown: " << first;
  int later = first;
  EXPECT_TRUE(WaitUntil(
      [&] {
        later = CountDownSeconds(drive_);
        return later >= 0 && later < first;
      },
      Millis(3000)))
      << "the count stays at " << first;

  // The default count of 15 shows 15 to 0 and closes on the next tick.
  EXPECT_EQ(app.WaitExit(Millis(25000)), 0) << "the program did not end after the count-down";
  ASSERT_TRUE(app.ended().has_value());
  auto took = std::chrono::duration_cast<Millis>(*app.ended() - shown_);
  std::cout << "program ended " << took.count() << " ms after the dialog came up\n";
  EXPECT_GE(took.count(), 14000) << "the count ran short";

  std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  ExpectCallSequence(calls, kPrivilege + std::vector<std::string>{
                                             "SetSuspendState(00000001,00000001,00000000)"});
  EXPECT_FALSE(CallsAny(calls, "CreateWaitableTimerA")) << "no wake asked for:\n"
                                                         << Listing(calls);
  EXPECT_FALSE(CallsAny(calls, "ExitWindowsEx")) << Listing(calls);
}

// ---- the question before an armed schedule is given up ----------------------------

constexpr const char* kQuestion = "プログラムを終了するとシャットダウンできません。よろしいですか？";

// The warning box: its caption, text and buttons.
void ExpectQuestion(const Drive& drive) {
  ASSERT_EQ(drive({"--class", "#32770", "wait", "警告", "5000"}).exitCode, 0)
      << "no warning box \"警告\"";
  DriverResult box = drive({"msgbox", "警告"});
  ASSERT_EQ(box.exitCode, 0);
  std::vector<std::string> expected{std::string("text\t") + kQuestion, "button\t1\tOK",
                                    "button\t2\tキャンセル"};
  EXPECT_EQ(box.lines, expected);
}

// Still armed: the main window there, BtnOK reading "停止", the inputs off.
void ExpectStillArmed(const Drive& drive) {
  std::vector<ControlInfo> all = ListOf(drive, kMain);
  const ControlInfo* stop = Find(all, "停止");
  ASSERT_NE(stop, nullptr) << "BtnOK does not read 停止";
  EXPECT_TRUE(stop->enabled);
  const ControlInfo* logoff = Find(all, "ログオフ");
  ASSERT_NE(logoff, nullptr);
  EXPECT_FALSE(logoff->enabled) << "the inputs stay disabled while armed";
}

// Arms the default schedule: a shutdown half an hour from now, not run now.
void ArmDefault(const Drive& drive) {
  std::vector<ControlInfo> all = ListOf(drive, kMain);
  const ControlInfo* shutdown = Find(all, "シャットダウン(電源を切る)");
  ASSERT_NE(shutdown, nullptr);
  ASSERT_EQ(shutdown->check, 1) << "the default action is the shutdown";
  const ControlInfo* now = Find(all, "今すぐ実行");
  ASSERT_NE(now, nullptr);
  ASSERT_EQ(now->check, 0);
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive, kMain);
        return s && s->iconic && Has(drive, kMain, "停止");
      },
      Millis(3000)))
      << "arming did not minimize the window with BtnOK reading 停止";
}

class CloseGuardTest : public ActionTest {};

TEST_F(CloseGuardTest, ClosingTheArmedWindowAsksCancelKeepsTheScheduleOkEnds) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmDefault(drive_));

  // The close box (WM_CLOSE), answered with "キャンセル".
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectQuestion(drive_));
  ASSERT_EQ(Driver({"press", "警告", "2"}).exitCode, 0);
  EXPECT_EQ(Driver({"--class", "#32770", "gone", "警告", "3000"}).exitCode, 0);
  EXPECT_TRUE(app.Running());
  ASSERT_NO_FATAL_FAILURE(ExpectStillArmed(drive_));

  // The quit button, answered with "OK": the program ends.
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "終了"})).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectQuestion(drive_));
  EXPECT_TRUE(app.Running()) << "the program must wait for the answer";
  ASSERT_EQ(Driver({"press", "警告", "1"}).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  EXPECT_TRUE(WaitMainWindowGone(Millis(1000)));
}

// The system's question before a log-off (WM_QUERYENDSESSION, sent to every
// window by another program's ExitWindowsEx) passes the same guard. Its own
// session: an end of session that goes through ends every program in it.
TEST_F(CloseGuardTest, EndOfSessionWhileArmedAsksTheSameQuestion) {
  OwnSession own(TestDir(), "default");
  ASSERT_EQ(own.problem(), "");
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  std::unique_ptr<Child> app =
      own.StartNocturo(exePath(), TestDir() + "/nocturo-own.log", {});
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode,
            0);
  ASSERT_NO_FATAL_FAILURE(ArmDefault(drive));

  // "キャンセル" refuses the log-off: the program and its schedule stay.
  std::unique_ptr<Child> logoff = own.StartDriver({"exitwindows", "0"});
  ASSERT_NO_FATAL_FAILURE(ExpectQuestion(drive));
  ASSERT_EQ(drive({"press", "警告", "2"}).exitCode, 0);
  EXPECT_TRUE(logoff->WaitExit(Millis(20000)).has_value()) << "the log-off request did not end";
  EXPECT_TRUE(app->Running()) << "a refused log-off ended the program";
  ASSERT_NO_FATAL_FAILURE(ExpectStillArmed(drive));

  // "OK" lets the log-off go on, and it ends the program.
  logoff = own.StartDriver({"exitwindows", "0"});
  ASSERT_NO_FATAL_FAILURE(ExpectQuestion(drive));
  ASSERT_EQ(drive({"press", "警告", "1"}).exitCode, 0);
  EXPECT_EQ(app->WaitExit(Millis(20000)), 0) << "the program outlived the log-off";
}

// ---- an action nobody chose -------------------------------------------------------

// The default action is suspend, which Wine does not allow: the capability
// rule unchecks it and nothing takes its place. 設定 then waits for a choice,
// and no click on it arms or runs anything. A switch keeps its rule: "/sus"
// checks its disabled button and makes the call.
class UnchosenActionTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    std::ofstream ini(fs::path(exePath()).replace_extension(".ini"), std::ios::binary);
    ini << "[default]\r\ncommand=suspend\r\ncount=1\r\n";
  }
};

TEST_F(UnchosenActionTest, NoRadioCheckedSetArmsNothing) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  std::vector<ControlInfo> all = ListOf(drive_, kMain);
  for (const ControlInfo& c : all)
    if (c.check == 1) {
      EXPECT_EQ(c.text, "強制的に終了") << "only the force check box is checked";
    }
  const ControlInfo* suspend = Find(all, "サスペンド(スタンバイ)");
  ASSERT_NE(suspend, nullptr);
  EXPECT_FALSE(suspend->enabled);
  const ControlInfo* set = Find(all, "設定");
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->enabled) << "設定 is available with no action chosen";

  // The mouse on 設定 and Enter: nothing is armed, the window stays.
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "設定"));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_FALSE(WaitUntil([&] { return Has(drive_, kMain, "停止"); }, Millis(2000))) << "armed";
  std::optional<WindowState> state = StateOf(drive_, kMain);
  ASSERT_TRUE(state.has_value());
  EXPECT_FALSE(state->iconic) << "arming minimized the window";

  // Choosing an action makes 設定 available.
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "再起動", true));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<ControlInfo> now = ListOf(drive_, kMain);
        const ControlInfo* set = Find(now, "設定");
        return set && set->enabled;
      },
      Millis(3000)));

  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  for (const char* fn : {"OpenProcessToken", "SetSuspendState", "ExitWindowsEx"})
    EXPECT_FALSE(CallsAny(calls, fn)) << fn << ":\n" << Listing(calls);
}

// With nothing checked, the keyboard still reaches the actions: Tab from
// the date picker comes to the first available one, the arrows move among
// them and check the one they reach, Space keeps it and Enter arms it.
TEST_F(UnchosenActionTest, TheKeyboardAloneChoosesAnActionAndArms) {
  StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  // A real click into the date picker (its date field, not its arrow).
  const std::string date = TextOf(drive_, kMain, "SysDateTimePick32[0]");
  ASSERT_FALSE(date.empty());
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, date));
  const auto focusedText = [&] {
    for (const ControlInfo& c : ListOf(drive_, kMain))
      if (c.focused) return c.text;
    return std::string();
  };
  EXPECT_TRUE(WaitUntil([&] { return focusedText() == date; }, Millis(3000)));

  // Past the time picker to the actions.
  std::string path;
  std::string focused = date;
  for (int tabs = 0; tabs < 2; ++tabs) {
    const std::string from = focused;
    ASSERT_TRUE(Xdo({"key", "Tab"}));
    WaitUntil([&] { return (focused = focusedText()) != from; }, Millis(3000));
    path += " -> " + focused;
  }
  EXPECT_EQ(focused, "ログオフ") << "Tab went" << path;

  ASSERT_TRUE(Xdo({"key", "Down"}));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<ControlInfo> all = ListOf(drive_, kMain);
        const ControlInfo* shutdown = Find(all, "シャットダウン(電源を切る)");
        const ControlInfo* set = Find(all, "設定");
        return shutdown && shutdown->focused && shutdown->check == 1 && set && set->enabled;
      },
      Millis(3000)))
      << "the arrow did not choose the next action";

  ASSERT_TRUE(Xdo({"key", "space", "Return"}));
  EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "停止"); }, Millis(3000)))
      << "Enter did not arm";
}

// The first available action held the group's tab stop while none was
// checked; the arrow that checks another moves it there, so that Shift+Tab
// from the group leaves it for the time picker rather than landing on the
// first action again.
TEST_F(UnchosenActionTest, AnArrowTakesTheGroupsTabStopToTheActionItChecks) {
  StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  const std::string date = TextOf(drive_, kMain, "SysDateTimePick32[0]");
  const std::string time = TextOf(drive_, kMain, "SysDateTimePick32[1]");
  ASSERT_FALSE(date.empty());
  ASSERT_FALSE(time.empty());
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, date));
  const auto focusedText = [&] {
    for (const ControlInfo& c : ListOf(drive_, kMain))
      if (c.focused) return c.text;
    return std::string();
  };
  EXPECT_TRUE(WaitUntil([&] { return focusedText() == date; }, Millis(3000)));
  for (const char* reached : {time.c_str(), "ログオフ"}) {
    ASSERT_TRUE(Xdo({"key", "Tab"}));
    ASSERT_TRUE(WaitUntil([&] { return focusedText() == reached; }, Millis(3000)))
        << "Tab did not reach " << reached << " but " << focusedText();
  }
  ASSERT_TRUE(Xdo({"key", "Down"}));
  ASSERT_TRUE(WaitUntil([&] { return focusedText() == "シャットダウン(電源を切る)"; },
                        Millis(3000)));

  ASSERT_TRUE(Xdo({"key", "shift+Tab"}));
  EXPECT_TRUE(WaitUntil([&] { return focusedText() == time; }, Millis(3000)))
      << "Shift+Tab went to " << focusedText();
}

TEST_F(UnchosenActionTest, TheSuspendSwitchStillCallsForSuspend) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv, {"/sus"});
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode, 0)
      << "no count-down";
  EXPECT_TRUE(Has(drive_, kCount, "秒後にサスペンドします。"));
  EXPECT_EQ(app.WaitExit(Millis(10000)), 0) << "the program did not end after the action";
  // Not forced off by "/unc": suspend, forced, wake events allowed.
  ExpectCallSequence(
      TracedCalls(NocturoLog()),
      kPrivilege + std::vector<std::string>{"SetSuspendState(00000000,00000001,00000000)"});
}

}  // namespace
}  // namespace nocturo::it
