// Under Wine, with real input: the tray icon's menu (a right click, the
// arrows and Enter, Esc, a click elsewhere), 10分延長 in the count-down, a
// command line that arms straight into the tray, /cancel from a second copy
// with its exit codes, and a bad command line refused with exit code 2.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

// Long enough that a test which fails before its 中止 is ended by its
// tear-down long before the count-down could run out.
constexpr const char* kSafeCount = "[default]\r\ncount=600\r\n";

class CommandRoadTest : public ActionTest {
 protected:
  bool WaitInTray() {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        kAppear);
  }

  bool WaitRestored() {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic;
        },
        Millis(5000));
  }

  void RightClickTrayIcon() {
    std::optional<std::pair<int, int>> at = TrayIconPoint(drive_);
    ASSERT_TRUE(at.has_value()) << "no tray";
    ASSERT_TRUE(
        Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "3"}));
    ASSERT_TRUE(WaitUntil([&] { return MenuShown(drive_); }, Millis(5000)))
        << "no menu after a right click on the icon";
    // On Windows SetForegroundWindow gives the menu the keyboard. Without a
    // window manager Wine cannot move the X focus to a hidden window, and it
    // stays on the tray's window (another process) that was clicked: the X
    // focus goes to the menu's window, the program's only one on the screen.
    std::string ids;
    if (FILE* p = popen("xdotool search --onlyvisible --classname nocturo.exe 2>/dev/null", "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) ids = buf;  // the last one
      pclose(p);
    }
    while (!ids.empty() && (ids.back() == '\n' || ids.back() == '\r')) ids.pop_back();
    ASSERT_FALSE(ids.empty()) << "no X window of the menu";
    ASSERT_TRUE(Xdo({"windowfocus", ids}));
  }

  // The tip names a moment `ahead` from `from`, give or take the seconds the
  // start took: the tips it may show.
  static std::vector<std::string> TipsFor(const std::string& words,
                                          std::chrono::system_clock::time_point from,
                                          std::chrono::seconds ahead) {
    std::vector<std::string> tips;
    for (int s = -1; s <= 6; ++s) {
      const std::time_t t =
          std::chrono::system_clock::to_time_t(from + ahead + std::chrono::seconds(s));
      std::tm local{};
      localtime_r(&t, &local);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S.000", &local);
      tips.push_back("Nocturo " + words + "予定時間 " + JapaneseDateTime(buf));
    }
    return tips;
  }

  static bool OneOf(const std::string& tip, const std::vector<std::string>& tips) {
    return std::find(tips.begin(), tips.end(), tip) != tips.end();
  }

  void QuitShown(Child& app) {
    if (Has(drive_, kMain, "停止")) {
      ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
};

TEST_F(CommandRoadTest, TheTrayMenuClosesOnEscAndElsewhereAndItsStopDisarms) {
  ASSERT_NO_FATAL_FAILURE(
      Trace("user32.SetForegroundWindow;user32.TrackPopupMenu;user32.PostMessageW"));
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitInTray()) << "arming did not put the program into the tray";

  ASSERT_NO_FATAL_FAILURE(RightClickTrayIcon());
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  EXPECT_TRUE(WaitUntil([&] { return !MenuShown(drive_); }, Millis(5000))) << "Esc left it open";
  EXPECT_TRUE(WaitInTray()) << "Esc did more than close the menu";

  ASSERT_NO_FATAL_FAILURE(RightClickTrayIcon());
  ASSERT_TRUE(Xdo({"mousemove", "600", "700", "click", "1"}));
  EXPECT_TRUE(WaitUntil([&] { return !MenuShown(drive_); }, Millis(5000)))
      << "a click elsewhere left it open";
  EXPECT_TRUE(WaitInTray());
  EXPECT_TRUE(Has(drive_, kMain, "停止")) << "the schedule did not stay armed";

  // 表示, 10分延長, 停止: the third item.
  ASSERT_NO_FATAL_FAILURE(RightClickTrayIcon());
  ASSERT_TRUE(Xdo({"key", "Down", "Down", "Down", "Return"}));
  EXPECT_TRUE(WaitRestored()) << "停止 did not bring the window back";
  EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)))
      << "停止 did not disarm";
  EXPECT_TRUE(WaitUntil([&] { return !TrayShown(drive_); }, Millis(3000))) << "the icon stayed";

  // Each of the three menus by the shell's rules: the window in front first,
  // the menu (TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON |
  // TPM_BOTTOMALIGN) for that window, then WM_NULL posted to it.
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  int menus = 0;
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
    if (calls[i].fn != "TrackPopupMenu") continue;
    ++menus;
    CallMatcher matcher;
    EXPECT_EQ(matcher.Mismatch(calls[i - 1], "SetForegroundWindow(@w)"), "");
    EXPECT_EQ(matcher.Mismatch(calls[i], "TrackPopupMenu(*,000001a2,*,*,00000000,@w,00000000)"),
              "");
    EXPECT_EQ(matcher.Mismatch(calls[i + 1], "PostMessageW(@w,00000000,00000000,00000000)"), "");
  }
  EXPECT_EQ(menus, 3) << Listing(calls);
  ASSERT_NO_FATAL_FAILURE(QuitShown(app));
}

// 10分延長 from the tray's menu: the tip names a moment ten minutes later.
TEST_F(CommandRoadTest, TenMinutesMoreFromTheTrayMenuMovesTheTip) {
  ASSERT_NO_FATAL_FAILURE(startup::WriteBytes(startup::SettingsFileOf(exePath()), kSafeCount));
  const auto started = std::chrono::system_clock::now();
  Child& app = StartNocturo({"/sd", "/in", "30"});
  ASSERT_TRUE(WaitInTray()) << "not armed into the tray";
  const std::string before = HoverTrayTip(drive_);
  ASSERT_TRUE(OneOf(before, TipsFor("シャットダウン", started, std::chrono::minutes(30))))
      << before;
  ASSERT_NO_FATAL_FAILURE(RightClickTrayIcon());
  ASSERT_TRUE(Xdo({"key", "Down", "Down", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return !MenuShown(drive_); }, Millis(5000)));
  EXPECT_TRUE(WaitInTray()) << "10分延長 brought the window back";
  std::string after;
  EXPECT_TRUE(WaitUntil(
      [&] {
        after = HoverTrayTip(drive_);
        return after != before;
      },
      Millis(10000)));
  EXPECT_TRUE(OneOf(after, TipsFor("シャットダウン", started, std::chrono::minutes(40)))) << after;
  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  ASSERT_TRUE(WaitRestored());
  ASSERT_NO_FATAL_FAILURE(QuitShown(app));
}

// /h with Count=30: 10分延長 clicked with the mouse ends the count-down
// without the power call and arms hibernation for ten minutes on, in the tray.
TEST_F(CommandRoadTest, TenMinutesMoreFromTheCountDownArmsWithoutThePowerCall) {
  ASSERT_NO_FATAL_FAILURE(
      startup::WriteBytes(startup::SettingsFileOf(exePath()), "[default]\r\nCount=30\r\n"));
  ASSERT_NO_FATAL_FAILURE(Trace("powrprof.SetSuspendState;kernel32.SetSystemPowerState"));
  Child& app = StartNocturoWithEnv(kRelayEnv, {"/h"});
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode, 0)
      << "no count-down";
  EXPECT_TRUE(Has(drive_, kCount, "10分延長"));
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "10分延長"));
  const auto clicked = std::chrono::system_clock::now();
  ASSERT_TRUE(WaitInTray()) << "not back in the tray";
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0) << "the count-down stayed";
  const std::string tip = HoverTrayTip(drive_);
  EXPECT_TRUE(
      OneOf(tip, TipsFor("休止", clicked - std::chrono::seconds(2), std::chrono::minutes(10))))
      << tip;
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  EXPECT_FALSE(CallsAny(calls, "SetSuspendState")) << Listing(calls);
  EXPECT_FALSE(CallsAny(calls, "SetSystemPowerState")) << Listing(calls);

  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  ASSERT_TRUE(WaitRestored());
  ASSERT_NO_FATAL_FAILURE(QuitShown(app));
}

// A script arms a restart 90 minutes ahead and a second script stops it.
TEST_F(CommandRoadTest, InMinutesArmsIntoTheTrayAndCancelStopsItThenFindsNothing) {
  ASSERT_NO_FATAL_FAILURE(startup::WriteBytes(startup::SettingsFileOf(exePath()), kSafeCount));
  const auto started = std::chrono::system_clock::now();
  Child& first = StartNocturo({"/r", "/in", "90"});
  ASSERT_TRUE(WaitInTray()) << "not armed into the tray";
  EXPECT_EQ(Driver(On(kCount, {"wait", "Nocturo", "0"})).exitCode, kNotThere)
      << "a count-down came up at start";
  EXPECT_TRUE(Has(drive_, kMain, "停止")) << "not armed";
  const std::string tip = HoverTrayTip(drive_);
  EXPECT_TRUE(OneOf(tip, TipsFor("再起動", started, std::chrono::minutes(90)))) << tip;

  Child& cancel = StartNocturo({"/cancel"});
  EXPECT_EQ(cancel.WaitExit(Millis(10000)), 0) << "/cancel did not deliver";
  EXPECT_TRUE(WaitRestored()) << "the window did not come back";
  EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)))
      << "not disarmed";
  EXPECT_TRUE(first.Running());

  Child& again = StartNocturo({"/cancel"});
  EXPECT_EQ(again.WaitExit(Millis(10000)), 1) << "/cancel with nothing waiting";
  EXPECT_TRUE(first.Running());
  ASSERT_NO_FATAL_FAILURE(QuitShown(first));

  Child& none = StartNocturo({"/cancel"});
  EXPECT_EQ(none.WaitExit(Millis(10000)), 1) << "/cancel with no copy running";
}

TEST_F(CommandRoadTest, ABadCommandLineSaysWhatAndHowArmsNothingAndEndsWithTwo) {
  const std::string ini = "; mine\r\n[default]\r\ncount=600\r\n";
  ASSERT_NO_FATAL_FAILURE(startup::WriteBytes(startup::SettingsFileOf(exePath()), ini));
  std::unique_ptr<Child> watch = StartWatch();
  Child& app = StartNocturo({"/sd", "/at", "25:00"});
  ASSERT_EQ(Driver(On(startup::kMessageBox, {"wait", "Nocturo", std::to_string(kAppear.count())}))
                .exitCode,
            0)
      << "no message box";
  EXPECT_EQ(startup::BoxLines(Driver(On(startup::kMessageBox, {"msgbox", "Nocturo"}))),
            (std::vector<std::string>{
                "text\tコマンドラインの「/at 25:00」を読み取れませんでした。\n次の形で指定して"
                "ください: /at H:MM、/at H:MM:SS または /at YYYY/MM/DD H:MM（例: /at 23:30）。\n"
                "何も設定せずに終了します。",
                "button\t1\tOK"}));
  ASSERT_EQ(Driver(On(startup::kMessageBox, {"press", "Nocturo", "1"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 2);
  for (const WindowInfo& w : StopWatch(*watch))
    if (w.cls != "#32770") ADD_FAILURE() << "a window besides the box: " << w.cls;
  EXPECT_FALSE(TrayShown(drive_)) << "something was armed";
  std::ifstream in(startup::SettingsFileOf(exePath()), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ini);
}

}  // namespace
}  // namespace nocturo::it
