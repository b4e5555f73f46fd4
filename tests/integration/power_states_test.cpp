// サスペンド on the machines Wine does not imitate: a stand-in powrprof.dll in
// a scratch prefix's System32 answers GetPwrCapabilities as a Modern Standby
// laptop or an S3 machine would (tests/integration/standin_powrprof/), and
// the relay trace and the stand-in's own record show what the program asks.
#include <gtest/gtest.h>

#include <cstdio>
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
