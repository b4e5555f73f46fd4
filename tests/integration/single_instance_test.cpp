// Only one copy runs: a second start ends at once, silently, and leaves the
// running copy as it was; once that copy has ended, a start runs again.
#include <iostream>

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
  EXPECT_EQ(code, 0);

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

}  // namespace
}  // namespace nocturo::it
