// The main window as a user meets it: native controls with the captions,
// marks, states and places of the layout, and the ways to close it.
#include <regex>

#include "wine_session.h"

namespace nocturo::it {
namespace {

using Types = std::vector<std::string>;
const Types kRadio{"radio", "autoradio"};
const Types kCheckBox{"check", "autocheck"};
const Types kPush{"push", "defpush"};

struct Expected {
  const char* text;
  Types types;
  Rect rect;  // client coordinates: the group box sits at 0,0, the panel at 0,200
  bool visible;
  bool enabled;
  int check;
};

// The first state under Wine's default Windows (an NT system that allows
// shutdown and hibernation but not suspend): the shutdown is chosen and
// forced, suspend is out of use, and the wake controls are off because the
// action is not suspend or hibernation.
const Expected kCaptioned[] = {
    {"予定時間", {"groupbox"}, {0, 0, 222, 200}, true, true, 0},
    {"ログオフ", kRadio, {30, 40, 100, 15}, true, true, 0},
    {"シャットダウン(電源を切る)", kRadio, {30, 55, 167, 15}, true, true, 1},
    {"電源を切る", kRadio, {90, 80, 100, 15}, false, true, 0},
    {"再起動", kRadio, {30, 70, 100, 15}, true, true, 0},
    {"サスペンド(スタンバイ)", kRadio, {30, 85, 143, 15}, true, false, 0},
    {"休止状態", kRadio, {30, 100, 143, 15}, true, true, 0},
    {"復帰させる", kCheckBox, {15, 120, 79, 17}, true, false, 0},
    {"強制的に終了", kCheckBox, {15, 140, 95, 17}, true, true, 1},
    {"今すぐ実行", kCheckBox, {15, 160, 81, 17}, true, true, 0},
    {"デフォルト設定", kPush, {126, 165, 85, 25}, true, true, 0},
    {"RB07", kRadio, {144, 72, 73, 17}, false, true, 0},
    // The conditions' row moved the buttons' panel 28 down.
    {"設定", kPush, {85, 233, 60, 25}, true, true, 0},
    {"終了", kPush, {160, 233, 60, 25}, true, true, 0},
};

struct ExpectedPicker {
  const char* name;
  const char* kind;  // "dropdown": date kind with a month calendar; "updown": time kind
  Rect rect;
  bool enabled;
  const char* shown;  // what its format displays
};

const ExpectedPicker kPickers[] = {
    {"DTPDate", "dropdown", {10, 15, 105, 20}, true, R"(\d{4}/\d{2}/\d{2})"},
    {"DTPTime", "updown", {120, 15, 90, 20}, true, R"(\d{2}時 \d{2}分)"},
    {"DTPWakeDate", "dropdown", {108, 120, 100, 20}, false, R"(\d{4}/\d{2}/\d{2})"},
    {"DTPWakeTime", "updown", {108, 140, 100, 20}, false, R"(\d{2}時 \d{2}分)"},
};

class MainWindowTest : public NocturoTest {};

TEST_F(MainWindowTest, ShowsEveryControlOfTheLayoutAsANativeControl) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow()) << "no main window \"Nocturo\"";

  DriverResult geom = Driver({"--class", kMainClass, "geom", kTitle});
  ASSERT_EQ(geom.exitCode, 0);
  ASSERT_EQ(geom.lines.size(), 1u);
  std::vector<std::string> g = SplitFields(geom.lines[0]);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g[4] + "x" + g[5], "222x263") << "client area";

  std::vector<ControlInfo> all = MainControls();
  for (const Expected& e : kCaptioned) {
    SCOPED_TRACE(e.text);
    ControlInfo c = Control(all, e.text);
    EXPECT_EQ(c.cls, "Button");
    EXPECT_NE(std::find(e.types.begin(), e.types.end(), c.type), e.types.end())
        << "button type " << c.type;
    EXPECT_EQ(c.rect, e.rect);
    EXPECT_EQ(c.visible, e.visible);
    EXPECT_EQ(c.enabled, e.enabled);
    EXPECT_EQ(c.check, e.check);
  }

  for (const ExpectedPicker& e : kPickers) {
    SCOPED_TRACE(e.name);
    std::vector<ControlInfo> found;
    for (const ControlInfo& c : all)
      if (c.cls == "SysDateTimePick32" && c.rect == e.rect) found.push_back(c);
    ASSERT_EQ(found.size(), 1u) << "a picker at " << e.rect;
    EXPECT_EQ(found[0].type, e.kind);
    EXPECT_TRUE(found[0].visible);
    EXPECT_EQ(found[0].enabled, e.enabled);
    EXPECT_TRUE(std::regex_match(found[0].text, std::regex(e.shown))) << found[0].text;
  }
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const ControlInfo& c) { return c.cls == "SysDateTimePick32"; }),
            4);

  EXPECT_TRUE(app.Running());
}

// Every way of closing the idle program ends it with exit code 0.
struct CloseWay {
  const char* name;
  std::vector<std::string> driverArgs;
  friend void PrintTo(const CloseWay& way, std::ostream* os) { *os << way.name; }
};

class CloseTest : public NocturoTest, public testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, ClosesTheIdleProgramWithExitCodeZero) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  std::vector<std::string> args{"--class", kMainClass};
  args.insert(args.end(), GetParam().driverArgs.begin(), GetParam().driverArgs.end());
  ASSERT_EQ(Driver(args).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  EXPECT_TRUE(WaitMainWindowGone(Millis(1000)));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    testing::Values(CloseWay{"QuitButton", {"click", "Nocturo", "終了"}},
                    CloseWay{"Esc", {"key", "Nocturo", "esc"}},
                    CloseWay{"WmClose", {"close", "Nocturo"}}),
    [](const testing::TestParamInfo<CloseWay>& info) { return info.param.name; });

}  // namespace
}  // namespace nocturo::it
