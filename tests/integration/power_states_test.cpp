// サスペンド on the machines Wine does not imitate: a stand-in powrprof.dll in
// a scratch prefix's System32 answers GetPwrCapabilities as a Modern Standby
// laptop or an S3 machine would (tests/integration/standin_powrprof/), and
// the relay trace and the stand-in's own record show what the program asks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kBox{"--class", "#32770"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The display-off message and the privilege (the stand-in records the rest).
constexpr const char* kPowerRelay =
    "user32.SendMessageW;advapi32.OpenProcessToken;advapi32.AdjustTokenPrivileges";

struct ShapeCase {
  const char* name;
  const char* shape;  // NOC_POWER_SHAPE
  bool modernStandby;
};

class PowerStatesTest : public ActionTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PowerStatesTest, SuspendSwitchAsksWhatTheMachineSleepsBy) {
  const ShapeCase& c = GetParam();
  // A three-second count-down.
  {
    fs::path ini = fs::path(exePath()).replace_extension(".ini");
    std::ofstream out(ini, std::ios::binary);
    out << "[default]\r\ncommand=shutdown\r\nCount=3\r\n";
  }
  OwnSession own(TestDir(), "default",
                 std::string("[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n\"RelayInclude\"=\"") +
                     kPowerRelay + "\"\r\n\r\n");
  ASSERT_EQ(own.problem(), "");
  const fs::path system32 = fs::path(TestDir()) / "prefix/drive_c/windows/system32";
  const fs::path standIn = fs::path(session().winBuildDir()) / "standin_powrprof.dll";
  ASSERT_TRUE(fs::exists(standIn)) << standIn;
  fs::copy_file(standIn, system32 / "powrprof.dll", fs::copy_options::overwrite_existing);
  const fs::path record = system32 / "powrprof.dll.calls";
  fs::remove(record);

  const std::string log = TestDir() + "/nocturo-power.log";
  std::unique_ptr<Child> app = own.StartNocturo(exePath(), log,
                                                {"WINEDEBUG=+relay", "WINEDLLOVERRIDES=powrprof=n",
                                                 std::string("NOC_POWER_SHAPE=") + c.shape},
                                                {"/sus"});
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  ASSERT_EQ(drive(On(kCount, {"wait", "Nocturo", "20000"})).exitCode, 0)
      << "no count-down\n"
      << ReadFile(log).substr(0, 4000);
  EXPECT_TRUE(WaitUntil([&] { return !app->Running(); }, Millis(20000)))
      << "nocturo.exe still runs after the count-down";

  const std::vector<TracedCall> calls = TracedCalls(ReadFile(log));
  const std::string asked = ReadFile(record.string());
  std::printf("[ stand-in ] %s:\n%s", c.shape, asked.c_str());
  ASSERT_NE(asked.find("GetPwrCapabilities()"), std::string::npos)
      << "the stand-in was not asked:\n"
      << asked;
  // WM_SYSCOMMAND sent by the program; the lines printed for the record.
  std::vector<TracedCall> displayOff;
  for (const TracedCall& call : calls) {
    const bool sysCommand =
        call.fn == "SendMessageW" && call.args.size() == 4 && call.args[1] == "00000112";
    if (sysCommand) displayOff.push_back(call);
    if (sysCommand || call.fn == "SetSuspendState" || call.fn == "GetPwrCapabilities") {
      std::ostringstream line;
      line << call;
      std::printf("[ relay ] %s\n", line.str().c_str());
    }
  }

  if (c.modernStandby) {
    // WM_SYSCOMMAND, SC_MONITORPOWER, 2, once; no sleep call.
    ASSERT_EQ(displayOff.size(), 1u) << Listing(calls);
    EXPECT_EQ(displayOff[0].args[2], "0000f170");
    EXPECT_EQ(displayOff[0].args[3], "00000002");
    EXPECT_EQ(asked.find("SetSuspendState"), std::string::npos) << asked;
  } else {
    // Suspend, forced, wake events allowed, as before. Wine's relay does not
    // reach a native DLL: the stand-in's own record tells.
    EXPECT_TRUE(displayOff.empty()) << Listing(calls);
    EXPECT_TRUE(CallsAny(calls, "AdjustTokenPrivileges")) << Listing(calls);
    EXPECT_NE(asked.find("GetPwrCapabilities()\nSetSuspendState(0,1,0)\n"), std::string::npos)
        << asked;
  }
  fs::remove(fs::path(exePath()).replace_extension(".ini"));
}

INSTANTIATE_TEST_SUITE_P(Machines, PowerStatesTest,
                         ::testing::Values(ShapeCase{"ModernStandbyOnly", "aoac", true},
                                           ShapeCase{"S3", "s3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 復帰させる with a Modern Standby sleep: the display goes off, the program
// stays with its wake timer, and once the wake moment (two minutes from the
// current minute) has come it turns the display on and ends. Wine
// takes the timer with ERROR_TIMER_RESUME_IGNORED, which the program tells
// at that moment; the stand-in has no power-plan functions, so arming warns
// first that the plan cannot be read.
TEST_F(ActionTest, ModernStandbyWakeKeepsTheProgramUntilTheWakeMoment) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  // Two minutes from the current minute, as [wakeup] mode=after counts.
  const std::time_t wakeAt = now / 60 * 60 + 2 * 60;
  std::tm local{}, today{};
  localtime_r(&wakeAt, &local);
  localtime_r(&now, &today);
  if (local.tm_mday != today.tm_mday) GTEST_SKIP() << "the wake would be tomorrow";
  {
    std::ofstream out(fs::path(exePath()).replace_extension(".ini"), std::ios::binary);
    out << "[default]\r\ncommand=suspend\r\nCount=3\r\n\r\n[wakeup]\r\nTime=0:02:00\r\n"
           "mode=after\r\n";
  }
  OwnSession own(TestDir(), "default",
                 "[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n\"RelayInclude\"=\""
                 "user32.SendMessageW;kernel32.SetWaitableTimer;kernel32.WaitForSingleObject;"
                 "kernel32.SetThreadExecutionState;kernel32.CloseHandle\"\r\n\r\n");
  ASSERT_EQ(own.problem(), "");
  const fs::path system32 = fs::path(TestDir()) / "prefix/drive_c/windows/system32";
  fs::copy_file(fs::path(session().winBuildDir()) / "standin_powrprof.dll",
                system32 / "powrprof.dll", fs::copy_options::overwrite_existing);
  const std::string log = TestDir() + "/nocturo-wake.log";
  std::unique_ptr<Child> app = own.StartNocturo(
      exePath(), log, {"WINEDEBUG=+relay", "WINEDLLOVERRIDES=powrprof=n", "NOC_POWER_SHAPE=aoac"});
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode, 0)
      << ReadFile(log).substr(0, 4000);
  ASSERT_NO_FATAL_FAILURE(SetMark(drive, "サスペンド(スタンバイ)", true));
  ASSERT_NO_FATAL_FAILURE(SetMark(drive, "復帰させる", true));
  ASSERT_NO_FATAL_FAILURE(SetMark(drive, "今すぐ実行", true));
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_EQ(drive(On(kBox, {"wait", "警告", "10000"})).exitCode, 0) << "no word on the power plan";
  ASSERT_EQ(drive(On(kBox, {"press", "警告", "1"})).exitCode, 0);

  // The display went off and the program stays.
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const TracedCall& call : TracedCalls(ReadFile(log)))
          if (call.fn == "SendMessageW" && call.args.size() == 4 && call.args[1] == "00000112")
            return true;
        return false;
      },
      Millis(10000)))
      << "no display-off";
  std::this_thread::sleep_for(Millis(2000));
  EXPECT_TRUE(app->Running()) << "the program ended with its wake timer";

  // A minute more, should the program have started in the next minute.
  const Millis untilWake{(wakeAt - now + 90) * 1000};
  // The driver's own wait is bounded by its run's; asked again until then.
  ASSERT_TRUE(WaitUntil(
      [&] { return drive(On(kBox, {"wait", "Nocturo", "10000"})).exitCode == 0; }, untilWake))
      << "no word at the wake moment";
  const std::vector<std::string> told = drive(On(kBox, {"msgbox", "Nocturo"})).lines;
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told[0].rfind("text\tWindowsが復帰タイマーを受け付けなかったため、復帰させる時刻（", 0),
            0u)
      << told[0];
  const auto toldAt = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  EXPECT_GE(toldAt, wakeAt) << "told before the wake moment";
  std::printf("[ note ] told %lld s after the wake moment computed by the test\n",
              static_cast<long long>(toldAt - wakeAt));
  ASSERT_EQ(drive(On(kBox, {"press", "Nocturo", "1"})).exitCode, 0);
  EXPECT_TRUE(WaitUntil([&] { return !app->Running(); }, Millis(10000)))
      << "the program did not end after the wake";

  // The timer kept, asked each second, then the display on and the timer closed.
  std::string timer;
  bool displayOn = false, closed = false;
  for (const TracedCall& call : TracedCalls(ReadFile(log))) {
    if (call.fn == "SetWaitableTimer" && !call.args.empty()) timer = call.args[0];
    if (call.fn == "SetThreadExecutionState" && !call.args.empty() && call.args[0] == "00000003")
      displayOn = true;
    if (call.fn == "CloseHandle" && !timer.empty() && !call.args.empty() && call.args[0] == timer)
      closed = displayOn;
  }
  EXPECT_NE(timer, "");
  EXPECT_TRUE(displayOn);
  EXPECT_TRUE(closed) << "the timer closed before the display came on";
  fs::remove(fs::path(exePath()).replace_extension(".ini"));
}

// Waiting on a Modern Standby machine: arming sets a resume-capable timer
// two minutes before the target besides the system-required hold (Wine
// reports the AC line on, so no battery word comes first).
TEST_F(ActionTest, ModernStandbyWaitSetsAWakeTimerBeforeTheTarget) {
  OwnSession own(TestDir(), "default",
                 "[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n\"RelayInclude\"=\""
                 "kernel32.CreateWaitableTimerA;kernel32.SetWaitableTimer;"
                 "kernel32.SetThreadExecutionState\"\r\n\r\n");
  ASSERT_EQ(own.problem(), "");
  const fs::path system32 = fs::path(TestDir()) / "prefix/drive_c/windows/system32";
  fs::copy_file(fs::path(session().winBuildDir()) / "standin_powrprof.dll",
                system32 / "powrprof.dll", fs::copy_options::overwrite_existing);
  const std::string log = TestDir() + "/nocturo-hold.log";
  std::unique_ptr<Child> app = own.StartNocturo(
      exePath(), log, {"WINEDEBUG=+relay", "WINEDLLOVERRIDES=powrprof=n", "NOC_POWER_SHAPE=aoac"});
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode, 0)
      << ReadFile(log).substr(0, 4000);
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return TrayShown(drive); }, Millis(5000)))
      << "arming did not put the program into the tray\n"
      << ReadFile(log).substr(0, 2000);
  std::vector<TracedCall> calls;
  ASSERT_TRUE(WaitUntil(
      [&] {
        calls = TracedCalls(ReadFile(log));
        return CallsAny(calls, "SetWaitableTimer");
      },
      Millis(5000)))
      << Listing(calls);
  for (const TracedCall& call : calls) {
    std::ostringstream line;
    line << call;
    std::printf("[ relay ] %s\n", line.str().c_str());
  }
  ExpectCallSequence(calls, {"SetThreadExecutionState(80000001)",
                             "CreateWaitableTimerA(00000000,00000000,00000000) -> @timer",
                             // The due time is behind a pointer; period 0, resume TRUE.
                             "SetWaitableTimer(@timer,*,00000000,00000000,00000000,00000001)"});
}

// Wine's powrprof answers as a desktop without sleep (IsPwrSuspendAllowed 0):
// サスペンド is greyed, and resting the mouse on it tells why, although a
// disabled control gets no mouse messages of its own.
using UnavailableTipTest = ActionTest;

TEST_F(UnavailableTipTest, TheGreyedSuspendSaysWhyWhenTheMouseRestsOnIt) {
  StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  std::vector<ControlInfo> all = ListOf(drive_, kMain);
  const ControlInfo* suspend = Find(all, "サスペンド(スタンバイ)");
  ASSERT_NE(suspend, nullptr);
  ASSERT_FALSE(suspend->enabled) << "Wine allows a sleep now: the test needs another machine";
  std::string tip;
  for (int attempt = 0; attempt < 8 && tip.empty(); ++attempt) {
    std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kMain, "Nocturo", *suspend);
    ASSERT_TRUE(at.has_value());
    Xdo({"mousemove", std::to_string(at->first - 1), std::to_string(at->second - 1), "mousemove",
         std::to_string(at->first), std::to_string(at->second)});
    WaitUntil(
        [&] {
          for (const std::string& line : drive_({"tips"}).lines) {
            std::vector<std::string> f = SplitFields(line);
            if (f.size() == 3 && !f[2].empty()) tip = f[2];
          }
          return !tip.empty();
        },
        Millis(4000));
  }
  Xdo({"mousemove", "600", "700"});
  EXPECT_EQ(
      tip,
      "このコンピューターはスリープ（スタンバイ）に対応していないため、サスペンドできません。");
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
}

}  // namespace
}  // namespace nocturo::it
