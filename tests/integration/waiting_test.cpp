// A schedule waiting under Wine: the system kept out of its idle sleep from
// arming to every road out (SetThreadExecutionState in the relay trace); a
// clock moved forward past the target (libfaketime) dropping the schedule
// with a word instead of a count-down; the power plan's wake timers read
// before a schedule that wakes the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kBox{"--class", "#32770"};
// SetThreadExecutionState's argument: ES_CONTINUOUS | ES_SYSTEM_REQUIRED, and
// ES_CONTINUOUS alone.
constexpr const char* kKeepAwake = "80000001";
constexpr const char* kLetSleep = "80000000";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The arguments of the traced SetThreadExecutionState calls, in order, each
// as its low eight digits.
std::vector<std::string> StateCalls(const std::vector<TracedCall>& calls) {
  std::vector<std::string> out;
  for (const TracedCall& c : calls)
    if (c.fn == "SetThreadExecutionState" && c.args.size() == 1)
      out.push_back(c.args[0].size() > 8 ? c.args[0].substr(c.args[0].size() - 8) : c.args[0]);
  return out;
}

// Noon a year from now, as a picker's value.
std::string YearAhead() {
  const std::time_t t = std::time(nullptr) + 365 * 24 * 3600;
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d 12:00:00.000", &local);
  return buf;
}

class WaitingTest : public ActionTest {
 protected:
  // Waits until the trace's SetThreadExecutionState calls are these.
  void ExpectStates(const std::vector<std::string>& states, const char* after) {
    std::vector<TracedCall> calls;
    EXPECT_TRUE(WaitUntil(
        [&] {
          calls = TracedCalls(NocturoLog());
          return StateCalls(calls) == states;
        },
        Millis(5000)))
        << after << ":\n"
        << Listing(calls);
  }

  void WaitArmedInTray() {
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        Millis(5000)))
        << "arming did not put the program into the tray";
  }

  void BackFromTheTray() {
    ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic;
        },
        Millis(5000)));
  }
};

// Hibernation, which Wine only pretends to do, on every road: 停止, the
// count-down (aborted), the window closed while armed.
TEST_F(WaitingTest, TheSystemIsHeldFromArmingAndLetGoOnStopCountDownAndClose) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));

  // 停止.
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(WaitArmedInTray());
  ExpectStates({kKeepAwake}, "arming");
  ASSERT_NO_FATAL_FAILURE(BackFromTheTray());
  ExpectStates({kKeepAwake}, "back from the tray, still armed");
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
  ExpectStates({kKeepAwake, kLetSleep}, "停止");

  // The count-down: the target a year back.
  std::string shown;
  ASSERT_NO_FATAL_FAILURE(TargetAYearBack(drive_, shown));
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no count-down";
  ExpectStates({kKeepAwake, kLetSleep, kKeepAwake, kLetSleep}, "the count-down");
  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  std::vector<ControlInfo> all;
  ASSERT_TRUE(WaitDisarmed(drive_, all));

  // Closed while armed: the question, OK. The target a year ahead.
  ASSERT_EQ(Driver(On(kMain, {"editdt", "Nocturo", "SysDateTimePick32[0]", YearAhead()})).exitCode,
            0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        DriverResult t = Driver(On(kMain, {"getdt", "Nocturo", "SysDateTimePick32[1]"}));
        return t.exitCode == 0 && !t.lines.empty() &&
               t.lines[0].substr(0, 10) == YearAhead().substr(0, 10);
      },
      Millis(3000)))
      << "the target did not move a year ahead";
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(WaitArmedInTray());
  ExpectStates({kKeepAwake, kLetSleep, kKeepAwake, kLetSleep, kKeepAwake}, "arming again");
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kBox, {"wait", "警告", "5000"})).exitCode, 0) << "no question";
  ASSERT_EQ(Driver(On(kBox, {"press", "警告", "1"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ExpectStates({kKeepAwake, kLetSleep, kKeepAwake, kLetSleep, kKeepAwake, kLetSleep}, "the close");
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  for (const char* fn : {"ExitWindowsEx", "SetSuspendState", "SetSystemPowerState"})
    EXPECT_FALSE(CallsAny(calls, fn)) << Listing(calls);
}

// Armed for the default shutdown half an hour ahead; then the clock jumps
// three hours forward, as after a night asleep or a clock set by hand. Wine
// reads its clock in the wineserver: the program and its server both run
// under libfaketime, in a session of their own.
TEST_F(WaitingTest, AClockMovedForwardPastTheTargetDropsTheScheduleWithAWord) {
  OwnSession own(TestDir(), "default");
  ASSERT_EQ(own.problem(), "");
  FakeClock clock;
  ASSERT_NO_FATAL_FAILURE(StartFakeClock(own, TestDir(), clock));
  const std::vector<std::string>& fakeClock = clock.env;
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  const std::string log = TestDir() + "/nocturo-own.log";
  std::vector<std::string> env = fakeClock;
  env.push_back("WINEDEBUG=+relay");
  std::unique_ptr<Child> app = own.StartNocturo(exePath(), log, env);
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode, 0)
      << ReadFile(log).substr(0, 4000);
  DriverResult mainWindow = drive(On(kMain, {"wait", "Nocturo", "0"}));
  ASSERT_EQ(mainWindow.exitCode, 0);
  ASSERT_FALSE(mainWindow.lines.empty());
  const std::string mainHwnd = SplitFields(mainWindow.lines[0])[0];
  DriverResult target = drive(On(kMain, {"getdt", "Nocturo", "SysDateTimePick32[1]"}));
  ASSERT_EQ(target.exitCode, 0);
  ASSERT_FALSE(target.lines.empty());
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive, kMain);
        return s && !s->visible && TrayShown(drive);
      },
      Millis(5000)))
      << "arming did not put the program into the tray";
  // The user is in Notepad, the caret in its text, when the word comes.
  Child notepad(own.Command("notepad", {}, fakeClock), {.stdoutFile = TestDir() + "/notepad.log"});
  std::string notepadTitle;
  ASSERT_TRUE(WaitUntil(
      [&] {
        notepadTitle = NotepadTitle(drive).value_or("");
        return !notepadTitle.empty();
      },
      kColdAppear))
      << "no Notepad";
  const std::vector<std::string> kNotepad{"--class", "Notepad"};
  const auto inFront = [&](const std::vector<std::string>& window, const std::string& title) {
    std::optional<WindowState> s = StateOf(drive, window, title);
    return s && s->foreground;
  };
  {
    DriverResult origin = drive(On(kNotepad, {"origin", notepadTitle}));
    ASSERT_EQ(origin.exitCode, 0);
    std::vector<std::string> o = SplitFields(origin.lines.at(0));
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(std::stoi(o[0]) + 60),
                     std::to_string(std::stoi(o[1]) + 40), "click", "1"}));
  }
  ASSERT_TRUE(WaitUntil([&] { return inFront(kNotepad, notepadTitle); }, Millis(5000)))
      << "Notepad is not in front";
  std::unique_ptr<Child> watch = own.StartDriver({"watch"});
  ASSERT_EQ(watch->WaitLine(kAppear), "ready");

  const auto jumped = Clock::now();
  clock.Set("+3h\n");
  ASSERT_EQ(drive(On(kBox, {"wait", "Nocturo", "10000"})).exitCode, 0)
      << "no word after the clock jumped";
  std::printf(
      "[ note ] the word came %lld ms after the clock jumped\n",
      static_cast<long long>(std::chrono::duration_cast<Millis>(Clock::now() - jumped).count()));
  EXPECT_EQ(
      drive(On(kBox, {"msgbox", "Nocturo"})).lines,
      (std::vector<std::string>{"text\t予定時刻（" + JapaneseDateTime(target.lines[0]) +
                                    "）にコンピューターが動いていなかったか、時計が進められたため、"
                                    "シャットダウンしませんでした。",
                                "button\t1\tOK"}));
  // Back from the tray and disarmed under the word.
  std::optional<WindowState> main = StateOf(drive, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_TRUE(main->visible && !main->iconic);
  EXPECT_TRUE(Has(drive, kMain, "設定"));
  // Neither takes the keyboard from Notepad: what the user types goes on
  // reaching it, and the word waits on the screen.
  EXPECT_FALSE(main->foreground) << "the window took the foreground";
  EXPECT_FALSE(inFront(kBox, "Nocturo")) << "the word took the foreground";
  EXPECT_TRUE(inFront(kNotepad, notepadTitle)) << "Notepad lost the foreground";
  EXPECT_EQ(drive(On(kBox, {"above", "Nocturo", notepadTitle})).lines,
            std::vector<std::string>{"1"})
      << "the word is under Notepad";
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "hello world"}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  std::string typed;
  EXPECT_TRUE(WaitUntil(
      [&] {
        DriverResult t = drive(On(kNotepad, {"text", notepadTitle, "Edit[0]"}));
        typed = t.exitCode == 0 && !t.lines.empty() ? t.lines[0] : "";
        return typed == "hello world\\r\\n";
      },
      Millis(5000)))
      << "Notepad holds \"" << typed << "\"";
  EXPECT_EQ(drive(On(kBox, {"wait", "Nocturo", "0"})).exitCode, 0) << "a key closed the word";
  ASSERT_EQ(drive(On(kBox, {"press", "Nocturo", "1"})).exitCode, 0);

  watch->CloseInput();
  EXPECT_TRUE(watch->WaitForLine("end", kExit));
  // The main window back from the tray and the box; no count-down.
  for (const WindowInfo& w : ParseWindows(SplitLines(watch->Output()), false))
    if (w.title == "Nocturo") {
      EXPECT_TRUE(w.hwnd == mainHwnd || w.cls == "#32770") << "a window came up: " << w.cls;
    }
  ASSERT_EQ(drive(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app->WaitExit(kExit), 0) << "a disarmed window closes without a question";

  const std::vector<TracedCall> calls = TracedCalls(ReadFile(log));
  EXPECT_EQ(StateCalls(calls), (std::vector<std::string>{kKeepAwake, kLetSleep})) << Listing(calls);
  for (const char* fn :
       {"OpenProcessToken", "ExitWindowsEx", "SetSuspendState", "SetSystemPowerState"})
    EXPECT_FALSE(CallsAny(calls, fn)) << "no power call:\n" << Listing(calls);
}

// Wine's powrprof exports PowerGetActiveScheme but not
// PowerReadACValueIndex: the plan cannot be read, and arming a hibernation
// that wakes the machine says so first. キャンセル arms nothing; OK arms.
TEST_F(WaitingTest, BeforeArmingAWakeTheUnreadablePowerPlanIsTold) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "復帰させる", true));
  const std::vector<std::string> warning{
      "text\t電源オプションの「スリープ解除タイマーの許可」を読み取れないため、"
      "復帰させる時刻にコンピューターが復帰するかどうかわかりません。このまま設定しますか？",
      "button\t1\tOK", "button\t2\tキャンセル"};

  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kBox, {"wait", "警告", "5000"})).exitCode, 0) << "no warning";
  EXPECT_EQ(Driver(On(kBox, {"msgbox", "警告"})).lines, warning);
  ASSERT_EQ(Driver(On(kBox, {"press", "警告", "2"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kBox, {"gone", "警告", "5000"})).exitCode, 0);
  std::vector<ControlInfo> all;
  EXPECT_TRUE(WaitDisarmed(drive_, all)) << "キャンセル armed all the same";
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_TRUE(main->visible && !main->iconic);

  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kBox, {"wait", "警告", "5000"})).exitCode, 0) << "no warning";
  ASSERT_EQ(Driver(On(kBox, {"press", "警告", "1"})).exitCode, 0);
  ASSERT_NO_FATAL_FAILURE(WaitArmedInTray());
  ASSERT_NO_FATAL_FAILURE(BackFromTheTray());
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
  ASSERT_TRUE(WaitDisarmed(drive_, all));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

}  // namespace
}  // namespace nocturo::it
