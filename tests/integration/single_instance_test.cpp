// Only one copy runs: a second start ends at once, silently, and leaves the
// running copy as it was; once that copy has ended, a start runs again; of
// copies started at the same instant exactly one runs.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "wine_session.h"

namespace nocturo::it {
namespace {

// The second copy must end within a second; the bound leaves room for Wine's
// own process start on a busy machine.
constexpr Millis kSecondCopyBound{2000};

class SingleInstanceTest : public NocturoTest {};

TEST_F(SingleInstanceTest, SecondStartEndsAtOnceAndLeavesTheFirstCopyAlone) {
  Child& first = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  DriverResult before = Driver({"--class", kMainClass, "list", kTitle});
  ASSERT_EQ(before.exitCode, 0);

  std::unique_ptr<Child> watch = StartWatch();
  Child& second = StartNocturo();
  std::optional<int> code = second.WaitExit(kSecondCopyBound);
  ASSERT_FALSE(second.Running()) << "the second copy still runs after " << kSecondCopyBound.count()
                                 << " ms";
  auto took = std::chrono::duration_cast<Millis>(*second.ended() - second.started());
  std::cout << "second copy ended after " << took.count() << " ms\n";
  // Another copy runs (and its window was brought back): a script reads 3.
  EXPECT_EQ(code, 3);

  std::vector<WindowInfo> shown = StopWatch(*watch);
  for (const WindowInfo& w : shown)
    ADD_FAILURE() << "a window came up during the second start: " << w.cls << " \"" << w.title
                  << "\"";

  EXPECT_TRUE(first.Running());
  DriverResult after = Driver({"--class", kMainClass, "list", kTitle});
  EXPECT_EQ(after.lines, before.lines) << "the first copy's window changed";

  ASSERT_EQ(Driver({"--class", kMainClass, "close", kTitle}).exitCode, 0);
  EXPECT_EQ(first.WaitExit(kExit), 0);

  Child& third = StartNocturo();
  ASSERT_TRUE(WaitMainWindow()) << "no window after the first copy had ended";
  EXPECT_TRUE(third.Running());
  ASSERT_EQ(Driver({"--class", kMainClass, "close", kTitle}).exitCode, 0);
  EXPECT_EQ(third.WaitExit(kExit), 0);
}

// The guard looks for the mutex and creates it in two calls, so copies
// started together can all find nothing; of their creations only the first
// makes the mutex, and every later one must still end like a second copy.
// The driver holds every copy at the guard's first call and lets them all
// go at once (see its race command); ten rounds of twenty.
constexpr int kCopies = 20;
constexpr int kRounds = 10;
// Twenty Wine processes starting at once on a small, busy machine.
constexpr Millis kRoundBound{60000};

// The exe as Wine's Z: drive names it, for a program started from Windows.
std::string WindowsPath(const std::string& unixPath) {
  std::string p = "Z:" + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

TEST_F(SingleInstanceTest, OfTwentyCopiesStartedTogetherExactlyOneRuns) {
  const std::string exe = WindowsPath(exePath());
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::unique_ptr<Child> watch = StartWatch();
    DriverResult r = session().Driver({"--class", kMainClass, "race", kTitle,
                                       std::to_string(kCopies),
                                       std::to_string(kRoundBound.count()), exe},
                                      kRoundBound + Millis(30000));
    std::vector<WindowInfo> shown = StopWatch(*watch);
    ASSERT_EQ(r.exitCode, 0) << "nocdriver race";

    std::string held, released, windowPid;
    std::vector<std::string> codes;
    for (const std::string& line : r.lines) {
      std::vector<std::string> f = SplitFields(line);
      if (f.size() == 2 && f[0] == "held") held = f[1];
      else if (f.size() == 2 && f[0] == "released") released = f[1];
      else if (f.size() == 3 && f[0] == "window") windowPid = f[2];
      else if (f.size() == 2) codes.push_back(f[1]);
    }
    std::cout << "round " << round << ": " << held << " copies let into the guard within "
              << released << " ms\n";
    ASSERT_EQ(held, std::to_string(kCopies)) << "copies held at the guard's first call";
    ASSERT_EQ(codes.size(), static_cast<size_t>(kCopies)) << "copies reported by the driver";
    // The copy that ran ends with 0; every other one with 3 (another copy runs).
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "0"), 1) << "copies that ran";
    for (size_t i = 0; i < codes.size(); ++i)
      EXPECT_TRUE(codes[i] == "0" || codes[i] == "3")
          << "exit code of copy " << i + 1 << ": " << codes[i];

    std::vector<std::string> mainWindows;
    for (const WindowInfo& w : shown)
      if (w.title == kTitle && w.cls != kDialogClass) mainWindows.push_back(std::to_string(w.pid));
    ASSERT_EQ(mainWindows.size(), 1u) << "main windows shown in the round";
    EXPECT_EQ(mainWindows[0], windowPid) << "the window belongs to the copy that stayed";
    for (const WindowInfo& w : shown)
      if (w.title == kTitle && w.cls == kDialogClass)
        ADD_FAILURE() << "a box came up: " << w.cls << " \"" << w.title << "\"";
  }
}

}  // namespace
}  // namespace nocturo::it
