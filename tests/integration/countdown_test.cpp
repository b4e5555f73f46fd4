// The count-down of a switch under Wine, with the real mouse and keys: ending
// the program while it counts carries nothing out, its number and sentence
// stand apart for any count, and it stays above other windows. The power
// calls come from the relay trace.
#include <algorithm>
#include <functional>
#include <iostream>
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

// Hibernation: Wine's SetSuspendState is a stub, so a carried-out action
// leaves the shared session as it was.
const std::vector<std::string> kHibernate{"/h"};

class CountDownCloseTest : public ActionTest {
 protected:
  // `traced`: the calls the relay trace shows (the actions' unless given).
  void StartWithCount(int count, const std::string& traced = kRelayInclude) {
    ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFileOf(exePath()),
                                       "[default]\r\ncount=" + std::to_string(count) + "\r\n"));
    ASSERT_NO_FATAL_FAILURE(Trace(traced));
    app_ = &StartNocturoWithEnv(kRelayEnv, kHibernate);
    ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode, 0)
        << "no count-down";
  }

  // The count moves on below `below` within its next ticks.
  bool CountsOnBelow(int below) {
    return WaitUntil(
        [&] {
          const int now = CountDownSeconds(drive_);
          return now >= 0 && now < below;
        },
        Millis(3000));
  }

  std::vector<TracedCall> Calls() { return TracedCalls(NocturoLog()); }

  Child* app_ = nullptr;
};

// A close of the count-down (the close box, Alt+F4, the system menu, a close
// request to it alone) is 中止: foreground_test.cpp, CountDownCloseIsAbort.

// Ending the program while the switch's count-down counts (EndWays()).
class EndDuringCountTest : public CountDownCloseTest, public ::testing::WithParamInterface<EndWay> {};

TEST_P(EndDuringCountTest, EndsTheProgramWithoutTheAction) {
  constexpr int kLong = 30;
  ASSERT_NO_FATAL_FAILURE(StartWithCount(kLong));
  ASSERT_TRUE(CountsOnBelow(kLong - 1)) << "the count does not start";
  GetParam().end(drive_);
  EXPECT_EQ(app_->WaitExit(kExit), 0) << "the program did not end";
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  for (const char* fn : {"OpenProcessToken", "AdjustTokenPrivileges", "SetSuspendState"})
    EXPECT_FALSE(CallsAny(Calls(), fn)) << fn << " after the program was ended:\n"
                                        << Listing(Calls());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndDuringCountTest,
    ::testing::ValuesIn(EndWays()),
    [](const auto& info) { return std::string(info.param.name); });

// A count-down that another program took the front from asks for the user's
// eye: at its next tick its taskbar button flashes (once, until it is in
// front again), while the count runs on.
TEST_F(CountDownCloseTest, ACountDownThatLostTheFrontFlashesItsTaskbarButton) {
  constexpr int kLong = 30;
  ASSERT_NO_FATAL_FAILURE(
      StartWithCount(kLong, std::string(kRelayInclude) + ";user32.FlashWindowEx"));
  ASSERT_TRUE(CountsOnBelow(kLong)) << "the count does not start";
  ASSERT_TRUE(WaitForeground(drive_, kCount)) << "the count-down did not come up in front";
  const auto flashes = [&] {
    const std::vector<TracedCall> calls = Calls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const TracedCall& c) { return c.fn == "FlashWindowEx"; });
  };
  const auto before = flashes();
  std::unique_ptr<Child> cover = session().StartDriver({"cover", "Cover"});
  ASSERT_TRUE(cover->WaitLine(Millis(10000)).has_value()) << "no cover window";
  std::optional<WindowState> count = StateOf(drive_, kCount);
  ASSERT_TRUE(count.has_value());
  ASSERT_FALSE(count->foreground) << "the other program did not take the foreground";
  EXPECT_TRUE(WaitUntil([&] { return flashes() > before; }, Millis(5000)))
      << "no flash after the count-down lost the front:\n"
      << Listing(Calls());
  cover->CloseInput();
  cover->WaitExit(kExit);
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app_->WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
}

// A switch's count-down runs before the window first appears. Starting the
// program again meanwhile, from another program in front, brings the
// count-down to the front, where the keys reach 中止; the window stays hidden
// until the count-down is over.
TEST_F(CountDownCloseTest, ASecondStartBringsTheSwitchsCountDownToTheFrontNotTheWindow) {
  constexpr int kLong = 30;
  ASSERT_NO_FATAL_FAILURE(StartWithCount(kLong));
  ASSERT_TRUE(CountsOnBelow(kLong)) << "the count does not start";
  std::unique_ptr<Child> cover = session().StartDriver({"cover", "Cover"});
  ASSERT_TRUE(cover->WaitLine(Millis(10000)).has_value()) << "no cover window";
  std::optional<WindowState> count = StateOf(drive_, kCount);
  ASSERT_TRUE(count.has_value());
  ASSERT_FALSE(count->foreground) << "the other program did not take the foreground";

  Child& second = StartNocturo();
  // 3: another copy runs, and its window was brought back.
  EXPECT_EQ(second.WaitExit(Millis(5000)), 3) << "the second copy did not end";
  EXPECT_TRUE(WaitKeyboardIn(drive_, kCount))
      << "the count-down is not in front";
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_FALSE(main->visible) << "the window came up under the switch's count-down";
  cover->CloseInput();
  cover->WaitExit(kExit);

  // Enter presses 中止, which holds the focus: the window comes up after it.
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "3000"})).exitCode, 0) << "Enter did not abort";
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app_->WaitExit(kExit), 0);
  ASSERT_TRUE(TracedWithOurList(NocturoLog())) << "the relay trace was off";
  for (const char* fn : {"OpenProcessToken", "SetSuspendState"})
    EXPECT_FALSE(CallsAny(Calls(), fn)) << fn << " after an abort:\n" << Listing(Calls());
}

// The count-down stays in sight: a topmost window that another program opens
// over it, taking the focus, is below the count-down again within two ticks,
// and that program keeps the focus.
TEST_F(CountDownCloseTest, ATopmostWindowOfAnotherProgramDoesNotHideItForGood) {
  constexpr int kLong = 60;
  ASSERT_NO_FATAL_FAILURE(StartWithCount(kLong));
  ASSERT_TRUE(CountsOnBelow(kLong)) << "the count does not start";
  // Whether the first window is above the second.
  const auto isAbove = [&](const std::vector<std::string>& first, const std::string& title,
                           const std::string& second) {
    DriverResult r = Driver(On(first, {"above", title, second}));
    return r.exitCode == 0 && r.lines == std::vector<std::string>{"1"};
  };
  std::unique_ptr<Child> cover = session().StartDriver({"cover", "Cover"});
  ASSERT_TRUE(cover->WaitLine(Millis(10000)).has_value()) << "no cover window";
  // Until the count-down's next tick, the newest topmost window is on top.
  std::cout << "right after it came up, the cover is "
            << (isAbove({}, "Cover", "Nocturo") ? "above" : "below") << " the count-down\n";
  EXPECT_TRUE(WaitUntil([&] { return isAbove(kCount, "Nocturo", "Cover"); }, Millis(2500)))
      << "the count-down stays under the other program's window";
  std::optional<WindowState> coverState = StateOf(drive_, {}, "Cover");
  ASSERT_TRUE(coverState.has_value());
  EXPECT_TRUE(coverState->foreground) << "the count-down took the focus from the other program";
  cover->CloseInput();
  cover->WaitExit(kExit);

  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app_->WaitExit(kExit), 0);
}

// The number and the sentence on one line: the sentence begins after the
// number ends and ends inside the dialog, whatever the count's length; the
// dialog stays above other windows.
class CountDownTextTest : public CountDownCloseTest, public ::testing::WithParamInterface<int> {};

TEST_P(CountDownTextTest, TheSentenceFollowsTheNumberWhole) {
  ASSERT_NO_FATAL_FAILURE(StartWithCount(GetParam()));
  std::vector<ControlInfo> all = ListOf(drive_, kCount);
  // The count may have moved on by a second: the label of digits.
  const std::string count = std::to_string(GetParam());
  const ControlInfo* number = Find(all, count);
  if (!number) number = Find(all, std::to_string(GetParam() - 1));
  const ControlInfo* sentence = Find(all, "秒後に休止します。");
  ASSERT_NE(number, nullptr) << "no number " << count;
  ASSERT_NE(sentence, nullptr);
  EXPECT_LE(number->rect.left + number->rect.width, sentence->rect.left)
      << "number " << number->rect << ", sentence " << sentence->rect;
  EXPECT_EQ(number->rect.top, sentence->rect.top) << "one line";
  DriverResult geom = Driver(On(kCount, {"geom", "Nocturo"}));
  ASSERT_EQ(geom.exitCode, 0);
  std::vector<std::string> g = SplitFields(geom.lines.at(0));
  ASSERT_EQ(g.size(), 6u);
  EXPECT_LE(sentence->rect.left + sentence->rect.width, std::stoi(g[4]))
      << "the sentence runs past the dialog's edge";
  DriverResult topmost = Driver(On(kCount, {"topmost", "Nocturo"}));
  ASSERT_EQ(topmost.exitCode, 0);
  EXPECT_EQ(topmost.lines, std::vector<std::string>{"1"}) << "the count-down is not topmost";

  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app_->WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountDownTextTest, ::testing::Values(15, 120, 2147483647),
                         [](const auto& info) { return std::to_string(info.param); });

// ---- the first showing of a start minimized ----------------------------------

// Started as a shortcut set to "minimized" starts it, with "/sd": when the
// window is restored as its taskbar button does (WM_SYSCOMMAND SC_RESTORE)
// before it was ever shown, the switch's count-down runs first, with the
// window not yet on the screen, and the window comes up after 中止.
class FirstRestoreTest : public ActionTest {};

TEST_F(FirstRestoreTest, ARestoreAsTheTaskbarDoesRunsTheSwitchsCountDownBeforeTheWindow) {
  ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFileOf(exePath()), "[default]\r\ncount=600\r\n"));
  const std::string exe = startup::WindowsPath(exePath());
  std::unique_ptr<Child> spawn =
      session().StartDriver({"spawnshow", "7", exe, "\"" + exe + "\" /sd"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive_, kMain);
        return s && s->iconic;
      },
      kAppear))
      << "no minimized main window";
  EXPECT_EQ(Driver(On(kCount, {"wait", "Nocturo", "0"})).exitCode, kNotThere)
      << "the count-down ran before the window was restored";

  ASSERT_EQ(Driver(On(kMain, {"restore", "Nocturo"})).exitCode, 0);
  ASSERT_EQ(Driver(On(kCount, {"wait", "Nocturo", "5000"})).exitCode, 0)
      << "no count-down at the first restore";
  std::optional<WindowState> main = StateOf(drive_, kMain);
  ASSERT_TRUE(main.has_value());
  EXPECT_FALSE(main->visible && !main->iconic) << "the window is drawn before the count-down";

  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive_, kMain);
        return s && s->visible && !s->iconic;
      },
      Millis(5000)))
      << "the window does not come up after 中止";
  EXPECT_EQ(Driver(On(kCount, {"gone", "Nocturo", "0"})).exitCode, 0) << "a count-down again";
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(spawn->WaitExit(kExit), 0) << "the program's exit code";
}

}  // namespace
}  // namespace nocturo::it
