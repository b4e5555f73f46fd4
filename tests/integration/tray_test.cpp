// The notification-area icon under Wine: its tray is the "Wine System Tray"
// window, a double-click on the icon there reaches the program, and a tool
// tip with the icon's tip shows while the mouse rests on it; before the
// target a balloon warns, and Windows is told why a shutdown is held.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <iconv.h>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

// What the tray shows of the program's icon, by the real mouse.
class TrayTest : public ActionTest {
 protected:
  void TearDown() override {
    for (const char* value : restoreInternational_) {
      Child reg(session().WineCommand(
                    "reg", {"delete", "HKCU\\Control Panel\\International", "/v", value, "/f"}),
                {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
      reg.WaitExit(Millis(30000));
    }
    ActionTest::TearDown();
  }

  // The user's own date or time form (HKCU\Control Panel\International),
  // taken back after the test.
  void SetInternational(const char* value, const std::string& form) {
    restoreInternational_.push_back(value);
    Child reg(session().WineCommand("reg", {"add", "HKCU\\Control Panel\\International", "/v",
                                            value, "/d", form, "/f"}),
              {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
    ASSERT_EQ(reg.WaitExit(Millis(30000)), 0) << "setting " << value;
  }

  // In the tray: the main window hidden (its taskbar button gone), the tray
  // shown.
  bool WaitInTray() {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        Millis(5000));
  }

  bool WaitRestored() {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic;
        },
        Millis(5000));
  }

  std::string Target() {
    DriverResult r = Driver(On(kMain, {"getdt", "Nocturo", "SysDateTimePick32[1]"}));
    return r.exitCode == 0 && !r.lines.empty() ? r.lines[0] : "";
  }

  void ArmAndWaitInTray() {
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
    ASSERT_TRUE(WaitInTray()) << "arming did not put the program into the tray";
  }

  // Moves the target as the user does it, the date first, then the time of
  // day; `at` is "yyyy-mm-dd hh:mm:00.000".
  void SetTarget(const std::string& at) {
    ASSERT_EQ(Driver(On(kMain, {"editdt", "Nocturo", "SysDateTimePick32[0]", at})).exitCode, 0);
    // The program moves the time picker to the new date.
    ASSERT_TRUE(WaitUntil([&] { return Target().rfind(at.substr(0, 10), 0) == 0; }, Millis(3000)))
        << "the target's date did not become " << at.substr(0, 10);
    // The time picker's change reaches the program before any later click.
    ASSERT_EQ(Driver(On(kMain, {"editdt", "Nocturo", "SysDateTimePick32[1]", at})).exitCode, 0);
  }

  // Back from the tray by a double-click, the schedule stopped.
  void BackAndDisarm() {
    ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
    ASSERT_TRUE(WaitRestored());
    if (Has(drive_, kMain, "停止")) {
      ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
  }

  void QuitFromTheTray(Child& app) {
    ASSERT_NO_FATAL_FAILURE(BackAndDisarm());
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }

  // A moment of the local clock (Wine's is the same) as "yyyy-mm-dd hh:mm:ss.000".
  static std::string PickerValue(std::chrono::system_clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S.000", &local);
    return buf;
  }

  // The balloon tips shown now ("" when none): the tool tips whose text
  // names minutes before an action.
  std::string BalloonShown() {
    for (const std::string& line : drive_({"tips"}).lines) {
      std::vector<std::string> f = SplitFields(line);
      if (f.size() == 3 && f[2].find("分後に") != std::string::npos) return f[2];
    }
    return "";
  }

  // The length of a text in Shift-JIS, 0 when it does not convert.
  static std::size_t ShiftJisBytes(const std::string& text) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    std::string in = text;
    char out[256];
    char* ip = in.data();
    char* op = out;
    size_t inLeft = in.size(), outLeft = sizeof out;
    const bool ok = iconv(cd, &ip, &inLeft, &op, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    return ok ? static_cast<std::size_t>(op - out) : 0;
  }

 private:
  std::vector<const char*> restoreInternational_;
};

TEST_F(TrayTest, MinimizingHidesTheWindowIntoTheTrayAndADoubleClickBringsItBack) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"minimize", "Nocturo"})).exitCode, 0);
  ASSERT_TRUE(WaitInTray()) << "no icon, or the taskbar button stayed";
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo 未設定");
  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  EXPECT_TRUE(WaitRestored()) << "a double-click did not bring the window back";
  EXPECT_TRUE(WaitUntil([&] { return !TrayShown(drive_); }, Millis(3000))) << "the icon stayed";
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// Starting the program again is a road back from the tray that needs no
// mouse: the second copy ends at once, the waiting one comes out of the tray,
// restored and in front, still armed, and the settings file is untouched.
TEST_F(TrayTest, ASecondStartBringsTheWaitingWindowBack) {
  const std::string ini = fs::path(exePath()).replace_extension(".ini").string();
  const std::string before = "; mine\r\n[default]\r\ncount=20\r\n";
  {
    std::ofstream out(ini, std::ios::binary);
    out << before;
  }
  Child& first = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmAndWaitInTray());

  Child& second = StartNocturo();
  // 3: another copy runs, and its window was brought back.
  EXPECT_EQ(second.WaitExit(Millis(5000)), 3) << "the second copy did not end";
  EXPECT_TRUE(WaitRestored()) << "the waiting window did not come back";
  EXPECT_TRUE(WaitForeground(drive_, kMain))
      << "the window came back behind others";
  EXPECT_TRUE(WaitUntil([&] { return !TrayShown(drive_); }, Millis(3000))) << "the icon stayed";
  EXPECT_TRUE(Has(drive_, kMain, "停止")) << "the schedule was not kept";
  EXPECT_TRUE(first.Running());
  std::ifstream in(ini, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);

  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(first.WaitExit(kExit), 0);
}

TEST_F(TrayTest, WhileArmedTheTipNamesTheActionAndTheMoment) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  const std::string target = Target();
  ASSERT_FALSE(target.empty());
  ASSERT_NO_FATAL_FAILURE(ArmAndWaitInTray());
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo シャットダウン予定時間 " + JapaneseDateTime(target));
  ASSERT_NO_FATAL_FAILURE(QuitFromTheTray(app));
}

// The tip field holds 63 bytes of Shift-JIS: a long date form makes the tip
// longer, and it is cut there, never in the middle of a character.
// "Nocturo シャットダウン予定時間 2030年01月02日（水曜日） " takes 56 bytes; the time
// after it ("H時mm分ss秒") fills the tip to byte 63 with a one-digit hour, and
// with two digits 分 would take bytes 63 and 64: the tip ends before it.
TEST_F(TrayTest, ALongTipIsCutAt63BytesOfShiftJis) {
  ASSERT_NO_FATAL_FAILURE(SetInternational("sShortDate", "yyyy'年'MM'月'dd'日（'dddd'）'"));
  ASSERT_NO_FATAL_FAILURE(SetInternational("sTimeFormat", "H'時'mm'分'ss'秒'"));
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  const struct {
    const char* target;  // a Wednesday
    const char* tip;
    std::size_t bytes;
  } cases[] = {
      {"2030-01-02 09:05:00.000", "Nocturo シャットダウン予定時間 2030年01月02日（水曜日） 9時05分",
       63},
      {"2030-01-02 10:05:00.000", "Nocturo シャットダウン予定時間 2030年01月02日（水曜日） 10時05",
       62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_NO_FATAL_FAILURE(SetTarget(c.target));
    ASSERT_NO_FATAL_FAILURE(ArmAndWaitInTray());
    const std::string tip = HoverTrayTip(drive_);
    EXPECT_EQ(tip, c.tip);
    EXPECT_EQ(ShiftJisBytes(tip), c.bytes) << tip;
    ASSERT_NO_FATAL_FAILURE(BackAndDisarm());
  }
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

TEST_F(TrayTest, AfterTheShellRestartsTheIconComesBackWithItsTip) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ArmAndWaitInTray());
  const std::string tip = HoverTrayTip(drive_);
  ASSERT_EQ(tip.rfind("Nocturo シャットダウン予定時間 ", 0), 0u) << tip;

  // The old shell's icons are gone; the new one announces itself.
  ASSERT_EQ(Driver(On(kMain, {"trayremove", "Nocturo", "1"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return !TrayShown(drive_); }, Millis(5000)));
  ASSERT_EQ(Driver({"broadcast", "TaskbarCreated"}).exitCode, 0);
  EXPECT_TRUE(WaitUntil([&] { return TrayShown(drive_); }, Millis(5000))) << "no icon again";
  EXPECT_EQ(HoverTrayTip(drive_), tip);
  ASSERT_NO_FATAL_FAILURE(QuitFromTheTray(app));
}

// Armed a minute and a half to two and a half ahead: the one-minute balloon,
// about a minute before the target (not the five-minute one, which would come
// before the schedule began); the reason held from arming until 停止.
TEST_F(TrayTest, ABalloonAMinuteBeforeTheTargetAndAShutdownReasonWhileArmed) {
  ASSERT_NO_FATAL_FAILURE(
      Trace("shell32.Shell_NotifyIconW;user32.ShutdownBlockReasonCreate;"
            "user32.ShutdownBlockReasonDestroy"));
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  using namespace std::chrono;
  // The time picker takes whole minutes: the first one at least 90 s ahead.
  const system_clock::time_point target = ceil<minutes>(system_clock::now() + seconds(90));
  const std::string at = PickerValue(target);
  ASSERT_NO_FATAL_FAILURE(SetTarget(at));
  ASSERT_NO_FATAL_FAILURE(ArmAndWaitInTray());

  const auto isBalloon = [](const TracedCall& c) {
    return c.fn == "Shell_NotifyIconW" && !c.args.empty() && c.args[0] == "00000001";
  };
  std::vector<TracedCall> calls;
  ASSERT_TRUE(WaitUntil(
      [&] {
        calls = TracedCalls(NocturoLog());
        return std::any_of(calls.begin(), calls.end(), isBalloon);
      },
      Millis(160000)))
      << "no NIM_MODIFY before the target:\n" << Listing(calls);
  const double secondsBefore = duration<double>(target - system_clock::now()).count();
  EXPECT_GT(secondsBefore, 56.0);
  EXPECT_LE(secondsBefore, 60.5);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isBalloon), 1) << Listing(calls);

  // Wine's tray shows the balloon as a tool tip after a moment, for ten
  // seconds; the icon is double-clicked once it has gone.
  std::string shown;
  WaitUntil([&] { return !(shown = BalloonShown()).empty(); }, Millis(4000));
  if (!shown.empty()) {
    EXPECT_EQ(shown, "1分後にシャットダウンします（" + std::to_string(std::stoi(at.substr(11, 2))) +
                         ":" + at.substr(14, 2) + "）");
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown().empty(); }, Millis(20000)));
  } else {
    std::printf("[ note ] Wine's tray showed no balloon text\n");
  }
  ASSERT_NO_FATAL_FAILURE(BackAndDisarm());

  EXPECT_TRUE(WaitUntil(
      [&] {
        calls = TracedCalls(NocturoLog());
        return CallsAny(calls, "ShutdownBlockReasonDestroy");
      },
      Millis(5000)));
  // Armed: the reason, then the icon (asked for the keyboard's selection too);
  // the balloon on it; back and 停止.
  ExpectCallSequence(calls, {"ShutdownBlockReasonCreate(@window,*)", "Shell_NotifyIconW(00000000,*)",
                             "Shell_NotifyIconW(00000004,*)", "Shell_NotifyIconW(00000001,*)",
                             "Shell_NotifyIconW(00000002,*)", "ShutdownBlockReasonDestroy(@window)"});
  const auto create = std::find_if(calls.begin(), calls.end(), [](const TracedCall& c) {
    return c.fn == "ShutdownBlockReasonCreate";
  });
  ASSERT_NE(create, calls.end());
  ASSERT_EQ(create->args.size(), 2u);
  // The reason starts with the target as the tip shows it (the rest is
  // Japanese, which the trace writes as escapes).
  EXPECT_NE(create->args[1].find("L\"" + JapaneseDateTime(at)), std::string::npos)
      << create->args[1];
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// Started as a shortcut set to "minimized" starts it (SW_SHOWMINNOACTIVE):
// the icon, no window; a double-click shows the window, and only then does a
// switch's count-down run.
class StartMinimizedTest : public TrayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartMinimizedTest, WaitsInTheTrayUntilADoubleClick) {
  const bool withSwitch = GetParam();
  std::string exe = "Z:" + exePath();
  for (char& c : exe)
    if (c == '/') c = '\\';
  std::unique_ptr<Child> spawn = session().StartDriver(
      {"spawnshow", "7", exe, "\"" + exe + "\"" + (withSwitch ? " /sd" : "")});
  ASSERT_TRUE(WaitUntil([&] { return TrayShown(drive_); }, kAppear)) << "no icon";
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo 未設定");
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value()) << "no main window at all";
  EXPECT_FALSE(main->visible) << "the window shows before it is brought back";
  EXPECT_EQ(Driver(On(kCount, {"wait", "Nocturo", "0"})).exitCode, kNotThere)
      << "the switch's count-down ran before the window was brought back (or the driver failed)";

  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  if (withSwitch) {
    ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "5000"})).exitCode, 0)
        << "no count-down once the window is brought back";
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "中止"));
  }
  EXPECT_TRUE(WaitRestored());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(spawn->WaitExit(kExit), 0) << "the program's exit code";
}

INSTANTIATE_TEST_SUITE_P(Switch, StartMinimizedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sd" : "None"; });

}  // namespace
}  // namespace nocturo::it
