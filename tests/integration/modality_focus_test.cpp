// What the user sees is what runs, tried with a real mouse and keyboard
// (xdotool): Enter after arming, restoring and aborting, and the smallest size
// the main window can be dragged to.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

// The target passing while the close question is open withdraws the question
// before the count-down comes: foreground_test.cpp, GuardTest.

// ---- Enter after arming, restoring and aborting ----------------------------------

class EnterTest : public ActionTest {
 protected:
  const ControlInfo* DatePicker(const std::vector<ControlInfo>& all) {
    for (const ControlInfo& c : all)
      if (c.cls == "SysDateTimePick32") return &c;
    return nullptr;
  }
  const ControlInfo* DatePicker(std::vector<ControlInfo>&& all) = delete;  // as Find

  // Whether the date picker has the keyboard focus now.
  bool PickerFocused() {
    const std::vector<ControlInfo> all = ListOf(drive_, kMain);
    const ControlInfo* p = DatePicker(all);
    return p && p->focused;
  }

  void PressEnter() { ASSERT_TRUE(Xdo({"key", "Return"})) << "xdotool key Return"; }

  // BtnOK reads `caption` (停止 while armed).
  bool Reads(const std::string& caption) {
    return WaitUntil([&] { return Has(drive_, kMain, caption); }, Millis(3000));
  }

  // Back from the notification area, by a double-click on the icon.
  void Restore() {
    ASSERT_TRUE(WaitUntil([&] { return TrayShown(drive_); }, Millis(5000))) << "not in the tray";
    ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic && s->enabled;
        },
        Millis(3000)))
        << "the window did not come back";
    // Keys typed before it is in front go to the notification area's window.
    ASSERT_TRUE(WaitKeyboardIn(drive_, kMain)) << "the window back is not in front: keys go to \""
                                               << XFocusTitle() << "\"";
  }
};

TEST_F(EnterTest, EnterArmsFromAPickerStopsAfterRestoringArmsAgainAfterAnAbort) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  std::vector<ControlInfo> all = ListOf(drive_, kMain);
  const ControlInfo* picker = DatePicker(all);
  ASSERT_NE(picker, nullptr);
  std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kMain, "Nocturo", *picker);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                   "1"}));
  ASSERT_TRUE(WaitUntil([&] { return PickerFocused(); }, Millis(3000)))
      << "a click does not put the focus on the date picker";

  // Enter in the picker arms.
  ASSERT_NO_FATAL_FAILURE(PressEnter());
  ASSERT_TRUE(Reads("停止")) << "Enter in the picker did not arm";

  // Back from the tray, Enter stops: the focus is not on デフォルト設定.
  ASSERT_NO_FATAL_FAILURE(Restore());
  const std::vector<ControlInfo> restored = ListOf(drive_, kMain);
  const ControlInfo* def = Find(restored, "デフォルト設定");
  ASSERT_NE(def, nullptr);
  EXPECT_FALSE(def->focused) << "the focus landed on デフォルト設定";
  ASSERT_NO_FATAL_FAILURE(PressEnter());
  ASSERT_TRUE(Reads("設定")) << "Enter after restoring did not stop the schedule";

  // A target in the past, armed with Enter from the picker: the count-down,
  // aborted.
  std::string shown;
  ASSERT_NO_FATAL_FAILURE(TargetAYearBack(drive_, shown));
  ASSERT_NO_FATAL_FAILURE(PressEnter());
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no count-down";
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "中止"));
  ASSERT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0);
  ASSERT_TRUE(Reads("設定"));
  // The target brought the window out of the tray; it stays restored.
  std::optional<WindowState> s = StateOf(drive_, kMain);
  ASSERT_TRUE(s.has_value());
  EXPECT_TRUE(s->visible && !s->iconic);

  // The focus is back in the picker, and Enter arms again.
  EXPECT_TRUE(WaitUntil([&] { return PickerFocused(); }, Millis(3000)))
      << "the focus did not come back to the date picker";
  ASSERT_NO_FATAL_FAILURE(PressEnter());
  EXPECT_EQ(Driver(On(kCount, {"wait", "Nocturo", "5000"})).exitCode, 0)
      << "Enter after the abort did not arm";
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "中止"));
  ASSERT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// ---- pairs at the end of the range ---------------------------------------------

class PickerRangeTest : public ActionTest {};

// Each date picker moved by the user to 9999-12-31, its last day, as a user
// does it: the day field one up from the 30th. Its pair stays equal to it.
TEST_F(PickerRangeTest, AnEditToTheLastDayLeavesBothPickersOfThePairEqual) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  // Hibernation, so that the wake pickers take input.
  ASSERT_NO_FATAL_FAILURE(SetMark(drive_, "休止状態", true));
  const struct {
    const char* date;
    const char* time;
  } pairs[] = {{"SysDateTimePick32[0]", "SysDateTimePick32[1]"},
               {"SysDateTimePick32[2]", "SysDateTimePick32[3]"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.date);
    ASSERT_EQ(Driver(On(kMain, {"editdt", "Nocturo", pair.date, "9999-12-30 10:30:00.000"}))
                  .exitCode,
              0);
    for (const char* key : {"right", "right", "right", "up"})
      ASSERT_EQ(Driver(On(kMain, {"key", "Nocturo", key, pair.date})).exitCode, 0);
    std::string date, time;
    EXPECT_TRUE(WaitUntil(
        [&] {
          DriverResult d = Driver(On(kMain, {"getdt", "Nocturo", pair.date}));
          DriverResult t = Driver(On(kMain, {"getdt", "Nocturo", pair.time}));
          date = d.lines.empty() ? "" : d.lines[0];
          time = t.lines.empty() ? "" : t.lines[0];
          return date.rfind("9999-12-31", 0) == 0 && date == time;
        },
        Millis(3000)))
        << "date picker " << date << ", time picker " << time;
  }
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// ---- the smallest size ---------------------------------------------------------

class WindowSizeTest : public ActionTest {};

TEST_F(WindowSizeTest, DraggingTheCornerFarUpAndLeftStopsAtTheAlignedControlsMinimum) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  auto geometry = [&] {
    DriverResult r = Driver(On(kMain, {"geom", "Nocturo"}));
    std::vector<int> g;
    if (r.exitCode == 0 && !r.lines.empty())
      for (const std::string& f : SplitFields(r.lines[0])) g.push_back(std::stoi(f));
    return g;
  };
  std::vector<int> g = geometry();
  ASSERT_EQ(g.size(), 6u);
  ASSERT_EQ(g[4], 222);
  ASSERT_EQ(g[5], 263);  // with the conditions' row
  // The lower right corner of the frame, dragged to the top left of the screen.
  const std::string x = std::to_string(g[0] + g[2] - 2), y = std::to_string(g[1] + g[3] - 2);
  ASSERT_TRUE(Xdo({"mousemove", x, y, "mousedown", "1", "mousemove", "200", "200", "mousemove",
                   "40", "40", "mousemove", "0", "0", "mouseup", "1"}));
  ASSERT_TRUE(WaitUntil(
      [&] {
        g = geometry();
        return g.size() == 6 && g[4] < 222 && g[5] < 263;
      },
      Millis(3000)))
      << "the drag did not resize the window";

  EXPECT_GE(g[4], 100) << "client width";
  // The group box's minimum, the conditions' row and the buttons.
  EXPECT_GE(g[5], 203) << "client height";
  std::vector<ControlInfo> all = ListOf(drive_, kMain);
  const ControlInfo* group = Find(all, "予定時間");
  ASSERT_NE(group, nullptr);
  EXPECT_GE(group->rect.height, 140);
  EXPECT_LE(group->rect.top + group->rect.height, g[5]) << "the group box fits";
  for (const char* caption : {"設定", "終了"}) {
    const ControlInfo* b = Find(all, caption);
    ASSERT_NE(b, nullptr) << caption;
    EXPECT_TRUE(b->visible) << caption;
    EXPECT_GT(b->rect.left + b->rect.width, 0) << caption << " lies off the left edge";
    EXPECT_LE(b->rect.top + b->rect.height, g[5]) << caption << " lies below the window";
    EXPECT_GE(b->rect.top, group->rect.top + group->rect.height) << caption;
  }
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

}  // namespace
}  // namespace nocturo::it
