// DLLs planted beside nocturo.exe, as a download folder may hold them: a
// stand-in under each name of a DLL the program loads, which leaves a marker
// file when a process loads it. Wine is told to prefer a DLL beside the
// program to its own for each of these names (native first), as Windows does
// for a DLL that is not a known DLL. Through a start with a count-down, its
// abort, the defaults dialog, the About dialog (which reads the version
// block), arming into the tray and back, no stand-in may be loaded, and every
// DLL the process loads comes from Wine's System32 (the common controls from
// their side-by-side assembly).
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

// Every DLL the process loads in this test under Wine 8 (WINEDEBUG=+loaddll),
// but those below: the test fails on a DLL it loads that is neither here nor
// there, so that a new one gets planted too.
const std::vector<std::string> kPlanted{
    "advapi32.dll", "comctl32.dll", "gdi32.dll",   "imm32.dll",    "msimg32.dll",
    "powrprof.dll", "sechost.dll",  "shcore.dll",  "shell32.dll",  "shlwapi.dll",
    "ucrtbase.dll", "user32.dll",   "uxtheme.dll", "version.dll",  "win32u.dll",
    "winex11.drv",  "zlib1.dll",
};

// The exe's own imports, loaded before any code of the program runs: Windows
// takes them from its known DLLs whatever the exe's folder holds. Wine has no
// known DLLs, so planted ones would be loaded here whatever the program does.
const std::set<std::string> kBeforeTheProgram{"ntdll.dll", "kernelbase.dll", "kernel32.dll",
                                              "msvcrt.dll"};

// Delay-loaded by Wine's imm32 through its loader with the search the
// process started with, the exe's folder first, rather than the one the
// program set (Windows' loader follows the program's); its own imports,
// combase and rpcrt4, are then looked for the same way. All three are known
// DLLs on Windows, which never takes them from the exe's folder. Planted,
// they would be loaded here whatever the program does.
const std::set<std::string> kKnownOnWindowsDelayLoadedByWine{"ole32.dll", "combase.dll",
                                                             "rpcrt4.dll"};

struct LoadedDll {
  std::string name;  // lower case, "version.dll"
  std::string path;  // as Windows sees it, "C:\windows\system32\version.dll"
};

class DllPlantingTest : public ActionTest {
 protected:
  void Plant() {
    const fs::path standIn = session().winBuildDir() + "/planted.dll";
    ASSERT_TRUE(fs::exists(standIn)) << "no " << standIn << ": build the mingw64 preset";
    for (const std::string& name : kPlanted) fs::copy_file(standIn, fs::path(TestDir()) / name);
  }

  // Native first for each planted name, as Windows treats a DLL that is not
  // a known DLL; the loads traced with the process id.
  std::vector<std::string> Environment() const {
    std::string names;
    for (const std::string& name : kPlanted)
      names += (names.empty() ? "" : ",") + name.substr(0, name.rfind('.'));
    return {"WINEDLLOVERRIDES=" + names + "=n,b", "WINEDEBUG=+pid,+loaddll"};
  }

  // The stand-ins loaded so far, by their markers.
  std::vector<std::string> Markers() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(TestDir()))
      if (e.path().extension() == ".loaded") found.push_back(e.path().stem().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  void ExpectNoneLoaded(const std::string& after) {
    EXPECT_EQ(Markers(), std::vector<std::string>{}) << "stand-ins loaded after " << after;
  }

  // The DLLs nocturo.exe's process has loaded, from Wine's trace; the first
  // line of the log is the process's.
  std::vector<LoadedDll> Loaded() const {
    static const std::regex process(R"(^([0-9a-f]{4}):[0-9a-f]{4}:)");
    static const std::regex loaded(R"re(trace:loaddll:\w+ Loaded L"([^"]+)" at [0-9A-Fa-f]+: )re");
    std::vector<LoadedDll> dlls;
    std::string pid;
    for (const std::string& line : SplitLines(NocturoLog())) {
      std::smatch m;
      if (pid.empty() && std::regex_search(line, m, process)) pid = m[1];
      if (pid.empty() || line.compare(0, pid.size() + 1, pid + ":") != 0) continue;
      if (!std::regex_search(line, m, loaded)) continue;
      std::string path = std::regex_replace(m[1].str(), std::regex(R"(\\\\)"), "\\");
      std::string name = path.substr(path.rfind('\\') + 1);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      dlls.push_back({name, path});
    }
    return dlls;
  }
};

TEST_F(DllPlantingTest, NoDllBesideTheExeIsLoadedFromTheStartToTheTray) {
  ASSERT_NO_FATAL_FAILURE(Plant());
  Child& app = StartNocturoWithEnv(Environment(), {"/h"});

  // The start, with the count-down of the switch, aborted.
  const bool counting =
      Driver(On(kCount, {"wait", "Nocturo", std::to_string(kAppear.count())})).exitCode == 0;
  ExpectNoneLoaded("the start");
  ASSERT_TRUE(counting) << "no count-down";
  ASSERT_EQ(Driver(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);
  ASSERT_TRUE(WaitMainWindow()) << "no main window after 中止";
  ExpectNoneLoaded("the count-down was aborted");

  // The defaults dialog, opened and cancelled.
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "デフォルト設定"));
  ASSERT_EQ(Driver(On(kDefaults, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no defaults dialog";
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "キャンセル"));
  ASSERT_EQ(Driver(On(kDefaults, {"gone", "Nocturo", "3000"})).exitCode, 0);
  ExpectNoneLoaded("the defaults dialog");

  // The About dialog, which reads the exe's version block (version.dll).
  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive_));
  ASSERT_EQ(Driver({"click", kAbout, "OK"}).exitCode, 0);
  ASSERT_EQ(Driver({"gone", kAbout, "3000"}).exitCode, 0);
  ExpectNoneLoaded("the About dialog");

  // Armed into the tray (shell32), back by a double-click, stopped.
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive_, kMain);
        return s && !s->visible && TrayShown(drive_);
      },
      Millis(5000)))
      << "arming did not put the program into the tray";
  ExpectNoneLoaded("arming into the tray");
  ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive_, kMain);
        return s && s->visible && !s->iconic;
      },
      Millis(5000)))
      << "no window after a double-click on the tray icon";
  ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil([&] { return Has(drive_, kMain, "設定"); }, Millis(3000)));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
  ExpectNoneLoaded("the end");

  // Where each DLL came from: System32, the common controls from their
  // assembly; and every one of them planted, or known to be left out above.
  const std::vector<LoadedDll> loaded = Loaded();
  ASSERT_FALSE(loaded.empty()) << "no +loaddll trace in the log";
  const std::string systemDir = "c:\\windows\\system32\\";
  for (const LoadedDll& dll : loaded) {
    if (dll.name == "nocturo.exe") continue;
    std::string path = dll.path;
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (dll.name == "comctl32.dll") {
      EXPECT_NE(path.find("\\winsxs\\amd64_microsoft.windows.common-controls_"), std::string::npos)
          << "the common controls from " << dll.path;
    } else {
      EXPECT_EQ(path, systemDir + dll.name) << dll.name << " from " << dll.path;
    }
    const bool planted = std::find(kPlanted.begin(), kPlanted.end(), dll.name) != kPlanted.end();
    EXPECT_TRUE(planted || kBeforeTheProgram.count(dll.name) ||
                kKnownOnWindowsDelayLoadedByWine.count(dll.name))
        << dll.name << " is loaded but none is planted: add it to kPlanted";
  }
}

}  // namespace
}  // namespace nocturo::it
