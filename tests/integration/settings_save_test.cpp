// Saving the defaults under Wine where the file system gets in the way: the
// exe in folders of long paths, another program holding the settings file
// open, a disk that fills part-way, the file as a hard or symbolic link.
// Each save is done or refused with the system's reason; the program lives
// on with its schedule, and the folder holds nothing it did not hold before
// but the new file.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;
using startup::BoxLines;
using startup::kMessageBox;
using startup::WindowsPath;

constexpr const char* kBefore = "; mine\r\n[default]\r\ncount=20\r\n[keep]\r\na=b\r\n";
// What 設定 writes over it with the dialog's values unchanged: the six lines,
// everything else kept.
constexpr const char* kAfter =
    "; mine\r\n[default]\r\nCount=20\r\ncommand=shutdown\r\nTime=0:30:00\r\nmode=after\r\n"
    "[keep]\r\na=b\r\n[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, but the log the tests keep of Wine's output.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  names.erase("nocturo.log");
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

class SettingsSaveTest : public ActionTest {
 protected:
  fs::path Ini() const { return fs::path(exePath()).replace_extension(".ini"); }

  void OpenDialog() {
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "デフォルト設定"));
    ASSERT_EQ(Driver(On(kDefaults, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no dialog";
  }

  // 設定 in the dialog: the box that follows it (its text lines), none when
  // the dialog closed without one.
  std::vector<std::string> Confirm() {
    ClickOn(drive_, kDefaults, "設定");
    std::vector<std::string> box;
    EXPECT_TRUE(WaitUntil(
        [&] {
          if (Driver(On(kMessageBox, {"wait", "Nocturo", "0"})).exitCode == 0) {
            box = BoxLines(Driver(On(kMessageBox, {"msgbox", "Nocturo"})));
            return !box.empty();
          }
          return Driver(On(kDefaults, {"gone", "Nocturo", "0"})).exitCode == 0;
        },
        Millis(8000)))
        << "neither saved nor refused";
    if (!box.empty()) {
      EXPECT_EQ(Driver(On(kMessageBox, {"press", "Nocturo", "1"})).exitCode, 0);
      EXPECT_EQ(Driver(On(kMessageBox, {"gone", "Nocturo", "3000"})).exitCode, 0);
    }
    EXPECT_EQ(Driver(On(kDefaults, {"gone", "Nocturo", "3000"})).exitCode, 0) << "dialog stays";
    return box;
  }

  static std::string BoxText(const std::vector<std::string>& box) {
    return box.empty() ? std::string() : box[0];
  }

  void Arm() {
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "設定"})).exitCode, 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && !s->visible && TrayShown(drive_);
        },
        Millis(5000)))
        << "arming did not put the program into the tray";
    ASSERT_NO_FATAL_FAILURE(DoubleClickTrayIcon(drive_));
    ASSERT_TRUE(WaitUntil(
        [&] {
          std::optional<WindowState> s = StateOf(drive_, kMain);
          return s && s->visible && !s->iconic;
        },
        Millis(5000)))
        << "not back from the tray";
  }

  // Still armed: 停止 in place of 設定.
  bool StillArmed() {
    return WaitUntil(
        [&] {
          const std::vector<ControlInfo> all = ListOf(drive_, kMain);
          const ControlInfo* stop = Find(all, "停止");
          return stop && stop->visible && stop->enabled;
        },
        Millis(3000));
  }

  void Disarm() {
    ASSERT_EQ(Driver(On(kMain, {"click", "Nocturo", "停止"})).exitCode, 0);
    std::vector<ControlInfo> all;
    ASSERT_TRUE(WaitDisarmed(drive_, all));
  }

  void CloseAndExpectExit(Child& app) {
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
};

// ---- long folders -------------------------------------------------------------

struct LongCase {
  std::size_t length;  // of the folder's Windows path
  bool armed;
};
void PrintTo(const LongCase& c, std::ostream* os) {
  *os << c.length << (c.armed ? " armed" : "");
}

class LongFolderTest : public SettingsSaveTest, public testing::WithParamInterface<LongCase> {};

// A folder whose Windows path ("Z:\...") has exactly `length` characters,
// inside `base`, of names of up to 100 characters.
fs::path FolderOfLength(const fs::path& base, std::size_t length) {
  fs::path dir = base;
  std::size_t now = WindowsPath(base).size();
  EXPECT_LT(now + 2, length);
  int part = 0;
  while (now < length) {
    const std::size_t left = length - now - 1;  // after the separator
    std::size_t name = left > 100 ? 100 : left;
    // Never a last name too short to stand alone.
    if (left > 100 && left - 100 < 3) name = 90;
    std::string text = std::to_string(++part) + "_";
    text += std::string(name - text.size(), 'l');
    dir /= text;
    now += 1 + name;
  }
  EXPECT_EQ(WindowsPath(dir).size(), length);
  return dir;
}

TEST_P(LongFolderTest, ASaveIsDoneOrRefusedWithTheReasonAndTheProgramLivesOn) {
  const LongCase c = GetParam();
  const fs::path dir = FolderOfLength(fs::path(TestDir()), c.length);
  MoveExeTo(dir.string());
  startup::WriteBytes(Ini(), kBefore);
  const std::set<std::string> before = Listing(dir);

  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow()) << "no window from a folder of " << c.length;
  if (c.armed) {
    ASSERT_NO_FATAL_FAILURE(Arm());
  }
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  const std::vector<std::string> box = Confirm();
  const std::string text = BoxText(box);
  std::cout << "[ folder " << c.length << (c.armed ? " armed" : "") << " ] "
            << (text.empty() ? "saved" : text) << "\n";
  if (text.empty()) {
    EXPECT_EQ(ReadAll(Ini()), kAfter);
  } else {
    // Refused: the file as it was, and the system's reason after the words.
    EXPECT_EQ(ReadAll(Ini()), kBefore);
    EXPECT_NE(text.find("を作成できません\n"), std::string::npos) << text;
  }
  EXPECT_EQ(Listing(dir), before) << Joined(Listing(dir));
  // Alive, and the schedule too.
  EXPECT_TRUE(app.Running());
  EXPECT_FALSE(ListOf(drive_, kMain).empty()) << "no main window";
  if (c.armed) {
    EXPECT_TRUE(StillArmed()) << "the schedule was dropped";
    ASSERT_NO_FATAL_FAILURE(Disarm());
  }
  CloseAndExpectExit(app);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongFolderTest,
                         ::testing::Values(LongCase{250, false}, LongCase{258, false},
                                           LongCase{270, false}, LongCase{330, false},
                                           LongCase{250, true}, LongCase{258, true},
                                           LongCase{270, true}, LongCase{330, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.length) +
                                  (info.param.armed ? "Armed" : "");
                         });

// ---- another program holds the file open -----------------------------------

struct HeldCase {
  const char* name;
  const char* share;  // nocdriver lock's
  bool armed = false;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldOpenTest : public SettingsSaveTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldOpenTest, ASaveIsDoneOrRefusedWithTheSystemsReasonAndLeavesNothing) {
  const HeldCase c = GetParam();
  startup::WriteBytes(Ini(), kBefore);
  const fs::path dir = fs::path(exePath()).parent_path();
  const std::set<std::string> before = Listing(dir);
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  if (c.armed) {
    ASSERT_NO_FATAL_FAILURE(Arm());
  }

  std::vector<std::string> lock{"lock", WindowsPath(Ini())};
  if (*c.share) lock.push_back(c.share);
  std::unique_ptr<Child> locker = session().StartDriver(lock);
  ASSERT_EQ(locker->WaitLine(kAppear), "locked");

  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "デフォルト設定"));
  // Either the dialog, or (nothing can read the file) the box that says why.
  std::vector<std::string> box;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (Driver(On(kMessageBox, {"wait", "Nocturo", "0"})).exitCode == 0) {
          box = BoxLines(Driver(On(kMessageBox, {"msgbox", "Nocturo"})));
          return !box.empty();
        }
        return Driver(On(kDefaults, {"wait", "Nocturo", "0"})).exitCode == 0;
      },
      Millis(8000)));
  if (!box.empty()) {
    ASSERT_EQ(Driver(On(kMessageBox, {"press", "Nocturo", "1"})).exitCode, 0);
  } else {
    box = Confirm();
  }
  const std::string text = BoxText(box);
  std::cout << "[ held open, sharing " << (*c.share ? c.share : "nothing")
            << (c.armed ? ", armed" : "") << " ] " << (text.empty() ? "saved" : text) << "\n"
            << "  INI before: " << std::string(kBefore).size() << " bytes; folder before: "
            << Joined(before) << "\n"
            << "  INI after: " << ReadAll(Ini()).size() << " bytes, "
            << (ReadAll(Ini()) == kBefore ? "as before" : "the new content")
            << "; folder after: " << Joined(Listing(dir)) << "\n";
  if (!text.empty()) {
    EXPECT_EQ(ReadAll(Ini()), kBefore);
    // The words, then the system's reason on a line of its own.
    const std::size_t end = text.find('\n');
    ASSERT_NE(end, std::string::npos) << "no reason: " << text;
    EXPECT_GT(text.size(), end + 1) << text;
  } else {
    EXPECT_EQ(ReadAll(Ini()), kAfter);
  }
  EXPECT_EQ(Listing(dir), before) << Joined(Listing(dir));
  locker->CloseInput();
  ASSERT_TRUE(locker->WaitExit(kExit).has_value());
  EXPECT_EQ(Listing(dir), before) << "after the other program let go: " << Joined(Listing(dir));
  EXPECT_TRUE(app.Running());
  if (c.armed) {
    EXPECT_TRUE(StillArmed()) << "the schedule was dropped";
    ASSERT_NO_FATAL_FAILURE(Disarm());
  }
  CloseAndExpectExit(app);
}

INSTANTIATE_TEST_SUITE_P(Sharing, HeldOpenTest,
                         ::testing::Values(HeldCase{"Read", "read"},
                                           HeldCase{"ReadDelete", "read+delete"},
                                           HeldCase{"Nothing", ""},
                                           HeldCase{"ReadArmed", "read", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a disk that fills part-way -------------------------------------------------

// A small file system of its own (tmpfs, which needs root), the exe and a
// 320 KB settings file on it, and 100 to 200 KB left free: the new copy
// fills the disk part-way.
class FullDiskTest : public SettingsSaveTest {
 protected:
  void TearDown() override {
    SettingsSaveTest::TearDown();
    if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  fs::path mountPoint_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, ASaveThatFillsTheDiskIsRefusedForThatAndTheFileIsAsItWas) {
  mountPoint_ = fs::path(TestDir()) / "small";
  fs::create_directories(mountPoint_);
  const std::uintmax_t exeSize = fs::file_size(exePath());
  const std::string size = std::to_string((exeSize + 320 * 1024 + 160 * 1024) / 4096 * 4096 + 4096);
  if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (root only)";
  mounted_ = true;
  MoveExeTo(mountPoint_.string());
  std::string big = "; mine\r\n[default]\r\ncount=20\r\n[keep]\r\n";
  while (big.size() < 320 * 1024) big += "k" + std::to_string(big.size()) + "=" + std::string(60, 'v') + "\r\n";
  startup::WriteBytes(Ini(), big);
  // The rest of the disk filled but for about 150 KB.
  struct statvfs fsInfo {};
  ASSERT_EQ(::statvfs(mountPoint_.c_str(), &fsInfo), 0);
  const std::uintmax_t free = std::uintmax_t{fsInfo.f_bavail} * fsInfo.f_frsize;
  if (free > 150 * 1024) startup::WriteBytes(mountPoint_ / "filler", std::string(free - 150 * 1024, 'f'));
  ASSERT_EQ(::statvfs(mountPoint_.c_str(), &fsInfo), 0);
  const std::uintmax_t left = std::uintmax_t{fsInfo.f_bavail} * fsInfo.f_frsize;
  const std::set<std::string> before = Listing(mountPoint_);

  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  const std::string text = BoxText(Confirm());
  std::cout << "[ disk full part-way, " << left / 1024 << " KB free, INI " << big.size() / 1024
            << " KB ] " << text << "\n"
            << "  folder before: " << Joined(before) << "; INI after: " << ReadAll(Ini()).size()
            << " bytes, " << (ReadAll(Ini()) == big ? "as before" : "CHANGED")
            << "; folder after: " << Joined(Listing(mountPoint_)) << "\n";
  EXPECT_NE(text.find("を作成できません\n"), std::string::npos) << text;
  // The reason is the disk's (the prefix speaks Japanese), not a stale one
  // of an earlier call ("ファイルはすでに存在します。").
  EXPECT_NE(text.find("\nディスク"), std::string::npos) << "not the disk's reason: " << text;
  EXPECT_TRUE(ReadAll(Ini()) == big) << "the file changed";
  EXPECT_EQ(Listing(mountPoint_), before) << Joined(Listing(mountPoint_));
  EXPECT_TRUE(app.Running());
  CloseAndExpectExit(app);
}

// ---- links ------------------------------------------------------------------------

// The file beside the exe a hard link of one kept in another folder (as a
// package manager keeps a portable program's settings): the save reaches both
// names, the link stays, nothing is left beside either.
TEST_F(SettingsSaveTest, AHardLinkedFileIsSavedInPlaceAndStaysLinked) {
  const fs::path persist = fs::path(TestDir()) / "persist" / "nocturo.ini";
  fs::create_directories(persist.parent_path());
  startup::WriteBytes(persist, kBefore);
  fs::create_hard_link(persist, Ini());
  const std::set<std::string> before = Listing(fs::path(exePath()).parent_path());
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_EQ(BoxText(Confirm()), "");
  EXPECT_EQ(ReadAll(Ini()), kAfter);
  EXPECT_EQ(ReadAll(persist), kAfter);
  EXPECT_EQ(fs::hard_link_count(persist), 2u);
  EXPECT_EQ(Listing(fs::path(exePath()).parent_path()), before);
  EXPECT_EQ(Listing(persist.parent_path()), std::set<std::string>{"nocturo.ini"});
  CloseAndExpectExit(app);
}

// Which road each save takes under Wine, read from the trace: a plain file
// is replaced by a rename (MoveFileExW onto it) and never written in place;
// a hard-linked one is written in place (its end set) and never renamed over.
class SaveRoadTest : public SettingsSaveTest {
 protected:
  std::vector<TracedCall> SaveTraced() {
    Trace("kernel32.MoveFileExW;kernel32.SetEndOfFile");
    Child& app = StartNocturoWithEnv(kRelayEnv);
    EXPECT_TRUE(WaitMainWindow());
    OpenDialog();
    EXPECT_EQ(BoxText(Confirm()), "");
    EXPECT_EQ(ReadAll(Ini()), kAfter);
    CloseAndExpectExit(app);
    return TracedCalls(NocturoLog());
  }
  static std::vector<TracedCall> Moves(const std::vector<TracedCall>& calls) {
    std::vector<TracedCall> moves;
    for (const TracedCall& c : calls)
      if (c.fn == "MoveFileExW") moves.push_back(c);
    return moves;
  }
};

TEST_F(SaveRoadTest, APlainFileIsReplacedByARename) {
  startup::WriteBytes(Ini(), kBefore);
  const std::vector<TracedCall> calls = SaveTraced();
  EXPECT_FALSE(CallsAny(calls, "SetEndOfFile")) << Listing(calls);
  const std::vector<TracedCall> moves = Moves(calls);
  ASSERT_EQ(moves.size(), 1u) << Listing(calls);
  EXPECT_NE(moves[0].args.at(0).find("nocturo.ini.1.tmp"), std::string::npos) << moves[0];
}

TEST_F(SaveRoadTest, AHardLinkedFileIsWrittenInPlace) {
  const fs::path persist = fs::path(TestDir()) / "persist" / "nocturo.ini";
  fs::create_directories(persist.parent_path());
  startup::WriteBytes(persist, kBefore);
  fs::create_hard_link(persist, Ini());
  const std::vector<TracedCall> calls = SaveTraced();
  EXPECT_TRUE(CallsAny(calls, "SetEndOfFile")) << Listing(calls);
  // The only rename puts the previous content under the backup's name.
  const std::vector<TracedCall> moves = Moves(calls);
  ASSERT_EQ(moves.size(), 1u) << Listing(calls);
  EXPECT_NE(moves[0].args.at(1).find("nocturo.ini.previous"), std::string::npos) << moves[0];
  EXPECT_EQ(fs::hard_link_count(persist), 2u);
}

// The file beside the exe a symbolic link to one in a synced folder.
TEST_F(SettingsSaveTest, ASymbolicLinkStaysALinkAndItsTargetIsSaved) {
  const fs::path synced = fs::path(TestDir()) / "synced" / "nocturo.ini";
  fs::create_directories(synced.parent_path());
  startup::WriteBytes(synced, kBefore);
  fs::create_symlink("synced/nocturo.ini", Ini());
  const std::set<std::string> before = Listing(fs::path(exePath()).parent_path());
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_EQ(BoxText(Confirm()), "");
  EXPECT_TRUE(fs::is_symlink(Ini())) << "the link became a plain file";
  EXPECT_EQ(ReadAll(synced), kAfter);
  EXPECT_EQ(Listing(fs::path(exePath()).parent_path()), before);
  EXPECT_EQ(Listing(synced.parent_path()), std::set<std::string>{"nocturo.ini"});
  CloseAndExpectExit(app);
}

// A save in place stopped part-way left the previous content in the backup:
// the next start reads the backup, says so, and the next save puts the file
// right and removes the backup.
TEST_F(SettingsSaveTest, ABackupLeftByAnInterruptedSaveIsReadAndReported) {
  startup::WriteBytes(Ini(), "[default]\r\nCount=4");  // cut short
  const fs::path backup = Ini().string() + ".previous";
  startup::WriteBytes(backup, kBefore);
  Child& app = StartNocturo();
  ASSERT_EQ(Driver(On(kMessageBox, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no notice";
  const std::vector<std::string> box = BoxLines(Driver(On(kMessageBox, {"msgbox", "Nocturo"})));
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box[0], "text\t前回の設定の保存が途中で止まったため、ファイル " +
                        WindowsPath(Ini()) + " の前の内容を控え " + WindowsPath(backup) +
                        " から読み込みました。次に設定を保存すると、控えは消えます。");
  ASSERT_EQ(Driver(On(kMessageBox, {"press", "Nocturo", "1"})).exitCode, 0);
  ASSERT_TRUE(WaitMainWindow());
  // The box went first: the window the click is for must be in front.
  ASSERT_TRUE(WaitForeground(drive_, kMain, Millis(5000))) << "the main window is not in front";
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_EQ(BoxText(Confirm()), "");
  EXPECT_EQ(ReadAll(Ini()), kAfter);
  EXPECT_FALSE(fs::exists(backup));
  CloseAndExpectExit(app);
}

}  // namespace
}  // namespace nocturo::it
