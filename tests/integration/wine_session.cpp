#include "wine_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace nocturo::it {
namespace {

// Used for the failure message in SetWindowsVersion; the change itself is made by the shell
// helper.
constexpr const char* kKeyPrefix = "HKCU\\Software\\Wine\\AppDefaults\\nocturo.exe";

// Turns \t, \n and \r back into control characters; another escaped character stands for itself,
// so a doubled backslash gives one. A lone backslash at the end is kept.
std::string Unescape(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      r += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    } else {
      r += s[i];
    }
  }
  return r;
}

}  // namespace

// ---- Child ---------------------------------------------------------------

Child::Child(const std::vector<std::string>& argv, const Options& options) {
  // -1 marks a pipe that was not opened, which the closing code below and the other methods test
  // for.
  int outPipe[2] = {-1, -1};
  int inPipe[2] = {-1, -1};
  // Close-on-exec everywhere: a Wine process passes every inherited
  // descriptor on to the services it starts, which would hold our pipes open.
  if (options.stdoutFile.empty() && pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (options.stdinPipe && pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // The pointers refer to argv's own strings, which stay alive through the exec; execvp needs the
  // null pointer at the end.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // Taken before the fork so that the child can compare it with getppid().
  pid_t parent = getpid();
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Nothing outlives the test program, even when it crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would come; a changed parent shows
    // that, and the child quits.
    if (getppid() != parent) _exit(127);
    int devnull = open("/dev/null", O_RDWR);
    // dup2 clears close-on-exec on the copy, so the standard descriptors survive the exec while
    // the pipe's original ends are closed.
    dup2(options.stdinPipe ? inPipe[0] : devnull, 0);
    if (options.stdoutFile.empty()) {
      dup2(outPipe[1], 1);
      // With a pipe, stderr goes to the test's own stderr unless quiet is set; with a file, both
      // streams go into it and quiet has no effect.
      if (options.quiet) dup2(devnull, 2);
    } else {
      // Appending keeps earlier output when a test starts the program twice or the keeper is
      // restarted.
      int f = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      dup2(f, 1);
      dup2(f, 2);
    }
    execvp(args[0], args.data());
    // Reached when the exec fails. _exit skips the exit handlers and stream buffers copied from
    // the test program, and the caller sees code 127.
    _exit(127);
  }
  // The parent drops the child's ends; holding the write end itself would keep it from ever seeing
  // end of file on the output.
  if (outPipe[1] >= 0) close(outPipe[1]);
  if (inPipe[0] >= 0) close(inPipe[0]);
  out_ = outPipe[0];
  in_ = inPipe[1];
  // Lets Drain read until the pipe is empty without blocking on the last read.
  if (out_ >= 0) fcntl(out_, F_SETFL, O_NONBLOCK);
}

// Kills and reaps the process before closing the pipes, so a Child that goes out of scope leaves
// no running process or zombie.
Child::~Child() {
  Kill();
  CloseInput();
  if (out_ >= 0) close(out_);
}

// Records the end once. A set ended_ keeps Running and Kill from using the pid again, which the
// system may have reused after the wait.
void Child::Reap(int status) {
  ended_ = Clock::now();
  if (WIFEXITED(status)) {
    exitCode_ = WEXITSTATUS(status);
  } else {
    // The exit code is not set here; WaitExit reports a signalled process as having no code.
    signalled_ = true;
  }
}

// Does not block, and reaps the process as a side effect when it has ended.
bool Child::Running() {
  if (ended_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
  return !ended_;
}

void Child::Drain(int timeoutMs) {
  if (out_ < 0) {
    // Without a pipe there is nothing to poll, so the time is slept away; otherwise WaitExit's
    // loop would spin.
    if (timeoutMs > 0) std::this_thread::sleep_for(Millis(timeoutMs));
    return;
  }
  pollfd p{out_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(out_, buf, sizeof buf);
    // Zero means end of file and a negative result usually an empty pipe; both end this round.
    if (n <= 0) break;
    output_.append(buf, static_cast<size_t>(n));
  }
}

// Keeps emptying the pipe while it waits, since a child blocked on a full pipe would not exit.
// Returns nothing for a process that was signalled or is still running at the deadline, and does
// not kill the latter.
std::optional<int> Child::WaitExit(Millis bound) {
  auto deadline = Clock::now() + bound;
  while (Running() && Clock::now() < deadline) Drain(5);
  // Collects what was written between the last poll and the exit.
  Drain(0);
  if (Running() || signalled_) return std::nullopt;
  return exitCode_;
}

void Child::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // A blocking wait is fine here because SIGKILL cannot be caught or ignored.
  if (waitpid(pid_, &status, 0) == pid_) Reap(status);
}

void Child::CloseInput() {
  if (in_ >= 0) close(in_);
  // Makes a second call harmless: the destructor calls this again, and the old number may by then
  // belong to another file.
  in_ = -1;
}

// Returns the output gathered since the start, not just the new part. It stays empty when the
// output goes to a file.
const std::string& Child::Output() {
  Drain(0);
  return output_;
}

// Returns the first line of the output without consuming it, so a repeated call gives the same
// line again.
std::optional<std::string> Child::WaitLine(Millis bound) {
  auto deadline = Clock::now() + bound;
  for (;;) {
    size_t eol = output_.find('\n');
    if (eol != std::string::npos) return output_.substr(0, eol);
    if (Clock::now() >= deadline || !Running()) {
      // The process may have written its line just before it ended, so the pipe is read once more
      // before giving up.
      Drain(0);
      eol = output_.find('\n');
      if (eol != std::string::npos) return output_.substr(0, eol);
      return std::nullopt;
    }
    Drain(5);
  }
}

bool Child::WaitForLine(const std::string& line, Millis bound) {
  auto deadline = Clock::now() + bound;
  // The added newline lets the first line match too. "ready\nend\n" is searched for "\nend\n", so
  // a half-written "end" or a longer line containing it does not count.
  auto written = [&] { return ("\n" + output_).find("\n" + line + "\n") != std::string::npos; };
  for (;;) {
    Drain(5);
    if (written()) return true;
    if (Clock::now() >= deadline || !Running()) {
      Drain(0);
      return written();
    }
  }
}

// ---- parsing -------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of Windows line ends, which would otherwise stick to the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    // Splitting comes before unescaping, so a tab inside a caption, written as \t, does not start
    // a new field. For the last field tab is npos, and substr stops at the end of the line.
    fields.push_back(Unescape(line.substr(start, tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::vector<ControlInfo> ParseControls(const std::vector<std::string>& lines) {
  std::vector<ControlInfo> out;
  for (const std::string& line : lines) {
    std::vector<std::string> f = SplitFields(line);
    // A wrong column count fails the test but lets the remaining lines be parsed, so the failure
    // output stays useful.
    if (f.size() != 13) {
      ADD_FAILURE() << "unexpected line from the driver: " << line;
      continue;
    }
    ControlInfo c;
    c.hwnd = f[0];
    c.cls = f[1];
    c.id = std::stoi(f[2]);
    c.type = f[3];
    c.enabled = f[4] == "1";
    c.visible = f[5] == "1";
    c.focused = f[6] == "1";
    // "-" becomes -1, which keeps a control without a check state apart from an unchecked one, 0.
    c.check = f[7] == "-" ? -1 : std::stoi(f[7]);
    c.rect = {std::stoi(f[8]), std::stoi(f[9]), std::stoi(f[10]), std::stoi(f[11])};
    c.text = f[12];
    out.push_back(c);
  }
  return out;
}

std::vector<WindowInfo> ParseWindows(const std::vector<std::string>& lines,
                                     bool withVisibleColumn) {
  std::vector<WindowInfo> out;
  // The two kinds of listing differ by the visible column; without it, w.visible keeps its
  // default.
  size_t columns = withVisibleColumn ? 5 : 4;
  for (const std::string& line : lines) {
    std::vector<std::string> f = SplitFields(line);
    if (f.size() != columns) continue;  // "ready" and the like
    WindowInfo w;
    size_t i = 0;
    w.hwnd = f[i++];
    w.cls = f[i++];
    if (withVisibleColumn) w.visible = f[i++] == "1";
    w.pid = static_cast<unsigned>(std::stoul(f[i++]));
    w.title = f[i++];
    out.push_back(w);
  }
  return out;
}

// ---- WineSession ----------------------------------------------------------

WineSession& WineSession::Get() {
  static WineSession* session = new WineSession;  // owned by gtest once registered
  return *session;
}

std::vector<std::string> WineSession::WineCommand(const std::string& exe,
                                                  const std::vector<std::string>& args) const {
  std::vector<std::string> argv{wineLoader_, exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

DriverResult WineSession::Driver(const std::vector<std::string>& args, Millis bound) const {
  std::vector<std::string> withEnd{"--end"};
  withEnd.insert(withEnd.end(), args.begin(), args.end());
  const std::string endMark = "nocdriver-end\t";
  const Clock::time_point deadline = Clock::now() + bound;
  // A run that printed nothing, not even its end line, never ran (Wine ended
  // the process before the driver's code): it is started again, a few times
  // within the bound. Nothing was done then, so the run again is the first.
  for (int attempt = 1;; ++attempt) {
    Child driver(WineCommand(winBuildDir_ + "/nocdriver.exe", withEnd), {});
    DriverResult r;
    std::optional<int> code = driver.WaitExit(
        std::max(Millis(0), std::chrono::duration_cast<Millis>(deadline - Clock::now())));
    r.exitCode = code.value_or(-1);
    r.lines = SplitLines(driver.Output());
    if (!r.lines.empty() && r.lines.back().rfind(endMark, 0) == 0) {
      // The driver's own verdict, whatever Wine's exit made of the code.
      r.exitCode = std::stoi(r.lines.back().substr(endMark.size()));
      r.lines.pop_back();
      return r;
    }
    if (!r.lines.empty() || !code.has_value() || attempt == 3 || Clock::now() >= deadline) return r;
    const auto ms = std::chrono::duration_cast<Millis>(Clock::now() - driver.started()).count();
    std::cerr << "nocdriver did not run (exit code " << r.exitCode << " after " << ms
              << " ms, no output): started again\n";
  }
}

std::unique_ptr<Child> WineSession::StartDriver(const std::vector<std::string>& args) const {
  Child::Options o;
  // The open pipe lets the caller end the driver later through CloseInput, as StopWatch does.
  o.stdinPipe = true;
  return std::make_unique<Child>(WineCommand(winBuildDir_ + "/nocdriver.exe", args), o);
}

// In bash -c the argument "_" fills $0, so the script's path arrives as $1 and the version as $2.
void WineSession::SetWindowsVersion(const std::string& version) const {
  // The script's helper, so that the tests and a developer's shell agree.
  Child reg({"bash", "-c", ". \"$1\" && noc_wine_version \"$2\"", "_",
             repo_ + "/scripts/wine-env.sh", version},
            {});
  // A timeout leaves this empty, which does not equal 0 and so fails the assertion as well.
  std::optional<int> code = reg.WaitExit(Millis(30000));
  ASSERT_EQ(code, 0) << "setting the Windows version " << version << " under " << kKeyPrefix;
}

void WineSession::StartKeeper() {
  Child::Options o;
  // The keeper's output goes to a file because nobody reads a pipe of this long-running process,
  // and a full one would block it.
  o.stdoutFile = workRoot_ + "/keeper.log";
  keeper_ = std::make_unique<Child>(WineCommand(winBuildDir_ + "/nocdriver.exe", {"hold"}), o);
  // One command to its end: the wineserver and Wine's own services are up
  // before the first test measures anything.
  DriverResult r = Driver({"windows"}, Millis(60000));
  if (r.exitCode != 0) problem_ = "the driver does not run under Wine (nocdriver windows failed)";
}

// The order matters: the keeper goes first, -k ends the server, and -w waits until it is really
// gone, so the new keeper does not attach to a dying server.
void WineSession::Reset() {
  keeper_.reset();
  Child kill({wineServer_, "-k"}, {});
  kill.WaitExit(Millis(30000));
  Child wait({wineServer_, "-w"}, {});
  wait.WaitExit(Millis(30000));
  StartKeeper();
}

void WineSession::SetUp() {
  repo_ = NOCTURO_SOURCE_DIR;
  winBuildDir_ = NOCTURO_WIN_BUILD_DIR;
  workRoot_ = NOCTURO_TEST_WORK_DIR;
  fs::create_directories(workRoot_);

  if (!fs::exists(winBuildDir_ + "/nocdriver.exe")) {
    problem_ = "no " + winBuildDir_ +
               "/nocdriver.exe: build the Windows side first (cmake --build --preset mingw64)";
    return;
  }

  // The same environment a developer gets from `. scripts/wine-env.sh`,
  // with the prefix created and configured if needed.
  Child env({"bash", repo_ + "/scripts/wine-env.sh", "env"}, {});
  std::optional<int> code = env.WaitExit(Millis(300000));
  if (code != 0) {
    problem_ = "scripts/wine-env.sh env failed";
    return;
  }
  for (const std::string& line : SplitLines(env.Output())) {
    // Splits at the first "=", so a value may contain further ones. The variables go into the test
    // program's own environment, from which later children inherit them.
    size_t eq = line.find('=');
    if (eq != std::string::npos) setenv(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), 1);
  }
  // LC_ALL overrides LANG and the other LC_ variables, so it has to go for those to take effect.
  unsetenv("LC_ALL");
  if (const char* loader = getenv("WINELOADER")) wineLoader_ = loader;
  if (const char* server = getenv("WINESERVER")) wineServer_ = server;

  // A private display, whatever the caller has: the tests neither depend on
  // nor disturb a desktop. Xvfb picks a free display number and reports it.
  xvfb_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"},
      Child::Options{.stdoutFile = {}, .stdinPipe = false, .quiet = true});
  std::optional<std::string> display = xvfb_->WaitLine(Millis(20000));
  if (!display || display->empty()) {
    problem_ = "Xvfb did not start";
    return;
  }
  // A reported "99" becomes ":99". This must precede Reset, whose Wine processes inherit the
  // variable.
  setenv("DISPLAY", (":" + *display).c_str(), 1);

  // The prefix belongs to the tests while they run: nothing left over from
  // another session may hold the program's mutex or windows.
  Reset();
}

// The display goes last, after the Wine processes that draw on it have been ended.
void WineSession::TearDown() {
  keeper_.reset();
  Child kill({wineServer_, "-k"}, {});
  kill.WaitExit(Millis(30000));
  xvfb_.reset();
}

// ---- NocturoTest -----------------------------------------------------------

void NocturoTest::SetUp() {
  ASSERT_EQ(session().problem(), "") << "the Wine session is not usable";
  // NOCTURO_TEST_EXE runs the tests against another build of the exe, such
  // as one from before a change, to see a test fail where it should.
  const char* other = std::getenv("NOCTURO_TEST_EXE");
  std::string built = other && *other ? other : session().winBuildDir() + "/nocturo.exe";
  ASSERT_TRUE(fs::exists(built)) << "no " << built
                                 << ": build it first (cmake --build --preset mingw64)";
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests have slashes in their names, which would create nested directories.
  for (char& c : name)
    if (c == '/') c = '_';
  dir_ = session().workRoot() + "/" + name;
  // Clears the directory of an earlier run. TearDown leaves it in place, so logs can still be read
  // afterwards.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  // Its own copy: the settings file lives beside the exe, and Wine's version
  // setting is keyed by the file name, which stays nocturo.exe.
  exe_ = dir_ + "/nocturo.exe";
  fs::copy_file(built, exe_);
}

void NocturoTest::MoveExeTo(const std::string& dir) {
  fs::create_directories(dir);
  const std::string moved = dir + "/nocturo.exe";
  // A copy and a removal: the folder may be on another file system.
  fs::copy_file(exe_, moved);
  fs::remove(exe_);
  exe_ = moved;
}

void NocturoTest::TearDown() {
  if (!session().problem().empty()) return;
  // Noted before the list is cleared, because the decision about a reset below needs it.
  bool started = !children_.empty();
  bool leftovers = false;
  for (auto& c : children_) {
    // Checked before Kill, which would hide that the program had not ended by itself.
    if (c->Running()) leftovers = true;
    c->Kill();
  }
  children_.clear();
  if (versionSet_) session().SetWindowsVersion("default");
  // A window that outlived its process (or a process we did not start):
  // begin the next test from a clean session.
  DriverResult r = Driver({"windows"});
  for (const WindowInfo& w : ParseWindows(r.lines, true))
    if (w.visible && w.title == kTitle) leftovers = true;
  // A reset is slow, so it is kept for a surviving process or window, or a failed test that
  // started the program.
  if (leftovers || (started && HasFailure())) {
    if (HasFailure() && fs::exists(dir_ + "/nocturo.log")) {
      std::ifstream log(dir_ + "/nocturo.log");
      std::cerr << "---- Wine output of nocturo.exe ----\n" << log.rdbuf() << "\n";
    }
    session().Reset();
  }
}

Child& NocturoTest::StartNocturo(const std::vector<std::string>& args) {
  Child::Options o;
  o.stdoutFile = dir_ + "/nocturo.log";
  children_.push_back(std::make_unique<Child>(session().WineCommand(exe_, args), o));
  // The Child lives on the heap, so this reference stays valid when more are started; it ends with
  // TearDown.
  return *children_.back();
}

bool NocturoTest::WaitMainWindow(Millis bound) {
  return Driver({"--class", kMainClass, "wait", kTitle, std::to_string(bound.count())}).exitCode ==
         0;
}

bool NocturoTest::WaitMainWindowGone(Millis bound) {
  return Driver({"--class", kMainClass, "gone", kTitle, std::to_string(bound.count())}).exitCode ==
         0;
}

std::vector<ControlInfo> NocturoTest::MainControls() {
  DriverResult r = Driver({"--class", kMainClass, "list", kTitle});
  EXPECT_EQ(r.exitCode, 0) << "nocdriver list " << kTitle;
  return ParseControls(r.lines);
}

// Expects exactly one match. None or several fail the test without stopping it, and the caller
// then gets an empty control or the first match.
ControlInfo NocturoTest::Control(const std::vector<ControlInfo>& all, const std::string& text) {
  std::vector<ControlInfo> found;
  for (const ControlInfo& c : all)
    if (c.text == text) found.push_back(c);
  EXPECT_EQ(found.size(), 1u) << "controls captioned \"" << text << "\"";
  return found.empty() ? ControlInfo{} : found.front();
}

void NocturoTest::SetWindowsVersion(const std::string& version) {
  // Set before the attempt, so TearDown restores the default even if the change fails halfway.
  versionSet_ = true;
  session().SetWindowsVersion(version);
}

}  // namespace nocturo::it

namespace nocturo::it {

std::unique_ptr<Child> NocturoTest::StartWatch() {
  std::unique_ptr<Child> watch = session().StartDriver({"watch"});
  // Waiting for "ready" means that windows opened by the test's next step come after the watch has
  // started.
  EXPECT_EQ(watch->WaitLine(kAppear), "ready") << "nocdriver watch did not start";
  return watch;
}

std::vector<WindowInfo> NocturoTest::StopWatch(Child& watch) {
  watch.CloseInput();
  // Its "end" comes after its last look, and its output is then whole. The
  // process itself once failed to end within five seconds on a loaded
  // machine; nothing here needs it to.
  EXPECT_TRUE(watch.WaitForLine("end", kExit)) << "nocdriver watch did not finish";
  // Without this the process could linger until the Child is destroyed; its output is already
  // complete, so killing it loses nothing.
  if (!watch.WaitExit(Millis(1000))) watch.Kill();
  return ParseWindows(SplitLines(watch.Output()), false);
}

}  // namespace nocturo::it

namespace nocturo::it {

Child& NocturoTest::StartNocturoWithEnv(const std::vector<std::string>& env,
                                        const std::vector<std::string>& args) {
  Child::Options o;
  o.stdoutFile = dir_ + "/nocturo.log";
  // Going through env(1) gives the variables to this one process tree and leaves the test program
  // and later driver calls unchanged.
  std::vector<std::string> argv{"env"};
  argv.insert(argv.end(), env.begin(), env.end());
  std::vector<std::string> wine = session().WineCommand(exe_, args);
  argv.insert(argv.end(), wine.begin(), wine.end());
  children_.push_back(std::make_unique<Child>(argv, o));
  return *children_.back();
}

// Reads the file afresh each time, so a test can poll it while the program is still writing.
std::string NocturoTest::NocturoLog() const {
  std::ifstream log(dir_ + "/nocturo.log", std::ios::binary);
  std::ostringstream text;
  text << log.rdbuf();
  return text.str();
}

}  // namespace nocturo::it
