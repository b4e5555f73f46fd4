// Driving nocturo.exe from the tests as a user does, through the driver:
// finding its windows and controls, reading their state, waiting for a
// condition with a bound.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "relay_trace.h"
#include "wine_session.h"

namespace nocturo::it {

using Drive = std::function<DriverResult(const std::vector<std::string>&)>;

// nocdriver's exit code when the window or control is not there (or a wait
// ran out). A check that something is absent wants this one: any other
// failure (a crash, a time-out of the driver itself, wrong usage) says
// nothing about the program.
inline constexpr int kNotThere = 1;

// The main window is the "Nocturo" with the quit button; the count-down dialog
// the one with the abort button.
inline const std::vector<std::string> kMain{"--class", "!#32770", "--with", "終了"};
inline const std::vector<std::string> kCount{"--with", "中止"};
// The defaults dialog: the program's own window class, with its count box's label.
inline const std::vector<std::string> kDefaults{"--class", "NocturoForm", "--with", "経過時間"};

// How the program shows a moment under the test prefix's Japanese locale: the
// short date "yyyy/M/d" and the long time "H:mm:ss", the time left out at
// midnight. From a picker's "yyyy-mm-dd hh:mm:ss.mmm" as the driver reads it.
inline std::string JapaneseDateTime(const std::string& v) {
  std::string text = v.substr(0, 4) + "/" + std::to_string(std::stoi(v.substr(5, 2))) + "/" +
                     std::to_string(std::stoi(v.substr(8, 2)));
  const int hour = std::stoi(v.substr(11, 2));
  const std::string minutes = v.substr(14, 2), seconds = v.substr(17, 2);
  if (hour != 0 || minutes != "00" || seconds != "00")
    text += " " + std::to_string(hour) + ":" + minutes + ":" + seconds;
  return text;
}

inline std::vector<std::string> On(const std::vector<std::string>& window,
                                   const std::vector<std::string>& command) {
  std::vector<std::string> args = window;
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

// Ending the program from outside while it counts down is a way to stop it:
// Task Manager's "End task" and taskkill without /f post WM_CLOSE to the
// program's windows, which the count-down takes as 中止 and the main window
// (hidden while a switch's count-down runs) as the request to end; a WM_QUIT
// posted to the thread reaches the count-down's own loop, which ends with
// it. The program ends at once, and neither the action nor the privilege for
// it is asked of the system.
// taskkill /im nocturo.exe, without /f. On a loaded machine a Wine process
// now and then ends at once with code 1, having done nothing (as the driver's
// runs do); taskkill, which ends with 0 once it has sent its close requests,
// is then run again, three runs at most.
inline void Taskkill() {
  for (int run = 0; run < 3; ++run) {
    Child kill(WineSession::Get().WineCommand("taskkill", {"/im", "nocturo.exe"}),
               {.stdoutFile = "", .stdinPipe = false, .quiet = true});
    const std::optional<int> code = kill.WaitExit(Millis(30000));
    ASSERT_TRUE(code.has_value()) << "taskkill did not end";
    if (*code == 0) return;
  }
}

struct EndWay {
  const char* name;
  std::function<void(const Drive&)> end;
};
inline void PrintTo(const EndWay& w, std::ostream* os) { *os << w.name; }
inline const std::vector<EndWay>& EndWays() {
  static const std::vector<EndWay> ways{
      {"CloseToTheHiddenMainWindow",
       [](const Drive& drive) {
         ASSERT_EQ(drive(On(kMain, {"close", "Nocturo"})).exitCode, 0);
       }},
      {"QuitInTheCountDownsLoop",
       [](const Drive& drive) {
         ASSERT_EQ(drive(On(kCount, {"quit", "Nocturo"})).exitCode, 0);
       }},
      {"Taskkill", [](const Drive&) { Taskkill(); }},
  };
  return ways;
}

inline bool WaitUntil(const std::function<bool()>& condition, Millis bound) {
  auto deadline = Clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Millis(20));
  }
}

inline std::vector<ControlInfo> ListOf(const Drive& drive, const std::vector<std::string>& window,
                                       const std::string& title = "Nocturo") {
  DriverResult r = drive(On(window, {"list", title}));
  return r.exitCode == 0 ? ParseControls(r.lines) : std::vector<ControlInfo>{};
}

// The pointer is into `all`: a list that dies at the end of the statement
// would leave it dangling, so a temporary list is refused.
inline const ControlInfo* Find(const std::vector<ControlInfo>& all, const std::string& text) {
  for (const ControlInfo& c : all)
    if (c.text == text) return &c;
  return nullptr;
}
const ControlInfo* Find(std::vector<ControlInfo>&& all, const std::string& text) = delete;

// Whether the window has a control with this text now.
inline bool Has(const Drive& drive, const std::vector<std::string>& window,
                const std::string& text) {
  const std::vector<ControlInfo> all = ListOf(drive, window);
  return Find(all, text) != nullptr;
}

// What `nocdriver state` tells of a window.
struct WindowState {
  bool visible = false, iconic = false, enabled = false;
  bool foreground = false;  // the window the user works in
};

inline std::optional<WindowState> StateOf(const Drive& drive, const std::vector<std::string>& window,
                                          const std::string& title = "Nocturo") {
  DriverResult r = drive(On(window, {"state", title}));
  if (r.exitCode != 0 || r.lines.empty()) return std::nullopt;
  std::vector<std::string> f = SplitFields(r.lines[0]);
  if (f.size() != 4) return std::nullopt;
  return WindowState{f[0] == "1", f[1] == "1", f[2] == "1", f[3] == "1"};
}

// Waits until the window is the one the user works in.
inline bool WaitForeground(const Drive& drive, const std::vector<std::string>& window,
                           Millis bound = Millis(3000)) {
  return WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive, window);
        return s && s->foreground;
      },
      bound);
}

// Clicks a radio button or check box and waits until its mark is `checked`.
inline void SetMark(const Drive& drive, const std::string& caption, bool checked) {
  std::vector<ControlInfo> all = ListOf(drive, kMain);
  const ControlInfo* c = Find(all, caption);
  ASSERT_NE(c, nullptr) << "no control " << caption;
  if ((c->check == 1) == checked) return;
  ASSERT_TRUE(c->enabled) << caption << " is disabled";
  ASSERT_EQ(drive(On(kMain, {"click", "Nocturo", caption})).exitCode, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        std::vector<ControlInfo> now = ListOf(drive, kMain);
        const ControlInfo* n = Find(now, caption);
        return n && (n->check == 1) == checked;
      },
      Millis(3000)))
      << caption << " did not become " << (checked ? "checked" : "unchecked");
}

inline std::string TextOf(const Drive& drive, const std::vector<std::string>& window,
                   const std::string& control) {
  DriverResult r = drive(On(window, {"text", "Nocturo", control}));
  return r.exitCode == 0 && !r.lines.empty() ? r.lines[0] : "";
}

// Moves the target a year back as a user does it with the keyboard: into the
// date picker, the right arrow selects its first field (the year; Wine's
// picker ignores Home), the down arrow lowers it, and the picker reports the
// edit to the program. Gives the date the picker then shows.
inline void TargetAYearBack(const Drive& drive, std::string& shown) {
  const std::string picker = "SysDateTimePick32[0]";  // DTPDate
  const std::string timePicker = "SysDateTimePick32[1]";  // DTPTime
  std::string before = TextOf(drive, kMain, picker);
  ASSERT_TRUE(std::regex_match(before, std::regex(R"(\d{4}/\d{2}/\d{2})"))) << before;
  DriverResult targetBefore = drive(On(kMain, {"getdt", "Nocturo", timePicker}));
  ASSERT_EQ(targetBefore.exitCode, 0);
  ASSERT_EQ(drive(On(kMain, {"focus", "Nocturo", picker})).exitCode, 0);
  ASSERT_EQ(drive(On(kMain, {"key", "Nocturo", "right", picker})).exitCode, 0);
  ASSERT_EQ(drive(On(kMain, {"key", "Nocturo", "down", picker})).exitCode, 0);

  std::string after;
  ASSERT_TRUE(WaitUntil(
      [&] {
        after = TextOf(drive, kMain, picker);
        return after != before;
      },
      Millis(3000)))
      << "the date picker still shows " << before;
  const int year = std::stoi(before.substr(0, 4));
  EXPECT_EQ(after, std::to_string(year - 1) + before.substr(4)) << "the shown date";
  shown = after;
  // The program heard of it: the time picker, kept in step with the target,
  // has the new date with the same time of day.
  DriverResult target = drive(On(kMain, {"getdt", "Nocturo", timePicker}));
  ASSERT_EQ(target.exitCode, 0);
  ASSERT_FALSE(target.lines.empty());
  EXPECT_EQ(target.lines[0],
            std::to_string(year - 1) + targetBefore.lines.at(0).substr(4))
      << "the target moves a year back";
}

// The count-down's seconds: its label that holds only a number; -1 when
// there is no count-down.
inline int CountDownSeconds(const Drive& drive) {
  for (const ControlInfo& c : ListOf(drive, kCount))
    if (c.cls == "Static" && std::regex_match(c.text, std::regex(R"(-?\d+)")))
      return std::stoi(c.text);
  return -1;
}

// The same once the driver lists it, read again for up to `within`: one
// listing of a window that is just being raised can come back empty. -1
// when no number is shown by then.
inline int CountDownSecondsShown(const Drive& drive, Millis within = Millis(3000)) {
  int seconds = -1;
  WaitUntil([&] { return (seconds = CountDownSeconds(drive)) >= 0; }, within);
  return seconds;
}

// Waits until BtnOK reads "設定" again and takes input (the schedule is
// disarmed); the controls then.
inline bool WaitDisarmed(const Drive& drive, std::vector<ControlInfo>& all) {
  return WaitUntil(
      [&] {
        all = ListOf(drive, kMain);
        const ControlInfo* ok = Find(all, "設定");
        return ok && ok->enabled;
      },
      Millis(3000));
}

// Real input through the X server, as a user's mouse and keyboard: xdotool
// with its arguments, bounded.
inline bool Xdo(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  Child x(argv, {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
  return x.WaitExit(Millis(10000)) == 0;
}

// The title of the X window that has the X keyboard focus: where xdotool's
// keys go. Wine moves that focus a moment after the foreground changes, and
// later still when the machine is loaded.
inline std::string XFocusTitle() {
  Child x({"xdotool", "getwindowfocus", "getwindowname"},
          {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
  if (x.WaitExit(Millis(10000)) != 0) return {};
  std::string name = x.Output();
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

// Waits until the window is in front and the keys typed now reach it.
inline bool WaitKeyboardIn(const Drive& drive, const std::vector<std::string>& window,
                           const std::string& title = "Nocturo", Millis bound = Millis(5000)) {
  return WaitUntil(
      [&] {
        std::optional<WindowState> s = StateOf(drive, window, title);
        return s && s->foreground && XFocusTitle() == title;
      },
      bound);
}

// The screen point at the centre of a control of a window.
inline std::optional<std::pair<int, int>> ScreenCentre(const Drive& drive,
                                                       const std::vector<std::string>& window,
                                                       const std::string& title,
                                                       const ControlInfo& control) {
  DriverResult r = drive(On(window, {"origin", title}));
  if (r.exitCode != 0 || r.lines.empty()) return std::nullopt;
  std::vector<std::string> f = SplitFields(r.lines[0]);
  if (f.size() != 2) return std::nullopt;
  return std::make_pair(std::stoi(f[0]) + control.rect.left + control.rect.width / 2,
                        std::stoi(f[1]) + control.rect.top + control.rect.height / 2);
}

// A real click on the control with this caption, in the window with this title.
// The list is taken again until the control is in it (up to 5 s): on a
// loaded machine one driver run now and then lists nothing.
inline void ClickOn(const Drive& drive, const std::vector<std::string>& window,
                    const std::string& caption, const std::string& title = "Nocturo") {
  std::vector<ControlInfo> all;
  const ControlInfo* c = nullptr;
  WaitUntil(
      [&] {
        all = ListOf(drive, window, title);
        c = Find(all, caption);
        return c != nullptr;
      },
      Millis(5000));
  ASSERT_NE(c, nullptr) << "no control " << caption;
  std::optional<std::pair<int, int>> at = ScreenCentre(drive, window, title, *c);
  ASSERT_TRUE(at.has_value()) << "where is " << caption;
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                   "1"}))
      << "xdotool click on " << caption;
}

// A real click on the close box of a window's title bar, the rightmost
// button of the caption that Wine draws: from the window's rectangle and its
// client area, the side frame and the caption's height.
inline void ClickCloseBox(const Drive& drive, const std::vector<std::string>& window,
                          const std::string& title = "Nocturo") {
  DriverResult geom = drive(On(window, {"geom", title}));
  ASSERT_EQ(geom.exitCode, 0) << "no window " << title;
  ASSERT_FALSE(geom.lines.empty());
  std::vector<std::string> g = SplitFields(geom.lines[0]);
  ASSERT_EQ(g.size(), 6u);
  const int left = std::stoi(g[0]), top = std::stoi(g[1]);
  const int width = std::stoi(g[2]), height = std::stoi(g[3]);
  const int frame = (width - std::stoi(g[4])) / 2;
  const int caption = height - std::stoi(g[5]) - 2 * frame;
  ASSERT_GT(caption, 8) << "no caption to click on";
  const int x = left + width - frame - caption / 2 - 1;
  const int y = top + frame + caption / 2;
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
}

// The About dialog, titled by the pop-up menu item that opens it.
inline constexpr const char* kAbout = "バージョン情報";

// The title of Notepad's shown window (it follows the locale), or nothing
// while none is shown.
inline std::optional<std::string> NotepadTitle(const Drive& drive) {
  for (const WindowInfo& w : ParseWindows(drive({"windows"}).lines, true))
    if (w.cls == "Notepad" && w.visible) return w.title;
  return std::nullopt;
}

inline bool MenuShown(const Drive& drive) {
  for (const WindowInfo& w : ParseWindows(drive({"windows"}).lines, true))
    if (w.cls == "#32768" && w.visible) return true;
  return false;
}

// Opens the About dialog as a user does: a right click on the target date
// picker (the first picker of the main window), then Up and Return in its
// pop-up menu, whose last item it is.
inline void OpenAbout(const Drive& drive) {
  std::vector<ControlInfo> all = ListOf(drive, kMain);
  auto picker = std::find_if(all.begin(), all.end(),
                             [](const ControlInfo& c) { return c.cls == "SysDateTimePick32"; });
  ASSERT_NE(picker, all.end()) << "no date picker DTPDate";
  std::optional<std::pair<int, int>> at = ScreenCentre(drive, kMain, "Nocturo", *picker);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(
      Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "3"}));
  ASSERT_TRUE(WaitUntil([&] { return MenuShown(drive); }, Millis(5000)))
      << "no pop-up menu after a right click on the date picker";
  ASSERT_TRUE(Xdo({"key", "Up", "Return"}));
  ASSERT_EQ(drive({"wait", kAbout, "5000"}).exitCode, 0)
      << "no window \"" << kAbout << "\" after choosing the menu's last item";
}

// ---- the notification area ----------------------------------------------------
// Under Wine the tray is the "Wine System Tray" window; its first slot is the
// program's icon, a tool tip with the icon's tip shows while the mouse rests
// on it, and a double-click there reaches the program.

inline constexpr const char* kTrayTitle = "Wine System Tray";

inline bool TrayShown(const Drive& drive) {
  for (const WindowInfo& w : ParseWindows(drive({"windows"}).lines, true))
    if (w.title == kTrayTitle && w.visible) return true;
  return false;
}

// The first slot of the tray, on the screen.
inline std::optional<std::pair<int, int>> TrayIconPoint(const Drive& drive) {
  DriverResult r = drive({"origin", kTrayTitle});
  if (r.exitCode != 0 || r.lines.empty()) return std::nullopt;
  std::vector<std::string> f = SplitFields(r.lines[0]);
  if (f.size() != 2) return std::nullopt;
  return std::make_pair(std::stoi(f[0]) + 10, std::stoi(f[1]) + 10);
}

inline void DoubleClickTrayIcon(const Drive& drive) {
  std::optional<std::pair<int, int>> at = TrayIconPoint(drive);
  ASSERT_TRUE(at.has_value()) << "no tray";
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                   "--repeat", "2", "--delay", "80", "1"}));
}

// Rests the mouse on the icon until a tool tip shows; its text. The tip
// shows once the mouse has stayed still for a moment: moved onto the icon,
// then left there while the tips are read.
inline std::string HoverTrayTip(const Drive& drive) {
  std::string tip;
  auto shown = [&] {
    for (const std::string& line : drive({"tips"}).lines) {
      std::vector<std::string> f = SplitFields(line);
      if (f.size() == 3 && !f[2].empty()) tip = f[2];
    }
    return !tip.empty();
  };
  // On a busy machine Wine may need several rests before the tip shows; each
  // attempt ends as soon as it does.
  for (int attempt = 0; attempt < 8 && tip.empty(); ++attempt) {
    std::optional<std::pair<int, int>> at = TrayIconPoint(drive);
    if (!at) {
      WaitUntil([&] { return TrayIconPoint(drive).has_value(); }, Millis(2000));
      continue;
    }
    Xdo({"mousemove", std::to_string(at->first - 1), std::to_string(at->second - 1), "mousemove",
         std::to_string(at->first), std::to_string(at->second)});
    WaitUntil(shown, Millis(4000));
  }
  Xdo({"mousemove", "600", "700"});  // away, so the tip goes
  return tip;
}

// A cold wineserver and Wine's own services first: seconds, not a fraction.
inline constexpr Millis kColdAppear{30000};

// A forced shutdown ends the wineserver and every process of its session, and
// a 9x power-off first ends the shell: neither leaves the shared session
// usable. Such a run gets a copy of the tests' prefix with its own wineserver
// on the same display. The copy is taken while the shared server runs; it
// writes its registry files whole (a temporary file renamed), and every
// setting that a test changes is written into the copy afresh.
class OwnSession {
 public:
  // `registry`: further settings for the copy, REGEDIT4 lines.
  OwnSession(const std::string& dir, const std::string& version,
             const std::string& registry = "") {
    const char* shared = std::getenv("WINEPREFIX");
    if (!shared) {
      problem_ = "no WINEPREFIX in the environment";
      return;
    }
    prefix_ = dir + "/prefix";
    std::filesystem::remove_all(prefix_);
    Child copy({"cp", "-a", shared, prefix_}, {});
    if (copy.WaitExit(Millis(120000)) != 0) {
      problem_ = "copying the prefix failed";
      return;
    }
    // ASCII only, so the older format does.
    const std::string reg = dir + "/own-session.reg";
    {
      std::ofstream out(reg);
      out << "REGEDIT4\r\n\r\n"
          << "[HKEY_CURRENT_USER\\Software\\Wine\\Debug]\r\n"
          << "\"RelayInclude\"=\"" << kRelayInclude << "\"\r\n\r\n"
          << "[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\nocturo.exe]\r\n"
          << (version == "default" ? std::string("\"Version\"=-")
                                   : "\"Version\"=\"" + version + "\"")
          << "\r\n\r\n"
          << registry;
    }
    std::string winPath = "Z:" + std::filesystem::absolute(reg).string();
    std::replace(winPath.begin(), winPath.end(), '/', '\\');
    Child regedit(Command("regedit", {"/S", winPath}), {});
    if (regedit.WaitExit(Millis(60000)) != 0) problem_ = "regedit in the copied prefix failed";
  }

  ~OwnSession() {
    if (prefix_.empty()) return;
    EndServer();
    std::error_code ignored;
    std::filesystem::remove_all(prefix_, ignored);
  }

  // Ends the copy's wineserver and every process of its session; the next
  // Wine process starts a new one, with that process's environment (a fake
  // clock, for one).
  void EndServer() const {
    const char* server = std::getenv("WINESERVER");
    std::string wineserver = server ? server : "/usr/lib/wine/wineserver";
    Child kill({"env", "WINEPREFIX=" + prefix_, wineserver, "-k"}, {});
    kill.WaitExit(Millis(30000));
    Child wait({"env", "WINEPREFIX=" + prefix_, wineserver, "-w"}, {});
    wait.WaitExit(Millis(30000));
  }

  const std::string& problem() const { return problem_; }

  std::vector<std::string> Command(const std::string& exe,
                                   const std::vector<std::string>& args = {},
                                   const std::vector<std::string>& env = {}) const {
    std::vector<std::string> argv{"env", "WINEPREFIX=" + prefix_};
    argv.insert(argv.end(), env.begin(), env.end());
    std::vector<std::string> wine = WineSession::Get().WineCommand(exe, args);
    argv.insert(argv.end(), wine.begin(), wine.end());
    return argv;
  }

  DriverResult Driver(const std::vector<std::string>& args) const {
    Child driver(Command(WineSession::Get().winBuildDir() + "/nocdriver.exe", args), {});
    DriverResult r;
    r.exitCode = driver.WaitExit(Millis(30000)).value_or(-1);
    r.lines = SplitLines(driver.Output());
    return r;
  }

  // With a pipe to its standard input, as `watch` wants.
  std::unique_ptr<Child> StartDriver(const std::vector<std::string>& args) const {
    Child::Options o;
    o.stdinPipe = true;
    return std::make_unique<Child>(
        Command(WineSession::Get().winBuildDir() + "/nocdriver.exe", args), o);
  }

  // nocturo.exe with variables added to its environment and these arguments;
  // its output goes to `log`.
  std::unique_ptr<Child> StartNocturo(const std::string& exe, const std::string& log,
                                      const std::vector<std::string>& env,
                                      const std::vector<std::string>& args = {}) const {
    Child::Options o;
    o.stdoutFile = log;
    return std::make_unique<Child>(Command(exe, args, env), o);
  }

 private:
  std::string prefix_;
  std::string problem_;
};

// The clock of a session of its own, moved at will: its wineserver, Wine's
// desktop and services and what the test starts with `env` run under
// libfaketime, which reads the offset ("+0", "+3h", "+N" seconds) from
// `file` at each call. The keeper holds the server while this lives.
struct FakeClock {
  std::string file;
  std::vector<std::string> env;
  std::unique_ptr<Child> keeper;
  void Set(const std::string& offset) const { std::ofstream(file) << offset; }
};

// The copy's server ran regedit without the fake clock: it goes first. A
// process that holds the new one, started with the fake clock, starts Wine's
// own services with it too (and out of the program's trace); Wine's desktop
// and services come up under it before the program, once.
inline void StartFakeClock(const OwnSession& own, const std::string& dir, FakeClock& clock) {
  const std::string faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
  ASSERT_TRUE(std::filesystem::exists(faketime))
      << "no libfaketime: scripts/install-deps.sh installs it";
  own.EndServer();
  clock.file = dir + "/faketime";
  clock.Set("+0\n");
  clock.env = {"LD_PRELOAD=" + faketime, "FAKETIME_TIMESTAMP_FILE=" + clock.file,
               "FAKETIME_NO_CACHE=1", "FAKETIME_DONT_RESET=1"};
  const std::string driver = WineSession::Get().winBuildDir() + "/nocdriver.exe";
  clock.keeper = std::make_unique<Child>(
      own.Command(driver, {"hold"}, clock.env),
      Child::Options{.stdoutFile = dir + "/keeper.log", .stdinPipe = false, .quiet = true});
  Child started(own.Command(driver, {"windows"}, clock.env),
                {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
  ASSERT_EQ(started.WaitExit(kColdAppear), 0) << "the session of its own does not start";
}

// The fixture of the tests that drive a schedule: the driver on the shared
// session, and Wine's relay trace of the power calls on request.
class ActionTest : public NocturoTest {
 protected:
  void SetUp() override {
    NocturoTest::SetUp();
    drive_ = [this](const std::vector<std::string>& args) { return Driver(args); };
  }

  void TearDown() override {
    if (relaySet_) {
      Child reg(session().WineCommand(
                    "reg", {"delete", "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude", "/f"}),
                {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
      reg.WaitExit(Millis(30000));
    }
    NocturoTest::TearDown();
  }

  // Relay tracing of these calls in the shared session, for the processes
  // started with kRelayEnv; the others are not affected.
  // A Wine process the tests start now and then ends at once with code 1 on
  // a loaded machine (reg add here, once): the setting is written again,
  // three times at most.
  void Trace(const std::string& calls) {
    relaySet_ = true;
    std::optional<int> code;
    for (int attempt = 0; attempt < 3 && code != 0; ++attempt) {
      Child reg(session().WineCommand("reg", {"add", "HKCU\\Software\\Wine\\Debug", "/v",
                                              "RelayInclude", "/d", calls, "/f"}),
                {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
      code = reg.WaitExit(Millis(30000));
    }
    ASSERT_EQ(code, 0) << "setting RelayInclude";
  }
  // The power calls.
  void TraceActions() { Trace(kRelayInclude); }

  std::string TestDir() const { return std::filesystem::path(exePath()).parent_path().string(); }

  Drive drive_;
  bool relaySet_ = false;
};

}  // namespace nocturo::it
