// Runs nocturo.exe under Wine for the integration tests and looks at it from
// outside with the driver (nocdriver.exe), which runs in the same Wine session.
//
// One session serves the whole test program: a private Xvfb, the prefix that
// scripts/wine-env.sh prepares, and a keeper process that holds the
// wineserver warm (a start then takes a fraction of a second instead of
// seconds). Each test gets a fresh copy of the exe in a directory of its own
// (so no settings file lingers), and its processes are killed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace nocturo::it {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// A child process, killed when the object goes away while it still runs.
class Child {
 public:
  struct Options {
    std::string stdoutFile;  // empty: a pipe, read with Output()
    bool stdinPipe = false;  // keep a pipe to its standard input, closed by CloseInput()
    bool quiet = false;      // standard error to /dev/null instead of ours
  };
  Child(const std::vector<std::string>& argv, const Options& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // The exit code once the process has ended within the bound; nullopt when
  // it still runs then (or died of a signal).
  std::optional<int> WaitExit(Millis bound);
  void Kill();
  void CloseInput();
  // Everything the process has written to its standard output so far.
  const std::string& Output();
  // The first line of output, once there is one within the bound.
  std::optional<std::string> WaitLine(Millis bound);
  // Whether the process writes this whole line within the bound.
  bool WaitForLine(const std::string& line, Millis bound);
  Clock::time_point started() const { return started_; }
  std::optional<Clock::time_point> ended() const { return ended_; }

 private:
  void Reap(int status);
  void Drain(int timeoutMs);

  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;
  std::string output_;
  Clock::time_point started_;
  std::optional<Clock::time_point> ended_;
  std::optional<int> exitCode_;
  bool signalled_ = false;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r);

// One line of `nocdriver list`.
struct ControlInfo {
  std::string hwnd;
  std::string cls;
  int id = 0;
  std::string type;  // button type (radio, autocheck, push...), picker kind (updown, dropdown), "-"
  bool enabled = false;
  bool visible = false;
  bool focused = false;
  int check = -1;  // BM_GETCHECK for buttons, -1 for other controls
  Rect rect;       // in the window's client coordinates
  std::string text;
};

// One line of `nocdriver windows` or `nocdriver watch`.
struct WindowInfo {
  std::string hwnd;
  std::string cls;
  bool visible = true;
  unsigned pid = 0;  // Windows process id
  std::string title;
};

struct DriverResult {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// The Wine session shared by all tests of the program.
class WineSession : public ::testing::Environment {
 public:
  static WineSession& Get();

  void SetUp() override;
  void TearDown() override;

  // Empty when the session is usable; otherwise why not.
  const std::string& problem() const { return problem_; }

  // argv for running a Windows program under Wine.
  std::vector<std::string> WineCommand(const std::string& exe,
                                       const std::vector<std::string>& args = {}) const;

  // Runs the driver to its end (bounded) and splits its output into lines.
  DriverResult Driver(const std::vector<std::string>& args, Millis bound = Millis(30000)) const;
  // Starts the driver and leaves it running (for `watch`).
  std::unique_ptr<Child> StartDriver(const std::vector<std::string>& args) const;

  // Sets the Windows version Wine reports to nocturo.exe; "default" removes it.
  void SetWindowsVersion(const std::string& version) const;

  // Ends every Wine process of the session and starts the keeper again.
  void Reset();

  const std::string& winBuildDir() const { return winBuildDir_; }
  const std::string& workRoot() const { return workRoot_; }

 private:
  void StartKeeper();

  std::string problem_;
  std::string repo_;
  std::string winBuildDir_;
  std::string workRoot_;
  std::string wineLoader_ = "/usr/lib/wine/wine64";
  std::string wineServer_ = "/usr/lib/wine/wineserver";
  std::unique_ptr<Child> xvfb_;
  std::unique_ptr<Child> keeper_;
};

// Parsers for the driver's lines (tab-separated, text fields escaped).
std::vector<std::string> SplitLines(const std::string& text);
std::vector<std::string> SplitFields(const std::string& line);
std::vector<ControlInfo> ParseControls(const std::vector<std::string>& lines);
std::vector<WindowInfo> ParseWindows(const std::vector<std::string>& lines, bool withVisibleColumn);

// Base of the tests: a fresh copy of nocturo.exe, its processes started and
// ended per test, the Windows version put back afterwards.
class NocturoTest : public ::testing::Test {
 protected:
  static constexpr const char* kTitle = "Nocturo";
  // The main window: the visible top-level "Nocturo" that is not a dialog
  // (a message box carries the same title).
  static constexpr const char* kMainClass = "!#32770";
  static constexpr const char* kDialogClass = "#32770";
  static constexpr Millis kAppear{10000};  // a cold wineserver takes seconds
  static constexpr Millis kExit{5000};

  void SetUp() override;
  void TearDown() override;

  WineSession& session() { return WineSession::Get(); }
  const std::string& exePath() const { return exe_; }

  // Moves the test's copy of nocturo.exe into `dir` (made if need be), from
  // where the next start runs it.
  void MoveExeTo(const std::string& dir);

  // Starts nocturo.exe; the test owns it until TearDown.
  Child& StartNocturo(const std::vector<std::string>& args = {});

  // Driver shortcuts, all about windows titled "Nocturo".
  DriverResult Driver(const std::vector<std::string>& args) { return session().Driver(args); }
  bool WaitMainWindow(Millis bound = kAppear);
  bool WaitMainWindowGone(Millis bound = kExit);
  std::vector<ControlInfo> MainControls();
  // The control with this exact caption; fails the test if there is not exactly one.
  ControlInfo Control(const std::vector<ControlInfo>& all, const std::string& text);
  void SetWindowsVersion(const std::string& version);
  // Watches for top-level windows that become visible from now on (a window
  // shown for a few milliseconds included); StopWatch ends it and gives them.
  std::unique_ptr<Child> StartWatch();
  std::vector<WindowInfo> StopWatch(Child& watch);

  // StartNocturo with variables added to its environment (NAME=VALUE), such
  // as WINEDEBUG for a trace of its calls.
  Child& StartNocturoWithEnv(const std::vector<std::string>& env,
                             const std::vector<std::string>& args = {});
  // What nocturo.exe, and Wine on its behalf, has written so far.
  std::string NocturoLog() const;

 private:
  std::string exe_;
  std::string dir_;
  std::vector<std::unique_ptr<Child>> children_;
  bool versionSet_ = false;
};

}  // namespace nocturo::it
