// What the user sees is what runs, tried with a real mouse and keyboard
// (xdotool): the count-down that comes up over an open close question, Enter
// after arming, restoring and aborting, and the smallest size the main window
// can be dragged to.
#include <array>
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

const std::vector<std::string> kBox{"--class", "#32770"};
constexpr const char* kQuestionTitle = "警告";

std::optional<WindowState> BoxState(const Drive& drive) {
  DriverResult r = drive(On(kBox, {"state", kQuestionTitle}));
  if (r.exitCode != 0 || r.lines.empty()) return std::nullopt;
  std::vector<std::string> f = SplitFields(r.lines[0]);
  if (f.size() != 4) return std::nullopt;
  return WindowState{f[0] == "1", f[1] == "1", f[2] == "1"};
}

void ExpectNoAction(const std::string& log) {
  ASSERT_TRUE(TracedWithOurList(log)) << "the relay trace was off";
  std::vector<TracedCall> calls = TracedCalls(log);
  for (const char* fn :
       {"OpenProcessToken", "ExitWindowsEx", "SetSuspendState", "SetSystemPowerState"})
    EXPECT_FALSE(CallsAny(calls, fn)) << fn << " was called:\n" << Listing(calls);
}

// ---- the count-down over the close question --------------------------------------

struct QuestionRow {
  const char* name;
  const char* answer;  // the question's button pressed after 中止
  bool quits;
};
void PrintTo(const QuestionRow& r, std::ostream* os) { *os << r.name; }

class CountDownOverQuestion : public ActionTest,
                              public ::testing::WithParamInterface<QuestionRow> {
 protected:
  // Settings that put the target on a full minute at least 15 s away: time
  // enough to ask to quit before it passes. Hibernation, whose system call
  // Wine only pretends to make, should anything go wrong.
  void TargetOnTheNextMinute() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const char* after = 60 - local.tm_sec >= 15 ? "0:01:00" : "0:02:00";
    std::ofstream ini(fs::path(exePath()).replace_extension(".ini"), std::ios::binary);
    ini << "[default]\r\ncommand=hibernation\r\ntime=" << after << "\r\nmode=after\r\n";
  }
};

// A real click on the question's button where the count-down (centred over
// the same window, and on top) does not cover it: the click reaches the
// question, not one of the count-down's buttons.
void ClickOutsideTheCountDown(const Drive& drive, const std::string& caption) {
  const auto rectOf = [&](const std::vector<std::string>& window, const std::string& title) {
    DriverResult r = drive(On(window, {"geom", title}));
    std::vector<std::string> f =
        r.lines.empty() ? std::vector<std::string>{} : SplitFields(r.lines[0]);
    return f.size() >= 4 ? std::optional<std::array<int, 4>>(
                               {std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3])})
                         : std::nullopt;
  };
  const auto count = rectOf(kCount, "Nocturo");
  ASSERT_TRUE(count.has_value()) << "where is the count-down";
  const std::vector<ControlInfo> all = ListOf(drive, kBox, kQuestionTitle);
  const ControlInfo* button = Find(all, caption);
  ASSERT_NE(button, nullptr) << "no button " << caption;
  std::optional<std::pair<int, int>> centre = ScreenCentre(drive, kBox, kQuestionTitle, *button);
  ASSERT_TRUE(centre.has_value());
  const int left = centre->first - button->rect.width / 2, right = left + button->rect.width;
  const auto covered = [&](int x) {
    return x >= (*count)[0] && x < (*count)[0] + (*count)[2] && centre->second >= (*count)[1] &&
           centre->second < (*count)[1] + (*count)[3];
  };
  int x = centre->first;
  for (int candidate : {right - 4, left + 4})
    if (covered(x) && !covered(candidate)) x = candidate;
  ASSERT_FALSE(covered(x)) << "the count-down covers the whole of " << caption;
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(x), std::to_string(centre->second), "click", "1"}));
}

TEST_P(CountDownOverQuestion, OnlyTheCountDownTakesInputAndItsOutcomeDecides) {
  ASSERT_NO_FATAL_FAILURE(TraceActions());
  TargetOnTheNextMinute();
  Child& app = StartNocturoWithEnv(kRelayEnv);
  ASSERT_TRUE(WaitMainWindow());
  const std::vector<ControlInfo> atStart = ListOf(drive_, kMain);
  const ControlInfo* hibernate = Find(atStart, "休止状態");
  ASSERT_NE(hibernate, nullptr);
  ASSERT_EQ(hibernate->check, 1) << "the settings file was read";

  // Armed, then the window brought back from the tray.
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return TrayShown(drive_); }, Millis(5000))) << "not in the tray";
  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive_, kMain);
        return s && s->visible && !s->iconic;
      },
      Millis(3000)));

  // "終了" while the schedule waits: the question, left open.
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "終了"));
  ASSERT_EQ(Driver(On(kBox, {"wait", kQuestionTitle, "5000"})).exitCode, 0) << "no question";

  // The target passes: the count-down comes up, and only it takes input.
  ASSERT_EQ(session().Driver(On(kCount, {"wait", "Nocturo", "80000"}), Millis(90000)).exitCode, 0)
      << "no count-down once the target passed";
  std::optional<WindowState> question = BoxState(drive_);
  ASSERT_TRUE(question.has_value());
  EXPECT_FALSE(question->enabled) << "the question takes input under the count-down";
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_FALSE(main->enabled);
  std::optional<WindowState> count = StateOf(drive_, kCount);
  ASSERT_TRUE(count.has_value());
  EXPECT_TRUE(count->enabled && count->visible);

  // A click on the question's キャンセル does nothing: a tick later both
  // windows are still up.
  const int before = CountDownSecondsShown(drive_);
  ASSERT_NO_FATAL_FAILURE(ClickOutsideTheCountDown(drive_, "キャンセル"));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const int now = CountDownSeconds(drive_);
        return now >= 0 && now < before;
      },
      Millis(3000)))
      << "the count-down stopped counting";
  question = BoxState(drive_);
  ASSERT_TRUE(question.has_value()) << "the question went away under the count-down";
  EXPECT_FALSE(question->enabled);

  // 中止: the schedule is disarmed and the question is usable again.
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kCount, "中止"));
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> q = BoxState(drive_);
        return q && q->enabled;
      },
      Millis(3000)))
      << "the question stays disabled after 中止";

  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kBox, GetParam().answer, kQuestionTitle));
  EXPECT_EQ(Driver(On(kBox, {"gone", kQuestionTitle, "3000"})).exitCode, 0);
  if (GetParam().quits) {
    EXPECT_EQ(app.WaitExit(kExit), 0) << "OK ends the program";
  } else {
    std::vector<ControlInfo> all;
    EXPECT_TRUE(WaitDisarmed(drive_, all))
        << "BtnOK does not read 設定: the schedule is still armed";
    main = StateOf(drive_, kMain);
    ASSERT_TRUE(main.has_value());
    EXPECT_TRUE(main->enabled && main->visible);
    EXPECT_TRUE(app.Running());
    // Nothing is armed any more: the program ends without a question.
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
  ExpectNoAction(NocturoLog());
}

INSTANTIATE_TEST_SUITE_P(Answers, CountDownOverQuestion,
                         ::testing::Values(QuestionRow{"CancelKeepsTheProgram", "キャンセル", false},
                                           QuestionRow{"OkQuitsWithoutActing", "OK", true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
  ASSERT_EQ(g[5], 235);
  // The lower right corner of the frame, dragged to the top left of the screen.
  const std::string x = std::to_string(g[0] + g[2] - 2), y = std::to_string(g[1] + g[3] - 2);
  ASSERT_TRUE(Xdo({"mousemove", x, y, "mousedown", "1", "mousemove", "200", "200", "mousemove",
                   "40", "40", "mousemove", "0", "0", "mouseup", "1"}));
  ASSERT_TRUE(WaitUntil(
      [&] {
        g = geometry();
        return g.size() == 6 && g[4] < 222 && g[5] < 235;
      },
      Millis(3000)))
      << "the drag did not resize the window";

  EXPECT_GE(g[4], 100) << "client width";
  EXPECT_GE(g[5], 175) << "client height";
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
