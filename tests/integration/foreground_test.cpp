// Who has the keyboard when the program brings a window up by itself, under
// Wine with the real mouse and keys: Notepad in front with the caret in its
// text, the count-down comes up on top and counting, and what is typed goes
// to Notepad, never to 中止; a click on 中止 still aborts, and nothing is asked
// of the system before the count runs out. A close of the count-down is 中止
// on the tray's road and on a switch's. A close request while the close
// guard asks ends the program without a second question, the main window
// never usable under the box; the target withdraws the question.
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

using startup::SettingsFileOf;
using startup::WriteBytes;

const std::vector<std::string> kNotepad{"--class", "Notepad"};
const std::vector<std::string> kBox{"--class", "#32770"};
constexpr const char* kTyped = "hello world";

class ForegroundTest : public ActionTest {
 protected:
  void WithCount(int count) {
    ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFileOf(exePath()),
                                       "[default]\r\ncount=" + std::to_string(count) + "\r\n"));
  }

  std::vector<TracedCall> Calls() { return TracedCalls(NocturoLog()); }

  // Return on the focused 中止: the count-down ends, the schedule is
  // disarmed, the program closes, and nothing was asked of the system.
  void ReturnOnAbortDisarms(Child& app) {
    ASSERT_TRUE(Xdo({"key", "Return"}));
    EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0)
        << "Return did not abort";
    std::vector<ControlInfo> all;
    EXPECT_TRUE(WaitDisarmed(drive_, all));
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
    ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
    ExpectNoPowerCall("after the Return on 中止");
  }

  void ExpectNoPowerCall(const char* when) {
    const std::vector<TracedCall> calls = Calls();
    for (const char* fn :
         {"OpenProcessToken", "ExitWindowsEx", "SetSuspendState", "SetSystemPowerState"})
      EXPECT_FALSE(CallsAny(calls, fn)) << fn << " " << when << ":\n" << Listing(calls);
  }

  // Notepad started, its window found; the caret put into its text with a
  // real click, which gives it the foreground.
  void NotepadInFront() {
    notepad_ = std::make_unique<Child>(session().WineCommand("notepad"),
                                       Child::Options{.stdoutFile = TestDir() + "/notepad.log"});
    ASSERT_TRUE(WaitUntil(
        [&] {
          notepadTitle_ = NotepadTitle(drive_).value_or("");
          return !notepadTitle_.empty();
        },
        kAppear))
        << "no Notepad";
    DriverResult origin = Driver(On(kNotepad, {"origin", notepadTitle_}));
    ASSERT_EQ(origin.exitCode, 0);
    std::vector<std::string> o = SplitFields(origin.lines.at(0));
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(std::stoi(o[0]) + 60),
                     std::to_string(std::stoi(o[1]) + 40), "click", "1"}));
    ASSERT_TRUE(WaitForeground(drive_, kNotepad, notepadTitle_)) << "Notepad is not in front";
  }

  bool WaitForeground(const Drive& drive, const std::vector<std::string>& window,
                      const std::string& title) {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive, window, title);
          return s && s->foreground;
        },
        Millis(5000));
  }

  // Its text, line ends as the driver escapes them ("\\r\\n").
  std::string NotepadText() {
    DriverResult r = Driver(On(kNotepad, {"text", notepadTitle_, "Edit[0]"}));
    return r.exitCode == 0 && !r.lines.empty() ? r.lines[0] : "";
  }

  // Typed as the user types, into whatever has the keyboard.
  void TypeIntoTheFront() {
    ASSERT_TRUE(Xdo({"type", "--delay", "30", kTyped}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
  }

  bool CountsOnBelow(int below) {
    return WaitUntil(
        [&] {
          const int now = CountDownSeconds(drive_);
          return now >= 0 && now < below;
        },
        Millis(3000));
  }

  bool IsAbove(const std::vector<std::string>& first, const std::string& title,
               const std::string& second) {
    DriverResult r = Driver(On(first, {"above", title, second}));
    return r.exitCode == 0 && r.lines == std::vector<std::string>{"1"};
  }

  // Hibernation (which Wine only pretends to do), the target a year back:
  // armed while the user is in Notepad, the count-down comes at the next tick.
  Child& ArmedWithNotepadInFront() {
    Child& app = StartNocturoWithEnv(kRelayEnv);
    EXPECT_TRUE(WaitMainWindow());
    SetMark(drive_, "休止状態", true);
    std::string shown;
    TargetAYearBack(drive_, shown);
    NotepadInFront();
    // As a click on 設定 that leaves the keyboard where it is.
    EXPECT_EQ(Driver(On(kMain, {"command", "Nocturo", "設定"})).exitCode, 0);
    return app;
  }

  std::unique_ptr<Child> notepad_;
  std::string notepadTitle_;
};

// ---- the count-down with Notepad in front ------------------------------------

class NotepadInFrontTest : public ForegroundTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NotepadInFrontTest, TheKeysReachNotepadTheCountDownCountsOnTopAndOnlyItsEndActs) {
  const bool abort = GetParam();
  const int count = abort ? 30 : 8;
  ASSERT_NO_FATAL_FAILURE(WithCount(count));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = ArmedWithNotepadInFront();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no count-down";
  const Clock::time_point shown = Clock::now();

  // Up and counting, above Notepad, which keeps the keyboard.
  std::optional<WindowState> countDown = StateOf(drive_, kCount);
  ASSERT_TRUE(countDown.has_value());
  EXPECT_TRUE(countDown->visible);
  EXPECT_FALSE(countDown->foreground) << "the count-down took the foreground";
  std::optional<WindowState> notepad = StateOf(drive_, kNotepad, notepadTitle_);
  ASSERT_TRUE(notepad.has_value());
  EXPECT_TRUE(notepad->foreground) << "Notepad lost the foreground";
  EXPECT_TRUE(IsAbove(kCount, "Nocturo", notepadTitle_)) << "the count-down is under Notepad";
  DriverResult topmost = Driver(On(kCount, {"topmost", "Nocturo"}));
  EXPECT_EQ(topmost.lines, std::vector<std::string>{"1"});

  ASSERT_NO_FATAL_FAILURE(TypeIntoTheFront());
  std::string text;
  EXPECT_TRUE(WaitUntil([&] { return (text = NotepadText()) == std::string(kTyped) + "\\r\\n"; },
                        Millis(5000)))
      << "Notepad holds \"" << text << "\"";
  EXPECT_TRUE(CountsOnBelow(count)) << "the count does not go on";
  EXPECT_EQ(Driver(On(kCount, {"wait", "Nocturo", "0"})).exitCode, 0)
      << "the keys ended the count-down";
  ExpectNoPowerCall("before the count ran out");
  // The main window, back from the tray under it, has no keyboard either.
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_TRUE(main->visible);
  EXPECT_FALSE(main->foreground);

  if (abort) {
    // A real click on 中止.
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "中止"));
    EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0) << "中止 did not abort";
    std::vector<ControlInfo> all;
    EXPECT_TRUE(WaitDisarmed(drive_, all));
    ExpectNoPowerCall("after 中止");
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  } else {
    EXPECT_EQ(app.WaitExit(Millis((count + 10) * 1000)), 0) << "the count did not run out";
    ASSERT_TRUE(app.ended().has_value());
    const auto took = std::chrono::duration_cast<Millis>(*app.ended() - shown).count();
    EXPECT_GE(took, (count - 1) * 1000) << "the action came before the count ran out";
    ExpectCallSequence(Calls(), kPrivilege + std::vector<std::string>{
                                                 "SetSuspendState(00000001,00000001,00000000)"});
  }
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  // Notepad got every key, the Return included, and nothing more.
  EXPECT_EQ(NotepadText(), std::string(kTyped) + "\\r\\n");
}

// The count-down came up behind the keyboard of Notepad; the user starts the
// program again to get at it: the count-down comes to the front, with the
// keyboard on 中止.
TEST_F(ForegroundTest, ASecondStartBringsTheCountDownToTheFrontWithTheFocusOn中止) {
  ASSERT_NO_FATAL_FAILURE(WithCount(30));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = ArmedWithNotepadInFront();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no count-down";
  std::optional<WindowState> countDown = StateOf(drive_, kCount);
  ASSERT_TRUE(countDown.has_value());
  ASSERT_FALSE(countDown->foreground) << "the count-down took the foreground";
  Child& second = StartNocturo();
  EXPECT_EQ(second.WaitExit(Millis(5000)), 3)
      << "the second copy did not end, as one that found a copy running";
  EXPECT_TRUE(WaitKeyboardIn(drive_, kCount)) << "the count-down is not in front";
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<ControlInfo> all = ListOf(drive_, kCount);
        const ControlInfo* abort = Find(all, "中止");
        return abort && abort->focused;
      },
      Millis(3000)))
      << "the focus is not on 中止";
  ASSERT_NO_FATAL_FAILURE(ReturnOnAbortDisarms(app));
}

INSTANTIATE_TEST_SUITE_P(Ends, NotepadInFrontTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Abort" : "RunsOut"; });

// After the sleep, Windows' word that it took no wake timer (Wine always
// says so) comes while the user is in Notepad: on top, the keys still
// Notepad's. The count-down before it ran out while the user went to Notepad.
TEST_F(ForegroundTest, TheWakeWordAfterTheSleepLeavesTheKeyboardToNotepad) {
  ASSERT_NO_FATAL_FAILURE(WithCount(12));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "復帰させる", true));
  std::string shown;
  ASSERT_NO_FATAL_FAILURE(TargetAYearBack(drive_, shown));
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  // Wine's power plan cannot be read: the question before arming, OK.
  ASSERT_EQ(Driver(On(kBox, {"wait", "警告", "5000"})).exitCode, 0) << "no question";
  ASSERT_EQ(Driver(On(kBox, {"press", "警告", "1"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no count-down";
  ASSERT_NO_FATAL_FAILURE(NotepadInFront());
  const std::vector<std::string> kWord{"--class", "#32770", "--with", "OK"};
  ASSERT_EQ(Driver(On(kWord, {"wait", "Nocturo", "30000"})).exitCode, 0)
      << "no word after the sleep";
  DriverResult text = Driver(On(kWord, {"msgbox", "Nocturo"}));
  ASSERT_FALSE(text.lines.empty());
  EXPECT_NE(text.lines[0].find("復帰タイマーを受け付けなかった"), std::string::npos)
      << text.lines[0];
  std::optional<WindowState> word = StateOf(drive_, kWord);
  ASSERT_TRUE(word.has_value());
  EXPECT_FALSE(word->foreground) << "the word took the foreground";
  EXPECT_TRUE(WaitForeground(drive_, kNotepad, notepadTitle_)) << "Notepad lost the foreground";
  EXPECT_TRUE(IsAbove(kWord, "Nocturo", notepadTitle_)) << "the word is under Notepad";
  ASSERT_NO_FATAL_FAILURE(TypeIntoTheFront());
  std::string typed;
  EXPECT_TRUE(WaitUntil([&] { return (typed = NotepadText()) == std::string(kTyped) + "\\r\\n"; },
                        Millis(5000)))
      << "Notepad holds \"" << typed << "\"";
  EXPECT_EQ(Driver(On(kWord, {"wait", "Nocturo", "0"})).exitCode, 0) << "a key closed the word";
  ASSERT_EQ(Driver(On(kWord, {"press", "Nocturo", "1"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  EXPECT_TRUE(CallsAny(Calls(), "SetSuspendState")) << Listing(Calls());
}

// With the program in front (a switch's count-down at the start), the
// count-down has the keyboard, on 中止: a Return typed then aborts.
TEST_F(ForegroundTest, WithTheProgramInFrontTheFocusIsOn中止) {
  ASSERT_NO_FATAL_FAILURE(WithCount(30));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = StartNocturoWithEnv(kRelayEnv, {"/h"});
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode, 0);
  ASSERT_TRUE(WaitKeyboardIn(drive_, kCount)) << "the count-down is not in front";
  const std::vector<ControlInfo> all = ListOf(drive_, kCount);
  const ControlInfo* abort = Find(all, "中止");
  ASSERT_NE(abort, nullptr);
  EXPECT_TRUE(abort->focused) << "the focus is not on 中止";
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0) << "Return did not abort";
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  ExpectNoPowerCall("after the Return on 中止");
}

// ---- a close of the count-down ------------------------------------------------

// Each way to close the count-down alone, on the switch's road (its only
// window shown) and on the tray's (the target a year back, armed): it ends as
// 中止, nothing is asked of the system, and the program goes on.
struct CloseWay {
  const char* name;
  bool bySwitch;
  std::function<void(ForegroundTest&, const Drive&)> close;
};
void PrintTo(const CloseWay& w, std::ostream* os) { *os << w.name; }

class CountDownCloseIsAbort : public ForegroundTest,
                              public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CountDownCloseIsAbort, EndsItAsAbortWithoutAnyPowerCall) {
  const CloseWay& way = GetParam();
  ASSERT_NO_FATAL_FAILURE(WithCount(30));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child* app = nullptr;
  if (way.bySwitch) {
    app = &StartNocturoWithEnv(kRelayEnv, {"/h"});
  } else {
    app = &StartNocturoWithEnv(kRelayEnv);
    ASSERT_TRUE(WaitMainWindow());
    ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));
    std::string shown;
    ASSERT_NO_FATAL_FAILURE(TargetAYearBack(drive_, shown));
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  }
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode, 0)
      << "no count-down";
  ASSERT_TRUE(CountsOnBelow(30)) << "the count does not start";
  ASSERT_NO_FATAL_FAILURE(way.close(*this, drive_));
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0)
      << "the count-down is still up";
  EXPECT_TRUE(app->Running());
  ASSERT_TRUE(WaitMainWindow()) << "the window does not come up as after 中止";
  std::vector<ControlInfo> all;
  EXPECT_TRUE(WaitDisarmed(drive_, all));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app->WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  ExpectNoPowerCall("after the count-down was closed");
}

const std::vector<CloseWay>& CloseWays() {
  const auto closeRequest = [](ForegroundTest&, const Drive& drive) {
    ASSERT_EQ(drive(On(kCount, {"close", "Nocturo"})).exitCode, 0);
  };
  const auto systemMenu = [](ForegroundTest&, const Drive& drive) {
    ASSERT_EQ(drive(On(kCount, {"sysclose", "Nocturo"})).exitCode, 0);
  };
  const auto closeBox = [](ForegroundTest&, const Drive& drive) {
    ASSERT_NO_FATAL_FAILURE(ClickCloseBox(drive, kCount));
  };
  const auto altF4 = [](ForegroundTest&, const Drive& drive) {
    // The keys go to the window that has the focus: the dialog's text is
    // clicked first, which does nothing else. Where it is, read again until
    // both the listing and the window's origin come (up to 5 s), as ClickOn
    // does: one driver run of the two may see no window at all.
    std::optional<std::pair<int, int>> at;
    EXPECT_TRUE(WaitUntil(
        [&] {
          const std::vector<ControlInfo> all = ListOf(drive, kCount);
          const ControlInfo* text = Find(all, "設定時間になりました。");
          if (text) at = ScreenCentre(drive, kCount, "Nocturo", *text);
          return at.has_value();
        },
        Millis(5000)));
    ASSERT_TRUE(at.has_value()) << "where is the count-down's text";
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                     "1", "key", "alt+F4"}));
  };
  static const std::vector<CloseWay> ways{
      {"SwitchCloseRequest", true, closeRequest}, {"SwitchSystemMenu", true, systemMenu},
      {"SwitchCloseBox", true, closeBox},         {"SwitchAltF4", true, altF4},
      {"TrayCloseRequest", false, closeRequest},  {"TrayAltF4", false, altF4},
  };
  return ways;
}

INSTANTIATE_TEST_SUITE_P(Ways, CountDownCloseIsAbort, ::testing::ValuesIn(CloseWays()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the close guard's question ------------------------------------------------

// Noon a year from now, as a picker's value.
std::string YearAhead() {
  const std::time_t t = std::time(nullptr) + 365 * 24 * 3600;
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d 12:00:00.000", &local);
  return buf;
}

// The first whole minute at least `ahead` from now, as a picker's value.
std::string MinuteAhead(std::chrono::seconds ahead) {
  using namespace std::chrono;
  const system_clock::time_point t = ceil<minutes>(system_clock::now() + ahead);
  const std::time_t secs = system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S.000", &local);
  return buf;
}

class GuardTest : public ForegroundTest {
 protected:
  // Restart armed for `at`, in the tray, brought back with a double-click;
  // then the window's close: the question.
  Child& AskedWithTargetAt(const std::string& at) {
    Child& app = ArmedAndBackAt(at);
    watch_ = StartWatch();
    EXPECT_EQ(Driver(On(kMain, {"click", "Nocturo", "終了"})).exitCode, 0);
    EXPECT_EQ(Driver(On(kBox, {"wait", "警告", "5000"})).exitCode, 0) << "no question";
    return app;
  }

  Child& ArmedAndBackAt(const std::string& at) {
    Child& app = StartNocturoWithEnv(kRelayEnv);
    EXPECT_TRUE(WaitMainWindow());
    SetMark(drive_, "再起動", true);
    EXPECT_EQ(Driver(On(kMain, {"editdt", "Nocturo", "SysDateTimePick32[0]", at})).exitCode, 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
          DriverResult t = Driver(On(kMain, {"getdt", "Nocturo", "SysDateTimePick32[1]"}));
          return t.exitCode == 0 && !t.lines.empty() &&
                 t.lines[0].substr(0, 10) == at.substr(0, 10);
        },
        Millis(3000)));
    EXPECT_EQ(Driver(On(kMain, {"editdt", "Nocturo", "SysDateTimePick32[1]", at})).exitCode, 0);
    EXPECT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        Millis(5000)))
        << "arming did not put the program into the tray";
    DoubleClickTrayIcon(drive_);
    EXPECT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic;
        },
        Millis(5000)));
    return app;
  }

  bool BoxUp() { return Driver(On(kBox, {"wait", "警告", "0"})).exitCode == 0; }
  bool MainEnabled() {
    std::optional<WindowState> s = StateOf(drive_, kMain);
    return s && s->enabled;
  }

  // The question boxes that came up while the watch ran.
  int Questions() {
    int n = 0;
    for (const WindowInfo& w : StopWatch(*watch_))
      if (w.cls == "#32770" && w.title == "警告") ++n;
    return n;
  }

  std::unique_ptr<Child> watch_;
};

struct EndRequest {
  const char* name;
  std::function<void(const Drive&)> request;
};
void PrintTo(const EndRequest& r, std::ostream* os) { *os << r.name; }

class CloseWhileAsked : public GuardTest, public ::testing::WithParamInterface<EndRequest> {};

TEST_P(CloseWhileAsked, EndsTheProgramWithOneQuestionAndTheWindowNeverUsableUnderIt) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = AskedWithTargetAt(YearAhead());
  ASSERT_FALSE(HasFailure());
  EXPECT_FALSE(MainEnabled()) << "the window takes input under the question";
  GetParam().request(drive_);
  // Until the program has ended, the window takes no input while a box asks.
  bool enabledUnderBox = false;
  EXPECT_TRUE(WaitUntil(
      [&] {
        if (!app.Running()) return true;
        if (BoxUp() && MainEnabled()) enabledUnderBox = true;
        return false;
      },
      kExit))
      << "the program did not end";
  EXPECT_FALSE(enabledUnderBox) << "the window took input under a question";
  EXPECT_EQ(app.WaitExit(kExit), 0);
  EXPECT_EQ(Questions(), 1) << "the question was asked again";
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  ExpectNoPowerCall("after the program was ended");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CloseWhileAsked,
    ::testing::Values(EndRequest{"Taskkill", [](const Drive&) { Taskkill(); }},
                      EndRequest{"CloseRequestToTheWindow",
                                 [](const Drive& drive) {
                                   ASSERT_EQ(drive(On(kMain, {"close", "Nocturo"})).exitCode, 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The question still open when the target comes: it goes, and the
// count-down comes up with no box under it; 中止 then aborts, and the program
// goes on, disarmed.
TEST_F(GuardTest, TheTargetWithdrawsTheQuestionAndTheCountDownFollows) {
  ASSERT_NO_FATAL_FAILURE(WithCount(30));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = AskedWithTargetAt(MinuteAhead(std::chrono::seconds(20)));
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(session().Driver(On(kCount, {"wait", "Nocturo", "90000"}), Millis(100000)).exitCode, 0)
      << "no count-down";
  EXPECT_FALSE(BoxUp()) << "the question is still up under the count-down";
  EXPECT_FALSE(MainEnabled());
  ExpectNoPowerCall("while the count-down counts");
  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  std::vector<ControlInfo> all;
  EXPECT_TRUE(WaitDisarmed(drive_, all));
  EXPECT_EQ(Questions(), 1);
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0) << "a disarmed window closes without a question";
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  ExpectNoPowerCall("after 中止");
}

// The user is in the program's window, back from the tray, when the target
// comes: the count-down has the keyboard, on 中止, as it always had.
TEST_F(GuardTest, WithTheWindowInFrontTheCountDownHasTheFocusOn中止) {
  ASSERT_NO_FATAL_FAILURE(WithCount(30));
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  Child& app = ArmedAndBackAt(MinuteAhead(std::chrono::seconds(20)));
  ASSERT_FALSE(HasFailure());
  // A real click into the window: the user works in it.
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "強制的に終了"));
  ASSERT_TRUE(nocturo::it::WaitForeground(drive_, kMain)) << "the window is not in front";
  ASSERT_EQ(session().Driver(On(kCount, {"wait", "Nocturo", "90000"}), Millis(100000)).exitCode, 0)
      << "no count-down";
  ASSERT_TRUE(WaitKeyboardIn(drive_, kCount)) << "the count-down is not in front";
  const std::vector<ControlInfo> all = ListOf(drive_, kCount);
  const ControlInfo* abort = Find(all, "中止");
  ASSERT_NE(abort, nullptr);
  EXPECT_TRUE(abort->focused) << "the focus is not on 中止";
  ASSERT_NO_FATAL_FAILURE(ReturnOnAbortDisarms(app));
}

}  // namespace
}  // namespace nocturo::it
