// The conditions besides the moment under Wine, chosen in the main window by
// the real mouse and keyboard: a program's end (notepad) brings the
// count-down within two seconds, the user's absence for a minute brings it
// and a mouse move starts the minute again, loopback traffic is no download,
// and a machine without a battery is told so, nothing armed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

class ConditionsTest : public ActionTest {
 protected:
  // Chooses the condition by the real keyboard: a click into the list of
  // kinds opens it, Home and Down pick the row, Return takes it.
  void ChooseKind(int row) {
    std::vector<ControlInfo> all = ListOf(drive_, kMain);
    const ControlInfo* combo = nullptr;
    for (const ControlInfo& c : all)
      if (c.cls == "ComboBox" && !combo) combo = &c;
    ASSERT_NE(combo, nullptr);
    std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kMain, "Nocturo", *combo);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(
        Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "1"}));
    std::vector<std::string> keys{"key", "--delay", "60", "Home"};
    for (int i = 0; i < row; ++i) keys.push_back("Down");
    keys.push_back("Return");
    ASSERT_TRUE(Xdo(keys));
  }

  const ControlInfo* ControlOfClass(const std::vector<ControlInfo>& all, const std::string& cls,
                                    int nth = 0) {
    for (const ControlInfo& c : all)
      if (c.cls == cls && c.visible && nth-- == 0) return &c;
    return nullptr;
  }

  // Types the value into the box beside the list, as the user does.
  void TypeValue(const std::string& text) {
    const ControlInfo* edit = nullptr;
    std::vector<ControlInfo> all;
    ASSERT_TRUE(WaitUntil(
        [&] {
          all = ListOf(drive_, kMain);
          edit = ControlOfClass(all, "Edit");
          return edit != nullptr;
        },
        Millis(3000)))
        << "no value box shown";
    std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kMain, "Nocturo", *edit);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                     "1", "key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}));
    ASSERT_TRUE(Xdo({"type", "--delay", "30", "--", text}));
  }

  bool WaitInTray() {
    return WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        Millis(5000));
  }
  bool CountDownShown() { return Driver(On(kCount, {"list", "Nocturo"})).exitCode == 0; }

  // The lines of the message box the program shows within `bound`.
  void WaitTold(std::vector<std::string>& told, Millis bound) {
    ASSERT_EQ(Driver(On(kBox, {"wait", "Nocturo", std::to_string(bound.count())})).exitCode, 0)
        << "nothing told";
    told = Driver(On(kBox, {"msgbox", "Nocturo"})).lines;
    ASSERT_FALSE(told.empty());
  }
  void PressOk() { ASSERT_EQ(Driver(On(kBox, {"press", "Nocturo", "1"})).exitCode, 0); }
  const std::vector<std::string> kBox{"--class", "#32770"};
  static constexpr const char* kNoBattery =
      "text\tこのコンピューターにはバッテリーがない（または残量がわからない）ため、"
      "この条件では設定できません。";

  void AbortAndQuit(Child& app) {
    ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(5000)))
        << "中止 did not disarm";
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
};

TEST_F(ConditionsTest, NotepadEndedBringsTheCountDownWithinTwoSeconds) {
  ASSERT_NO_FATAL_FAILURE(
      Trace("kernel32.OpenProcess;kernel32.WaitForSingleObject;kernel32.CreateToolhelp32Snapshot;"
            "user32.ExitWindowsEx"));
  Child notepad(session().WineCommand("notepad", {}),
                {.stdoutFile = "/dev/null", .stdinPipe = false, .quiet = true});
  ASSERT_TRUE(WaitUntil([&] { return NotepadTitle(drive_).has_value(); }, Millis(20000)))
      << "notepad did not come up";
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseKind(1));
  // The program list, by the keyboard: down until notepad is the choice.
  std::string chosen;
  for (int i = 0; i < 12; ++i) {
    std::vector<ControlInfo> all = ListOf(drive_, kMain);
    const ControlInfo* list = ControlOfClass(all, "ComboBox", 1);
    ASSERT_NE(list, nullptr) << "no program list shown";
    chosen = list->text;
    if (chosen.rfind("notepad.exe", 0) == 0) break;
    ASSERT_EQ(Driver(On(kMain, {"focus", "Nocturo", "ComboBox[1]"})).exitCode, 0);
    ASSERT_TRUE(Xdo({"key", "Down"}));
    WaitUntil([&] { return false; }, Millis(300));
  }
  ASSERT_EQ(chosen.rfind("notepad.exe（", 0), 0u) << chosen;
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitInTray());
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo シャットダウン notepad.exe の終了後");
  // Waiting: no count-down while notepad runs.
  EXPECT_FALSE(WaitUntil([&] { return CountDownShown(); }, Millis(3000)));

  notepad.Kill();
  const auto ended = Clock::now();
  ASSERT_TRUE(WaitUntil([&] { return CountDownShown(); }, Millis(5000))) << "no count-down";
  const auto after = duration_cast<milliseconds>(Clock::now() - ended).count();
  EXPECT_LE(after, 2000) << "the count-down came " << after << " ms after notepad ended";
  RecordProperty("countdown_ms_after_notepad_ended", std::to_string(after));
  std::printf("the count-down %lld ms after notepad ended\n", static_cast<long long>(after));
  ASSERT_NO_FATAL_FAILURE(AbortAndQuit(app));

  // The process opened to wait on (SYNCHRONIZE), its handle asked with no
  // wait; the process list read at the choice and at arming, not each second.
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  int opens = 0, waits = 0, snapshots = 0;
  for (const TracedCall& c : calls) {
    if (c.fn == "OpenProcess" && !c.args.empty() && c.args[0] == "00100000" && !opens++)
      std::cout << "traced: " << c << "\n";
    if (c.fn == "WaitForSingleObject" && c.args.size() == 2 && c.args[1] == "00000000" &&
        !waits++)
      std::cout << "traced: " << c << "\n";
    if (c.fn == "CreateToolhelp32Snapshot") ++snapshots;
    EXPECT_NE(c.fn, "ExitWindowsEx");
  }
  EXPECT_GE(opens, 1) << Listing(calls);
  EXPECT_GE(waits, 3) << Listing(calls);
  EXPECT_LE(snapshots, 3) << Listing(calls);
}

TEST_F(ConditionsTest, AMinuteWithoutInputBringsTheCountDownAndAMoveStartsItAgain) {
  ASSERT_NO_FATAL_FAILURE(Trace("user32.GetLastInputInfo;user32.ExitWindowsEx"));
  // Straight into the tray from the command line.
  Child& app = StartNocturoWithEnv(kRelayEnv, {"/sd", "/idle", "1"});
  const auto armed = Clock::now();
  ASSERT_TRUE(WaitInTray());
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo シャットダウン 操作がなくなって1分後");
  // The tip's reading moved the mouse: the minute runs from its last move.
  auto lastInput = Clock::now();
  // At 50 s of quiet, the mouse moves over the tray: the minute starts again.
  std::this_thread::sleep_until(lastInput + std::chrono::seconds(50));
  ASSERT_FALSE(CountDownShown());
  ASSERT_TRUE(Xdo({"mousemove", "20", "40", "mousemove", "25", "45"}));
  lastInput = Clock::now();
  EXPECT_FALSE(WaitUntil([&] { return CountDownShown(); }, Millis(55000)))
      << "the count-down came though the mouse had moved";
  ASSERT_TRUE(WaitUntil([&] { return CountDownShown(); }, Millis(10000)))
      << "no count-down a minute after the last input";
  const auto quiet = duration_cast<milliseconds>(Clock::now() - lastInput).count();
  std::printf("the count-down %lld ms after the last input\n", static_cast<long long>(quiet));
  EXPECT_GE(quiet, 59000);
  EXPECT_LE(quiet, 63000);
  (void)armed;
  ASSERT_NO_FATAL_FAILURE(AbortAndQuit(app));
  const std::vector<TracedCall> calls = TracedCalls(NocturoLog());
  int reads = 0;
  for (const TracedCall& c : calls) {
    if (c.fn == "GetLastInputInfo") ++reads;
    EXPECT_NE(c.fn, "ExitWindowsEx");
  }
  EXPECT_GE(reads, 100);
}

TEST_F(ConditionsTest, LoopbackTrafficIsNoDownload) {
  ASSERT_NO_FATAL_FAILURE(Trace("iphlpapi.GetIfTable2;user32.ExitWindowsEx"));
  // Traffic on the loopback, over 50 KB a second, the whole time.
  Child server({"python3", "-m", "http.server", "--bind", "127.0.0.1", "18765"},
               {.stdoutFile = "/dev/null", .stdinPipe = false, .quiet = true});
  Child load({"sh", "-c",
              "sleep 1; while :; do curl -s -o /dev/null http://127.0.0.1:18765/ -r 0-0; "
              "head -c 200000 /dev/zero | curl -s -o /dev/null --data-binary @- "
              "http://127.0.0.1:18765/ ; done"},
             {.stdoutFile = "/dev/null", .stdinPipe = false, .quiet = true});
  const auto loopbackBytes = [] {
    std::ifstream in("/sys/class/net/lo/statistics/rx_bytes");
    unsigned long long n = 0;
    in >> n;
    return n;
  };
  const unsigned long long before = loopbackBytes();
  Child& app = StartNocturoWithEnv(kRelayEnv, {"/sd", "/netquiet", "1"});
  ASSERT_TRUE(WaitInTray());
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo シャットダウン ダウンロードが終わって1分後");
  EXPECT_FALSE(WaitUntil([&] { return CountDownShown(); }, Millis(75000)))
      << "loopback traffic ended a download";
  load.Kill();
  server.Kill();
  // The loopback did carry more than the rate the whole time.
  const unsigned long long carried = loopbackBytes() - before;
  std::printf("loopback carried %llu bytes meanwhile\n", carried);
  EXPECT_GT(carried, 75ull * 50 * 1024);
  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "停止"); }, Millis(5000)));
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  int reads = 0;
  for (const TracedCall& c : TracedCalls(NocturoLog()))
    if (c.fn == "GetIfTable2") ++reads;
  // Once in five seconds.
  EXPECT_GE(reads, 12);
  EXPECT_LE(reads, 20);
}

// A program's end named by a script (/sd /afterexit NAME) or by the
// settings file (Shift-JIS, as Notepad saves it), while the program of that
// name runs: Wine's notepad, and a copy of it with a Japanese name (the
// process list's ANSI names would give its Shift-JIS bytes, which match no
// name given in UTF-8).
struct AfterExitCase {
  const char* label;
  const char* name;        // the exe's name
  const char* nameInFile;  // its bytes in the settings file; none: the switch
};
void PrintTo(const AfterExitCase& c, std::ostream* os) { *os << c.label; }

class AfterExitTest : public ConditionsTest, public ::testing::WithParamInterface<AfterExitCase> {};

TEST_P(AfterExitTest, WaitsForTheProgramFromTheTray) {
  const AfterExitCase& c = GetParam();
  const std::string name = c.name;
  std::string exe = "notepad";
  if (name != "notepad.exe") {
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr);
    exe = TestDir() + "/" + name;
    std::filesystem::copy_file(std::string(prefix) + "/drive_c/windows/system32/notepad.exe", exe,
                               std::filesystem::copy_options::overwrite_existing);
  }
  Child notepad(session().WineCommand(exe, {}),
                {.stdoutFile = "/dev/null", .stdinPipe = false, .quiet = true});
  ASSERT_TRUE(WaitUntil([&] { return NotepadTitle(drive_).has_value(); }, Millis(20000)))
      << "notepad did not come up";
  const std::filesystem::path ini = std::filesystem::path(exePath()).replace_extension(".ini");
  Child* started = nullptr;
  if (c.nameInFile) {
    {
      std::ofstream out(ini, std::ios::binary);
      out << "[condition]\r\nkind=afterexit\r\nprogram=" << c.nameInFile << "\r\n";
    }
    started = &StartNocturo();
    ASSERT_TRUE(WaitMainWindow());
    // The file's program, chosen in the window's list as it reads there.
    std::vector<ControlInfo> all = ListOf(drive_, kMain);
    const ControlInfo* list = ControlOfClass(all, "ComboBox", 1);
    ASSERT_NE(list, nullptr) << "no program list shown";
    EXPECT_EQ(list->text, name);
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  } else {
    started = &StartNocturo({"/sd", "/afterexit", name});
  }
  Child& app = *started;
  ASSERT_TRUE(WaitInTray()) << "not armed into the tray";
  EXPECT_EQ(HoverTrayTip(drive_), "Nocturo シャットダウン " + name + " の終了後");
  EXPECT_FALSE(CountDownShown());
  notepad.Kill();
  const auto ended = Clock::now();
  ASSERT_TRUE(WaitUntil([&] { return CountDownShown(); }, Millis(5000))) << "no count-down";
  const auto after = duration_cast<milliseconds>(Clock::now() - ended).count();
  std::printf("%s: the count-down %lld ms after the program ended\n", c.label,
              static_cast<long long>(after));
  EXPECT_LE(after, 2000);
  ASSERT_NO_FATAL_FAILURE(AbortAndQuit(app));
  std::filesystem::remove(ini);
}
INSTANTIATE_TEST_SUITE_P(
    Names, AfterExitTest,
    ::testing::Values(AfterExitCase{"Switch", "notepad.exe", nullptr},
                      AfterExitCase{"SwitchJapanese", "動画変換.exe", nullptr},
                      AfterExitCase{"FileJapanese", "動画変換.exe",
                                    "\x93\xae\x89\xe6\x95\xcf\x8a\xb7.exe"}),
    [](const auto& info) { return std::string(info.param.label); });

// /h /battery 10 under Wine, which has no battery: told, nothing armed.
TEST_F(ConditionsTest, TheBatterySwitchWithoutABatteryIsToldAndArmsNothing) {
  Child& app = StartNocturo({"/h", "/battery", "10"});
  std::vector<std::string> told;
  ASSERT_NO_FATAL_FAILURE(WaitTold(told, Millis(10000)));
  EXPECT_EQ(told[0], kNoBattery);
  ASSERT_NO_FATAL_FAILURE(PressOk());
  EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(5000)));
  EXPECT_FALSE(TrayShown(drive_));
  EXPECT_FALSE(CountDownShown());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// A bad value: the message of every bad switch, exit code 2, nothing armed.
TEST_F(ConditionsTest, ABadConditionValueIsRefusedAsAnyBadSwitch) {
  Child& app = StartNocturo({"/sd", "/idle", "0"});
  std::vector<std::string> told;
  ASSERT_NO_FATAL_FAILURE(WaitTold(told, Millis(10000)));
  EXPECT_NE(told[0].find("「/idle 0」"), std::string::npos) << told[0];
  ASSERT_NO_FATAL_FAILURE(PressOk());
  EXPECT_EQ(app.WaitExit(kExit), 2);
  EXPECT_FALSE(TrayShown(drive_));
}

TEST_F(ConditionsTest, WithoutABatteryTheReasonIsToldAndNothingArmed) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(ChooseKind(4));
  ASSERT_NO_FATAL_FAILURE(TypeValue("10"));
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  std::vector<std::string> told;
  ASSERT_NO_FATAL_FAILURE(WaitTold(told, Millis(5000)));
  EXPECT_EQ(told[0], kNoBattery);
  ASSERT_NO_FATAL_FAILURE(PressOk());
  EXPECT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
  EXPECT_FALSE(TrayShown(drive_));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

}  // namespace
}  // namespace nocturo::it
