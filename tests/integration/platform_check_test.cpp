// The program under the Windows versions Wine can pretend to be: it refuses
// Windows 95 and NT 4.0 with its message, runs on the 98 family with
// hibernation out of use, and on Windows 2000 and later with hibernation
// available (Wine reports it as allowed).
#include "wine_session.h"

namespace nocturo::it {
namespace {

constexpr const char* kRefusal = "このOSまたは環境では実行できません。";

class UnsupportedVersionTest : public NocturoTest,
                               public testing::WithParamInterface<const char*> {};

// Reads the box while it is open, presses its button by id, then checks the exit code and which
// windows came up in the meantime.
TEST_P(UnsupportedVersionTest, ShowsTheRefusalAndEndsWithoutMainWindow) {
  SetWindowsVersion(GetParam());
  // The watch starts before the program, so that a window showing only briefly during startup can
  // still be noticed.
  std::unique_ptr<Child> watch = StartWatch();
  Child& app = StartNocturo();

  ASSERT_EQ(Driver({"--class", kDialogClass, "wait", kTitle, std::to_string(kAppear.count())})
                .exitCode,
            0)
      << "no message box \"Nocturo\"";
  DriverResult box = Driver({"msgbox", kTitle});
  ASSERT_EQ(box.exitCode, 0);
  // Fields are separated by tabs, and the button line gives id 1 (IDOK) and its caption. Comparing
  // the whole list also fails on an additional button.
  std::vector<std::string> expected{std::string("text\t") + kRefusal, "button\t1\tOK"};
  EXPECT_EQ(box.lines, expected) << "the text and the one OK button of the box";
  EXPECT_TRUE(app.Running()) << "the program must wait for the box";

  // The 1 is the button id from the listing above, not a position.
  ASSERT_EQ(Driver({"press", kTitle, "1"}).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);

  // ADD_FAILURE does not end the loop, so one run reports each window of another class.
  for (const WindowInfo& w : StopWatch(*watch))
    if (w.cls != kDialogClass)
      ADD_FAILURE() << "a window other than the message box came up: " << w.cls << " \""
                    << w.title << "\"";
}

INSTANTIATE_TEST_SUITE_P(Versions, UnsupportedVersionTest, testing::Values("win95", "nt40"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // The value becomes the test name's suffix, as in ".../win95", so it
                           // must be unique and hold only letters, digits or underscores.
                           return std::string(info.param);
                         });

struct SupportedCase {
  const char* version;
  bool hibernation;  // "休止状態" enabled
  // GoogleTest finds this by argument-dependent lookup and prints the version instead of the raw
  // bytes of the struct.
  friend void PrintTo(const SupportedCase& c, std::ostream* os) { *os << c.version; }
};

class SupportedVersionTest : public NocturoTest,
                             public testing::WithParamInterface<SupportedCase> {};

// The hibernation button must be visible in either case; only its enabled state follows the row,
// so "winme" expects it shown but disabled.
TEST_P(SupportedVersionTest, RunsWithHibernationOnlyOnTheNtFamily) {
  SetWindowsVersion(GetParam().version);
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow()) << "no main window under " << GetParam().version;

  std::vector<ControlInfo> all = MainControls();
  ControlInfo hibernate = Control(all, "休止状態");
  EXPECT_TRUE(hibernate.visible);
  EXPECT_EQ(hibernate.enabled, GetParam().hibernation);

  // Nothing has been armed here, so a plain close must end the program with code 0.
  ASSERT_EQ(Driver({"--class", kMainClass, "close", kTitle}).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, SupportedVersionTest,
                         testing::Values(SupportedCase{"win98", false},
                                         SupportedCase{"winme", false},
                                         SupportedCase{"win2k", true},
                                         SupportedCase{"winxp", true},
                                         SupportedCase{"win10", true}),
                         [](const testing::TestParamInfo<SupportedCase>& info) {
                           return std::string(info.param.version);
                         });

}  // namespace
}  // namespace nocturo::it
