// The program's own notice in place of a balloon, under Wine. Wine's shell
// answers SHQueryUserNotificationState with "accepts notifications" always
// (the driver's `quns` shows it); NOCTURO_TEST_NOTIFICATION_STATE=2 stands
// for a shell that says busy (a full-screen program). Armed some minutes
// ahead, the clock is set just past T-5 and then T-1 (libfaketime, in a
// session of its own), and the notice comes each time.
// Each time: on top, not the foreground window (Notepad keeps it), no
// balloon asked for; a screenshot at 96 and at 144 DPI.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::vector<std::string> kNotice{"--class", "NocturoNotice"};
const std::vector<std::string> kNotepad{"--class", "Notepad"};

struct DpiCase {
  const char* name;
  int dpi;
};

class OwnNoticeTest : public ActionTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(OwnNoticeTest, ComesAtEachLeadTimeOnTopWithoutTakingTheForeground) {
  const DpiCase& c = GetParam();
  // The target: a whole minute seven to eight minutes ahead, as a time of
  // day; the fake clock is then set just past each lead time.
  const auto now = std::chrono::system_clock::now();
  const std::time_t nowSecs = std::chrono::system_clock::to_time_t(now);
  const std::time_t target = (nowSecs + 8 * 60) / 60 * 60;
  std::tm local{};
  localtime_r(&target, &local);
  {
    std::tm today{};
    localtime_r(&nowSecs, &today);
    if (today.tm_mday != local.tm_mday) GTEST_SKIP() << "the target would be tomorrow";
  }
  {
    char time[16];
    std::strftime(time, sizeof time, "%H:%M:00", &local);
    std::ofstream out(fs::path(exePath()).replace_extension(".ini"), std::ios::binary);
    out << "[default]\r\ncommand=shutdown\r\nCount=15\r\nTime=" << time << "\r\nmode=just\r\n";
  }
  // The fake clock's offset that makes it `secondsBefore` the target now.
  auto offsetTo = [&](int secondsBefore) {
    const std::time_t real = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return "+" + std::to_string(static_cast<long long>(target - secondsBefore - real)) + "\n";
  };
  char logPixels[16];
  std::snprintf(logPixels, sizeof logPixels, "%08x", c.dpi);
  OwnSession own(
      TestDir(), "default",
      std::string("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:") +
          logPixels +
          "\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n\"RelayInclude\"=\""
          "shell32.Shell_NotifyIconW;shell32.SHQueryUserNotificationState;user32.ShowWindow\""
          "\r\n\r\n");
  ASSERT_EQ(own.problem(), "");
  FakeClock clock;
  ASSERT_NO_FATAL_FAILURE(StartFakeClock(own, TestDir(), clock));
  const std::vector<std::string>& fakeClock = clock.env;
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };

  // What Wine's shell answers.
  const DriverResult quns = drive({"quns"});
  ASSERT_EQ(quns.exitCode, 0);
  ASSERT_FALSE(quns.lines.empty());
  std::printf("[ note ] Wine's SHQueryUserNotificationState: %s (hresult, state)\n",
              quns.lines[0].c_str());

  const std::string log = TestDir() + "/nocturo-notice.log";
  std::vector<std::string> env = fakeClock;
  env.push_back("WINEDEBUG=+relay");
  env.push_back("NOCTURO_TEST_NOTIFICATION_STATE=2");  // QUNS_BUSY
  std::unique_ptr<Child> app = own.StartNocturo(exePath(), log, env);
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode, 0)
      << ReadText(log).substr(0, 4000);
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return TrayShown(drive); }, Millis(5000)))
      << "arming did not put the program into the tray";

  // Another program in front, where the user works.
  std::unique_ptr<Child> notepad =
      std::make_unique<Child>(own.Command("notepad", {}, fakeClock), Child::Options{});
  // Its title follows the locale: taken from the list of windows.
  std::string notepadTitle;
  ASSERT_TRUE(WaitUntil(
      [&] {
        notepadTitle = NotepadTitle(drive).value_or("");
        return !notepadTitle.empty();
      },
      Millis(15000)))
      << "no Notepad";
  std::optional<WindowState> before = StateOf(drive, kNotepad, notepadTitle);
  ASSERT_TRUE(before.has_value());
  std::printf("[ note ] Notepad (\"%s\") in front before the notice: %d\n", notepadTitle.c_str(),
              before->foreground);

  const std::string shots = std::string(NOCTURO_SOURCE_DIR) + "/build/screenshots";
  fs::create_directories(shots);
  auto expectNotice = [&](int minutes, const std::string& shot) {
    SCOPED_TRACE(std::to_string(minutes) + " minutes before");
    std::vector<ControlInfo> label;
    ASSERT_TRUE(WaitUntil(
        [&] {
          label = ListOf(drive, kNotice, "Nocturo");
          return !label.empty() &&
                 label[0].text.rfind(std::to_string(minutes) + "分後にシャットダウンします（", 0) ==
                     0;
        },
        Millis(20000)))
        << "no notice; the windows:\n"
        << [&] {
             std::string all;
             for (const std::string& line : drive({"windows"}).lines) all += line + "\n";
             return all;
           }();
    std::printf("[ note ] the notice says: %s\n", label[0].text.c_str());
    std::optional<WindowState> notice = StateOf(drive, kNotice, "Nocturo");
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->visible);
    EXPECT_FALSE(notice->foreground) << "the notice took the foreground";
    const DriverResult topmost = drive(On(kNotice, {"topmost", "Nocturo"}));
    ASSERT_FALSE(topmost.lines.empty());
    EXPECT_EQ(topmost.lines[0], "1") << "the notice is not on top";
    std::optional<WindowState> front = StateOf(drive, kNotepad, notepadTitle);
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->foreground, before->foreground) << "the notice changed the foreground";
    const DriverResult geom = drive(On(kNotice, {"geom", "Nocturo"}));
    if (!geom.lines.empty()) std::printf("[ note ] notice at %s\n", geom.lines[0].c_str());
    Child shotTaker({"import", "-window", "root", shots + "/" + shot}, {});
    EXPECT_EQ(shotTaker.WaitExit(Millis(20000)), 0) << "screenshot";
    std::printf("[ note ] screenshot %s/%s\n", shots.c_str(), shot.c_str());
  };
  // Just past the five-minute lead, then the one-minute lead.
  clock.Set(offsetTo(5 * 60 - 2));
  expectNotice(5, "notice-5min-" + std::to_string(c.dpi) + ".png");
  clock.Set(offsetTo(60 - 2));
  expectNotice(1, "notice-1min-" + std::to_string(c.dpi) + ".png");

  const std::vector<TracedCall> calls = TracedCalls(ReadText(log));
  int asked = 0;
  std::string noticeShow;
  for (const TracedCall& call : calls) {
    if (call.fn == "SHQueryUserNotificationState") ++asked;
    // No balloon: NIM_MODIFY is only ever a balloon here.
    if (call.fn == "Shell_NotifyIconW") {
      EXPECT_NE(call.args.empty() ? "" : call.args[0], "00000001") << "a balloon was asked for";
    }
    if (call.fn == "ShowWindow" && call.args.size() == 2 && call.args[1] == "00000004")
      noticeShow = call.args[0];
  }
  EXPECT_EQ(asked, 2) << Listing(calls);
  EXPECT_NE(noticeShow, "") << "no ShowWindow(…, SW_SHOWNOACTIVATE):\n" << Listing(calls);
  fs::remove(fs::path(exePath()).replace_extension(".ini"));
}

INSTANTIATE_TEST_SUITE_P(Dpi, OwnNoticeTest,
                         ::testing::Values(DpiCase{"At96", 96}, DpiCase{"At144", 144}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nocturo::it
