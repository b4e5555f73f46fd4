// The command-line switches under Wine: the action they select, the
// count-down they run before the window appears (always aborted here: one
// that ran out would end the shared session), forcing switched off, and
// everything else on the line ignored.
#include <filesystem>
#include <regex>

#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;
using namespace startup;

// Long enough that a test which fails before its "中止" is ended by its
// tear-down long before the count-down could run out.
constexpr const char* kSafeCount = "[default]\r\ncount=600\r\n";

struct SwitchCase {
  const char* name;
  // Arguments as Wine passes them (it quotes nothing here), or, when `raw`
  // is set, the command line after the program's name exactly as given.
  std::vector<std::string> args;
  const char* raw;
  const char* sentence;  // of the count-down, nullptr: none comes
  const char* action;    // the checked action when the window is shown
  bool force;            // 強制的に終了 checked
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public NocturoTest, public testing::WithParamInterface<SwitchCase> {
 protected:
  void SetUp() override {
    NocturoTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFileOf(exePath()), kSafeCount));
  }

  bool WaitFor(const std::vector<std::string>& window) {
    return Driver(On(window, {"wait", kTitle, std::to_string(kAppear.count())})).exitCode == 0;
  }

  std::vector<ControlInfo> ControlsOf(const std::vector<std::string>& window) {
    DriverResult r = Driver(On(window, {"list", kTitle}));
    EXPECT_EQ(r.exitCode, 0) << "nocdriver list";
    return ParseControls(r.lines);
  }

  // The program started with the case's command line; the object that ends
  // with it (nocturo.exe itself, or the driver that started it).
  Child& Start(const SwitchCase& c) {
    if (!c.raw) return StartNocturo(c.args);
    const std::string exe = WindowsPath(exePath());
    spawned_ = session().StartDriver({"spawn", exe, "\"" + exe + "\" " + c.raw});
    return *spawned_;
  }

  std::unique_ptr<Child> spawned_;
};

TEST_P(SwitchTest, SelectsTheActionAndCountsDownBeforeTheWindowAppears) {
  const SwitchCase& c = GetParam();
  Child& app = Start(c);

  if (c.sentence) {
    ASSERT_TRUE(WaitFor(kCount)) << "no count-down";
    std::vector<ControlInfo> dialog = ControlsOf(kCount);
    EXPECT_NE(Find(dialog, c.sentence), nullptr) << "the sentence " << c.sentence;
    int seconds = -1;
    for (const ControlInfo& ctl : dialog)
      if (std::regex_match(ctl.text, std::regex(R"(\d+)"))) seconds = std::stoi(ctl.text);
    EXPECT_TRUE(seconds == 600 || seconds == 599) << "the file's count, not " << seconds;
    // The main window is not on the screen yet: not made yet, or hidden.
    DriverResult main = Driver(On(kMain, {"state", kTitle}));
    if (main.exitCode == 0)
      EXPECT_TRUE(!main.lines.empty() && main.lines[0][0] == '0')
          << "the main window shows during the count-down";
    else
      EXPECT_EQ(main.exitCode, kNotThere) << "nocdriver state failed";
    ASSERT_EQ(Driver(On(kCount, {"click", kTitle, "中止"})).exitCode, 0);
  }

  // With no count-down the window comes straight up: had one been started,
  // the window would wait for its 600 seconds.
  ASSERT_TRUE(WaitFor(kMain)) << "no main window";
  std::vector<std::string> expected{c.action};
  if (c.force) expected.push_back("強制的に終了");
  EXPECT_EQ(Checked(ControlsOf(kMain)), expected);
  EXPECT_EQ(Driver(On(kCount, {"gone", kTitle, "0"})).exitCode, 0) << "a count-down is up";

  ASSERT_EQ(Driver(On(kMain, {"close", kTitle})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

constexpr const char* kShutDown = "シャットダウン(電源を切る)";

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    testing::Values(
        SwitchCase{"LogOff", {"/l"}, nullptr, "秒後にログオフします。", "ログオフ", true},
        SwitchCase{"LogOffCapital", {"/L"}, nullptr, "秒後にログオフします。", "ログオフ", true},
        SwitchCase{"Restart", {"/r"}, nullptr, "秒後に再起動します。", "再起動", true},
        SwitchCase{"RestartCapital", {"/R"}, nullptr, "秒後に再起動します。", "再起動", true},
        // Shutdown is the default action: its button was checked already,
        // yet the sentence names the action as for every other switch.
        SwitchCase{"ShutDown", {"/sd"}, nullptr, "秒後にシャットダウンします。", kShutDown, true},
        SwitchCase{"ShutDownMixedNotForced", {"/sD", "/UnC"}, nullptr,
                   "秒後にシャットダウンします。", kShutDown, false},
        SwitchCase{"ShutDownCapitalsNotForced", {"/SD", "/UNC"}, nullptr,
                   "秒後にシャットダウンします。", kShutDown, false},
        SwitchCase{"Suspend", {"/sus"}, nullptr, "秒後にサスペンドします。",
                   "サスペンド(スタンバイ)", true},
        SwitchCase{"SuspendCapitalsNotForced", {"/SUS", "/UNC"}, nullptr,
                   "秒後にサスペンドします。", "サスペンド(スタンバイ)", false},
        SwitchCase{"Hibernate", {"/h"}, nullptr, "秒後に休止します。", "休止状態", true},
        SwitchCase{"HibernateCapital", {"/H"}, nullptr, "秒後に休止します。", "休止状態", true},
        SwitchCase{"Quoted", {}, "\"/r\" \"/unc\"", "秒後に再起動します。", "再起動", false},
        SwitchCase{"QuotedPart", {}, "/s\"us\"", "秒後にサスペンドします。",
                   "サスペンド(スタンバイ)", true},
        SwitchCase{"QuotedMixedCase", {}, "\"/L\"", "秒後にログオフします。", "ログオフ", true},
        // Near misses, and the second argument alone.
        SwitchCase{"Hyphen", {"-l"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"NoSlash", {"sus"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"MoreAfter", {"/rx"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"Shorter", {"/s"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"FullWidth", {"／ｌ"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"BlankInsideQuotes", {}, "\"/l \"", nullptr, kShutDown, true},
        SwitchCase{"UncAlone", {"/unc"}, nullptr, nullptr, kShutDown, true},
        SwitchCase{"UncNearMiss", {"/r", "-unc"}, nullptr, "秒後に再起動します。", "再起動",
                   true},
        SwitchCase{"UncThird", {"/r", "x", "/unc"}, nullptr, "秒後に再起動します。", "再起動",
                   true},
        SwitchCase{"UncAfterAnything", {"x", "/unc"}, nullptr, nullptr, kShutDown,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// "/h" on the 9x family: the message instead of a count-down, and the
// window with the default action; hibernation stays out of use.
using Win9xSwitchTest = NocturoTest;

TEST_F(Win9xSwitchTest, HibernateSwitchSaysWhyAndCountsNothing) {
  SetWindowsVersion("win98");
  ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFileOf(exePath()), kSafeCount));
  std::unique_ptr<Child> watch = StartWatch();
  Child& app = StartNocturo({"/H"});

  ASSERT_EQ(Driver(On(kMessageBox, {"wait", kTitle, std::to_string(kAppear.count())})).exitCode,
            0)
      << "no message box";
  EXPECT_EQ(BoxLines(Driver(On(kMessageBox, {"msgbox", kTitle}))), (std::vector<std::string>{"text\tNT系でないと、休止状態にはできません",
                                                  "button\t1\tOK"}));
  ASSERT_EQ(Driver(On(kMessageBox, {"press", kTitle, "1"})).exitCode, 0);

  ASSERT_EQ(Driver(On(kMain, {"wait", kTitle, std::to_string(kAppear.count())})).exitCode, 0);
  std::vector<ControlInfo> all = ParseControls(Driver(On(kMain, {"list", kTitle})).lines);
  EXPECT_EQ(Checked(all), (std::vector<std::string>{kShutDown, "強制的に終了"}));
  const ControlInfo* hibernate = Find(all, "休止状態");
  ASSERT_NE(hibernate, nullptr);
  EXPECT_FALSE(hibernate->enabled);
  ASSERT_EQ(Driver(On(kMain, {"close", kTitle})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);

  // Nothing but the box and the main window: no count-down came up.
  int mainWindows = 0;
  for (const WindowInfo& w : StopWatch(*watch)) {
    if (w.cls == "#32770") continue;
    ++mainWindows;
  }
  EXPECT_EQ(mainWindows, 1) << "a window besides the box and the main window";
}

}  // namespace
}  // namespace nocturo::it
