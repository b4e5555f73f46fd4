// The settings file beside nocturo.exe under Wine: its six values steer the
// first state in the user's locale and code page, a file that cannot be read
// is reported and the start goes on, and no content stops the program.
#include <filesystem>
#include <random>
#include <regex>

#include "file_encodings.h"
#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;
using namespace startup;

class SettingsTest : public NocturoTest {
 protected:
  fs::path SettingsFile() const { return SettingsFileOf(exePath()); }

  bool WaitFor(const std::vector<std::string>& window, Millis bound = kAppear) {
    return Driver(On(window, {"wait", kTitle, std::to_string(bound.count())})).exitCode == 0;
  }

  std::vector<ControlInfo> ControlsOf(const std::vector<std::string>& window) {
    DriverResult r = Driver(On(window, {"list", kTitle}));
    EXPECT_EQ(r.exitCode, 0) << "nocdriver list";
    return ParseControls(r.lines);
  }

  // A picker's value: "yyyy-mm-dd hh:mm:ss.mmm".
  std::string PickerValue(int index) {
    DriverResult r =
        Driver(On(kMain, {"getdt", kTitle, "SysDateTimePick32[" + std::to_string(index) + "]"}));
    return r.exitCode == 0 && !r.lines.empty() ? r.lines[0] : "";
  }

  // The message box that is up: its text and buttons, once it is there.
  std::vector<std::string> MessageBox() {
    EXPECT_TRUE(WaitFor(kMessageBox)) << "no message box";
    return BoxLines(Driver(On(kMessageBox, {"msgbox", kTitle})));
  }

  void PressOk() { ASSERT_EQ(Driver(On(kMessageBox, {"press", kTitle, "1"})).exitCode, 0); }

  // The count-down of a switch: the seconds it shows and its sentence; then
  // "中止" (in the shared session a count-down must never run out).
  void AbortCountDown(int& seconds, std::string& sentence) {
    ASSERT_TRUE(WaitFor(kCount)) << "no count-down";
    for (const ControlInfo& c : ControlsOf(kCount)) {
      if (std::regex_match(c.text, std::regex(R"(-?\d+)"))) seconds = std::stoi(c.text);
      if (c.text.rfind("秒後に", 0) == 0) sentence = c.text;
    }
    ASSERT_EQ(Driver(On(kCount, {"click", kTitle, "中止"})).exitCode, 0);
    ASSERT_EQ(Driver(On(kCount, {"gone", kTitle, "5000"})).exitCode, 0);
  }

  void CloseAndExpectExit(Child& app) {
    ASSERT_EQ(Driver(On(kMain, {"close", kTitle})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
};

// ---- the values and the locale -------------------------------------------------

struct LocaleCase {
  const char* name;
  const char* lang;
  const char* target;  // time of day of the target picker
  const char* shown;   // what the target time picker shows
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class SettingsLocaleTest : public SettingsTest, public testing::WithParamInterface<LocaleCase> {};

// One file for both locales: "午後 1:30" is 13:30 where 午後 is the
// afternoon designator, and no time elsewhere (then the built-in 0:30
// stands); "6:45 AM" is 6:45 everywhere.
TEST_P(SettingsLocaleTest, TheFileSetsTheDefaultActionAndBothMomentsInTheUsersLocale) {
  const LocaleCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFile(),
                                     "[Default]\r\ncommand=reboot\r\nTIME = " + kGogo +
                                         " 1:30\r\nmode=just\r\n\r\n[wakeup]\r\n"
                                         "time=6:45 AM\r\nmode=just\r\n"));
  Child& app = StartNocturoWithEnv({std::string("LANG=") + c.lang});
  ASSERT_TRUE(WaitFor(kMain));

  std::vector<ControlInfo> all = ControlsOf(kMain);
  EXPECT_EQ(Checked(all), (std::vector<std::string>{"再起動", "強制的に終了"}));
  const std::string target = PickerValue(1), wake = PickerValue(3);
  EXPECT_EQ(target.substr(11), std::string(c.target) + ".000") << target;
  EXPECT_EQ(wake.substr(11), "06:45:00.000") << wake;
  // A time of day lies ahead: the target within a day, the wake after it.
  EXPECT_LT(target, wake);
  DriverResult shown = Driver(On(kMain, {"text", kTitle, "SysDateTimePick32[1]"}));
  ASSERT_FALSE(shown.lines.empty());
  EXPECT_EQ(shown.lines[0], c.shown);
  CloseAndExpectExit(app);
}

INSTANTIATE_TEST_SUITE_P(Locales, SettingsLocaleTest,
                         testing::Values(LocaleCase{"Japanese", "ja_JP.UTF-8", "13:30:00",
                                                    "13時 30分"},
                                         LocaleCase{"English", "C.UTF-8", "00:30:00",
                                                    "00時 30分"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ASwitchCountsDownTheFilesLength) {
  ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFile(), "[default]\r\ncount=0x2D\r\n"));
  Child& app = StartNocturo({"/sus"});
  int seconds = -1;
  std::string sentence;
  ASSERT_NO_FATAL_FAILURE(AbortCountDown(seconds, sentence));
  EXPECT_TRUE(seconds == 45 || seconds == 44) << seconds;
  EXPECT_EQ(sentence, "秒後にサスペンドします。");
  ASSERT_TRUE(WaitFor(kMain));
  EXPECT_EQ(Checked(ControlsOf(kMain)),
            (std::vector<std::string>{"サスペンド(スタンバイ)", "強制的に終了"}));
  CloseAndExpectExit(app);
}

// Beside an exe without an extension, in a folder with a dot in its name:
// "nocturo.ini", not the folder's "tools.ini".
TEST_F(SettingsTest, TheFileOfAnExeWithoutExtensionInADottedFolder) {
  const fs::path folder = fs::path(exePath()).parent_path() / "tools.v2";
  fs::create_directories(folder);
  const fs::path exe = folder / "nocturo";
  fs::copy_file(exePath(), exe);
  ASSERT_NO_FATAL_FAILURE(WriteBytes(folder / "nocturo.ini", "[default]\r\ncommand=logoff\r\n"));
  ASSERT_NO_FATAL_FAILURE(
      WriteBytes(folder.parent_path() / "tools.ini", "[default]\r\ncommand=reboot\r\n"));
  Child::Options o;
  o.stdoutFile = folder.string() + "/nocturo.log";
  Child app(session().WineCommand(exe.string()), o);
  ASSERT_TRUE(WaitFor(kMain));
  EXPECT_EQ(Checked(ControlsOf(kMain)), (std::vector<std::string>{"ログオフ", "強制的に終了"}));
  CloseAndExpectExit(app);
}

// ---- files in Unicode ------------------------------------------------------------

class UnicodeSettingsTest : public SettingsTest,
                            public testing::WithParamInterface<FileEncoding> {};

// As Notepad saves it (UTF-8 with a mark) or as the system's profile
// functions write it (UTF-16 LE with a mark), with Japanese comments.
TEST_P(UnicodeSettingsTest, TheFileIsReadAndItsActionSelected) {
  ASSERT_NO_FATAL_FAILURE(
      WriteBytes(SettingsFile(), Encoded(GetParam(),
                                         "; 既定の動作\r\n[default]\r\n; 再起動にする\r\n"
                                         "command=reboot\r\ncount=20\r\n")));
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitFor(kMain));
  EXPECT_EQ(Checked(ControlsOf(kMain)), (std::vector<std::string>{"再起動", "強制的に終了"}));
  CloseAndExpectExit(app);
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnicodeSettingsTest, testing::Values(kUtf8Bom, kUtf16LeBom),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a file that cannot be read ------------------------------------------------

enum class Unreadable { Folder, Locked };

class UnreadableSettingsTest : public SettingsTest,
                               public testing::WithParamInterface<Unreadable> {
 protected:
  // As root, file permissions do not stop a read: a folder of that name, or
  // another program holding the file open without sharing.
  void MakeUnreadable() {
    if (GetParam() == Unreadable::Folder) {
      fs::create_directories(SettingsFile());
      return;
    }
    ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFile(), "[default]\r\ncommand=reboot\r\n"));
    locker_ = session().StartDriver({"lock", WindowsPath(SettingsFile())});
    ASSERT_EQ(locker_->WaitLine(kAppear), "locked");
  }

  // The words, then the system's reason on a line of its own (the platform's
  // error box adds no full stop after the reason's own).
  std::vector<std::string> FileMessage() {
    const std::string reason =
        GetParam() == Unreadable::Folder ? "アクセスが拒否されました。" : "共有違反です。";
    return {"text\tファイル " + WindowsPath(SettingsFile()) + " は開けません\n" + reason,
            "button\t1\tOK"};
  }

  std::unique_ptr<Child> locker_;
};

TEST_P(UnreadableSettingsTest, IsReportedThenTheWholeStartRunsWithTheBuiltInValues) {
  ASSERT_NO_FATAL_FAILURE(MakeUnreadable());
  Child& app = StartNocturo({"/sus"});
  EXPECT_EQ(MessageBox(), FileMessage());
  // The error box: the plain box has no icon.
  DriverResult icon = Driver(On(kMessageBox, {"boxicon", kTitle}));
  EXPECT_EQ(icon.lines, std::vector<std::string>{"icon"});
  EXPECT_TRUE(app.Running()) << "the program waits for the box";
  ASSERT_NO_FATAL_FAILURE(PressOk());

  // The switch still counts down, for the built-in 15 seconds.
  int seconds = -1;
  std::string sentence;
  ASSERT_NO_FATAL_FAILURE(AbortCountDown(seconds, sentence));
  EXPECT_TRUE(seconds == 15 || seconds == 14) << seconds;
  ASSERT_TRUE(WaitFor(kMain));
  std::vector<ControlInfo> all = ControlsOf(kMain);
  EXPECT_EQ(Checked(all), (std::vector<std::string>{"サスペンド(スタンバイ)", "強制的に終了"}));
  // The platform check ran: hibernation is there on Wine's NT.
  const ControlInfo* hibernate = Find(all, "休止状態");
  ASSERT_NE(hibernate, nullptr);
  EXPECT_TRUE(hibernate->enabled);
  CloseAndExpectExit(app);
  if (locker_) locker_->CloseInput();
}

TEST_P(UnreadableSettingsTest, OnAnUnsupportedSystemTheRefusalStillFollows) {
  SetWindowsVersion("win95");
  ASSERT_NO_FATAL_FAILURE(MakeUnreadable());
  std::unique_ptr<Child> watch = StartWatch();
  Child& app = StartNocturo({"/sd"});
  EXPECT_EQ(MessageBox(), FileMessage());
  ASSERT_NO_FATAL_FAILURE(PressOk());
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> box =
            BoxLines(Driver(On(kMessageBox, {"msgbox", kTitle})));
        return !box.empty() && box[0] == "text\tこのOSまたは環境では実行できません。";
      },
      Millis(5000)))
      << "no refusal after the file's message";
  ASSERT_NO_FATAL_FAILURE(PressOk());
  EXPECT_EQ(app.WaitExit(kExit), 0);
  for (const WindowInfo& w : StopWatch(*watch))
    if (w.cls != "#32770") ADD_FAILURE() << "a window other than the boxes: " << w.cls;
  if (locker_) locker_->CloseInput();
}

INSTANTIATE_TEST_SUITE_P(Unreadable, UnreadableSettingsTest,
                         testing::Values(Unreadable::Folder, Unreadable::Locked),
                         [](const auto& info) {
                           return std::string(info.param == Unreadable::Folder ? "Folder"
                                                                               : "Locked");
                         });

// ---- any content -----------------------------------------------------------------

TEST_F(SettingsTest, AFileOfRandomBytesStartsNormally) {
  std::mt19937 random(20240501);
  for (bool withNul : {false, true}) {
    SCOPED_TRACE(withNul ? "with NUL bytes" : "without NUL bytes");
    std::string bytes;
    for (int i = 0; i < 16384; ++i) {
      char b = static_cast<char>(random());
      if (!withNul && b == '\0') b = '[';
      bytes += b;
    }
    ASSERT_NO_FATAL_FAILURE(WriteBytes(SettingsFile(), bytes));
    std::unique_ptr<Child> watch = StartWatch();
    Child& app = StartNocturo();
    ASSERT_TRUE(WaitFor(kMain));
    CloseAndExpectExit(app);
    for (const WindowInfo& w : StopWatch(*watch))
      if (w.cls == "#32770") ADD_FAILURE() << "a message box came up: " << w.title;
  }
}

}  // namespace
}  // namespace nocturo::it
