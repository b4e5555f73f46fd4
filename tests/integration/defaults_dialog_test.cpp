// The defaults dialog under Wine with a real mouse and keyboard: the file it
// writes beside the exe, the count as typed, and the ways out that write
// nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driving.h"
#include "file_encodings.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kBox{"--class", "#32770"};

constexpr const char* kSample =
    "[default]\r\ncommand=shutdown\r\nCount=15\r\nTime=0:30:00\r\nmode=after\r\n\r\n"
    "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n";

class DefaultsDialogTest : public ActionTest {
 protected:
  std::string IniPath() { return fs::path(exePath()).replace_extension(".ini").string(); }

  static std::string WindowsPathOf(const std::string& path) {
    std::string p = fs::absolute(path).lexically_normal().string();
    for (char& c : p)
      if (c == '/') c = '\\';
    return "Z:" + p;
  }

  std::string IniText() {
    std::ifstream in(IniPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void OpenDialog() {
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kMain, "デフォルト設定"));
    ASSERT_EQ(Driver(On(kDefaults, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no dialog";
  }

  bool DialogGone() { return Driver(On(kDefaults, {"gone", "Nocturo", "3000"})).exitCode == 0; }

  // Replaces the count by typing, as the user does.
  void TypeCount(const std::string& text) {
    std::vector<ControlInfo> all = ListOf(drive_, kDefaults);
    const ControlInfo* edit = nullptr;
    for (const ControlInfo& c : all)
      // The count is the first edit box; the condition's come after it.
      if (c.cls == "Edit" && !edit) edit = &c;
    ASSERT_NE(edit, nullptr);
    std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kDefaults, "Nocturo", *edit);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                     "1"}));
    std::vector<std::string> keys{"key", "End"};
    for (int i = 0; i < 12; ++i) keys.push_back("BackSpace");
    ASSERT_TRUE(Xdo(keys));
    if (!text.empty()) {
      ASSERT_TRUE(Xdo({"type", "--delay", "30", "--", text}));
    }
    ASSERT_TRUE(WaitUntil([&] { return CountText() == text; }, Millis(3000)))
        << "the count reads " << CountText();
  }

  std::string CountText() {
    for (const ControlInfo& c : ListOf(drive_, kDefaults))
      if (c.cls == "Edit") return c.text;
    return "?";
  }

  bool CountFocused() {
    for (const ControlInfo& c : ListOf(drive_, kDefaults))
      if (c.cls == "Edit") return c.focused;
    return false;
  }

  // The plain box with its one line, answered with OK.
  void ExpectNumberMessage() {
    ASSERT_EQ(Driver(On(kBox, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no message";
    DriverResult box = Driver(On(kBox, {"msgbox", "Nocturo"}));
    ASSERT_EQ(box.exitCode, 0);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"text\t秒数は数値で入力してください",
                                                    "button\t1\tOK"}));
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kBox, "OK"));
    ASSERT_EQ(Driver(On(kBox, {"gone", "Nocturo", "3000"})).exitCode, 0);
  }
};

TEST_F(DefaultsDialogTest, ConfirmingWritesTheFileBesideTheExeAndTheNextOpeningShowsIt) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  ASSERT_TRUE(DialogGone());
  EXPECT_EQ(IniText(), kSample);

  // The modes and the count changed with the mouse and keys.
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  std::vector<ControlInfo> all = ListOf(drive_, kDefaults);
  std::vector<const ControlInfo*> timeOfDay;
  for (const ControlInfo& c : all)
    if (c.text == "指定時刻") timeOfDay.push_back(&c);
  ASSERT_EQ(timeOfDay.size(), 2u);
  std::optional<std::pair<int, int>> at =
      ScreenCentre(drive_, kDefaults, "Nocturo", *timeOfDay[0]);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click",
                   "1"}));
  ASSERT_NO_FATAL_FAILURE(TypeCount("30"));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  ASSERT_TRUE(DialogGone());
  EXPECT_EQ(IniText(),
            "[default]\r\ncommand=shutdown\r\nCount=30\r\nTime=0:30:00\r\nmode=just\r\n\r\n"
            "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n");

  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  all = ListOf(drive_, kDefaults);
  EXPECT_EQ(CountText(), "30");
  int checkedTimeOfDay = 0;
  for (const ControlInfo& c : all)
    if (c.text == "指定時刻" && c.check == 1) ++checkedTimeOfDay;
  EXPECT_EQ(checkedTimeOfDay, 1);
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(DialogGone());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// What a count as typed leads to, leaving the box by Tab, a click on 設定 or
// Enter.
struct CountCase {
  const char* name;
  const char* typed;
  const char* then;     // "tab", "click", "enter"
  bool complains;       // "秒数は数値で入力してください", the focus back in the count
  const char* written;  // the Count line written by 設定 afterwards, "" for none
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountTest : public DefaultsDialogTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, AnIntegerPassesAnythingElseIsRefusedAndNothingIsLost) {
  const CountCase& c = GetParam();
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(TypeCount(c.typed));
  const std::string then = c.then;
  if (then == "tab") {
    ASSERT_TRUE(Xdo({"key", "Tab"}));
  } else if (then == "click") {
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  } else {
    ASSERT_TRUE(Xdo({"key", "Return"}));
  }
  if (c.complains) {
    ASSERT_NO_FATAL_FAILURE(ExpectNumberMessage());
    EXPECT_TRUE(WaitUntil([&] { return CountFocused(); }, Millis(3000)))
        << "the focus is not back in the count";
    EXPECT_EQ(CountText(), c.typed) << "the text stays as typed";
    EXPECT_FALSE(fs::exists(IniPath())) << "written nonetheless";
    // The dialog is still there; Esc leaves it without writing.
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    ASSERT_TRUE(DialogGone());
    EXPECT_FALSE(fs::exists(IniPath()));
  } else {
    if (then == "tab") {
      ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
    }
    ASSERT_TRUE(DialogGone());
    EXPECT_NE(IniText().find(std::string("\r\n") + c.written + "\r\n"), std::string::npos)
        << IniText();
  }
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountTest,
    ::testing::Values(CountCase{"HexTab", "0x1E", "tab", false, "Count=30"},
                      CountCase{"NegativeClick", "-5", "click", false, "Count=-5"},
                      CountCase{"ZeroEnter", "0", "enter", false, "Count=0"},
                      CountCase{"LettersTab", "abc", "tab", true, ""},
                      CountCase{"LettersClickOnSet", "abc", "click", true, ""},
                      // Enter clicks 設定 with the focus still in the count.
                      CountCase{"LettersEnter", "12a", "enter", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The ways out: キャンセル with the mouse, Esc and the close box, with a count
// and with letters in the count box: the dialog closes at once, no message
// comes, and the file stays as it was.
struct LeaveCase {
  const char* name;
  const char* way;    // "cancel", "esc", "closebox"
  const char* typed;  // in the count box, which keeps the focus
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveTest : public DefaultsDialogTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  void Leave(const std::string& way) {
    if (way == "esc") {
      ASSERT_TRUE(Xdo({"key", "Escape"}));
    } else if (way == "cancel") {
      ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "キャンセル"));
    } else {
      ASSERT_NO_FATAL_FAILURE(ClickCloseBox(drive_, kDefaults));
    }
  }

  bool MessageShown() { return Driver(On(kBox, {"gone", "Nocturo", "0"})).exitCode != 0; }
};

TEST_P(LeaveTest, WritesNothingAndAsksNothing) {
  const LeaveCase& c = GetParam();
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << "; mine\r\n[default]\r\ncount=20\r\n";
  }
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  EXPECT_EQ(CountText(), "20");
  ASSERT_NO_FATAL_FAILURE(TypeCount(c.typed));
  ASSERT_NO_FATAL_FAILURE(Leave(c.way));
  ASSERT_TRUE(DialogGone()) << "the dialog stays";
  EXPECT_FALSE(MessageShown()) << "a message on the way out";
  EXPECT_EQ(IniText(), "; mine\r\n[default]\r\ncount=20\r\n");
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"Cancel", "cancel", "45"},
                                           LeaveCase{"Esc", "esc", "45"},
                                           LeaveCase{"CloseBox", "closebox", "45"},
                                           LeaveCase{"LettersThenCancel", "cancel", "abc"},
                                           LeaveCase{"LettersThenEsc", "esc", "abc"},
                                           LeaveCase{"LettersThenCloseBox", "closebox", "12a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count is still checked when the focus moves to another field; once the
// message has been answered, the ways out stay open.
class AfterTheMessageTest : public LeaveTest {};

TEST_P(AfterTheMessageTest, TheWayOutIsStillOpen) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(TypeCount("abc"));
  std::vector<ControlInfo> all = ListOf(drive_, kDefaults);
  auto combo = std::find_if(all.begin(), all.end(),
                            [](const ControlInfo& ctl) { return ctl.cls == "ComboBox"; });
  ASSERT_NE(combo, all.end());
  std::optional<std::pair<int, int>> at = ScreenCentre(drive_, kDefaults, "Nocturo", *combo);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(
      Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "1"}));
  ASSERT_NO_FATAL_FAILURE(ExpectNumberMessage());
  EXPECT_TRUE(WaitUntil([&] { return CountFocused(); }, Millis(3000)))
      << "the focus is not back in the count";

  ASSERT_NO_FATAL_FAILURE(Leave(GetParam().way));
  ASSERT_TRUE(DialogGone()) << "the dialog stays";
  EXPECT_FALSE(MessageShown()) << "the message came back";
  EXPECT_FALSE(fs::exists(IniPath())) << "written nonetheless";
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, AfterTheMessageTest,
                         ::testing::Values(LeaveCase{"Cancel", "cancel", "abc"},
                                           LeaveCase{"CloseBox", "closebox", "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the user's own file ---------------------------------------------------------

class UsersFileTest : public DefaultsDialogTest,
                      public ::testing::WithParamInterface<FileEncoding> {
 protected:
  std::string Encoded(const std::string& utf8) { return nocturo::it::Encoded(GetParam(), utf8); }

  // Opens the dialog and confirms it as it comes.
  void Confirm() {
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
    ASSERT_TRUE(DialogGone());
  }
};

// 設定 sets the six values and leaves the rest as the user wrote it: the
// mark and encoding, comments, blank lines, other keys and sections; keys
// that were missing join their section, a missing section the end.
TEST_P(UsersFileTest, ConfirmingKeepsEverythingButTheSixValues) {
  const std::string before =
      "; Nocturo の設定\r\n"
      "\r\n"
      "[default]\r\n"
      "; 動作は再起動\r\n"
      "command = reboot\r\n"
      "memo=メモ\r\n"
      "\r\n"
      "[mine]\r\n"
      "key=値\r\n";
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << Encoded(before);
  }
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  // Read at the start: the action of the file is the one selected.
  EXPECT_TRUE(Control(MainControls(), "再起動").check == 1);
  ASSERT_NO_FATAL_FAILURE(Confirm());
  EXPECT_EQ(IniText(), Encoded("; Nocturo の設定\r\n"
                               "\r\n"
                               "[default]\r\n"
                               "; 動作は再起動\r\n"
                               "command=reboot\r\n"
                               "memo=メモ\r\n"
                               "Count=15\r\n"
                               "Time=0:30:00\r\n"
                               "mode=after\r\n"
                               "\r\n"
                               "[mine]\r\n"
                               "key=値\r\n"
                               "[wakeup]\r\n"
                               "Time=1:00:00\r\n"
                               "mode=after\r\n"
                               "\r\n"));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, UsersFileTest,
                         ::testing::Values(kShiftJis, kUtf8Bom, kUtf16LeBom),
                         [](const auto& info) { return std::string(info.param.name); });

class FileAttributesTest : public DefaultsDialogTest {
 protected:
  // What Wine's attrib shows of the file: its letters before the path.
  std::string Attributes() {
    Child attrib(session().WineCommand("attrib", {WindowsPathOf(IniPath())}), {});
    attrib.WaitExit(Millis(30000));
    const std::string out = attrib.Output();
    const std::size_t path = out.find("Z:");
    return path == std::string::npos ? "?" : out.substr(0, path);
  }
};

TEST_F(FileAttributesTest, AHiddenFileStaysHidden) {
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << "[default]\r\ncount=20\r\n";
  }
  Child set(session().WineCommand("attrib", {"+h", WindowsPathOf(IniPath())}), {});
  ASSERT_EQ(set.WaitExit(Millis(30000)), 0);
  if (Attributes().find('H') == std::string::npos)
    GTEST_SKIP() << "this file system keeps no hidden attribute for Wine: " << Attributes();
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  ASSERT_TRUE(DialogGone());
  EXPECT_NE(IniText().find("Count=20\r\n"), std::string::npos) << IniText();
  EXPECT_NE(Attributes().find('H'), std::string::npos) << Attributes();
  // Nothing else was left beside it.
  for (const auto& entry : fs::directory_iterator(fs::path(IniPath()).parent_path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// Read-only means the user wants the file as it is: 設定 says so in the
// error box and changes nothing.
TEST_F(FileAttributesTest, AReadOnlyFileIsReportedAndLeftAsItIs) {
  const std::string before = "; mine\r\n[default]\r\ncount=20\r\n";
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << before;
  }
  Child set(session().WineCommand("attrib", {"+r", WindowsPathOf(IniPath())}), {});
  ASSERT_EQ(set.WaitExit(Millis(30000)), 0);
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  ASSERT_EQ(Driver(On(kBox, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no message";
  DriverResult box = Driver(On(kBox, {"msgbox", "Nocturo"}));
  std::string path;  // as the driver writes it: backslashes doubled
  for (const char c : WindowsPathOf(IniPath())) path += c == '\\' ? "\\\\" : std::string(1, c);
  EXPECT_EQ(box.lines,
            (std::vector<std::string>{"text\tファイル " + path + " は読み取り専用のため書き込めません.",
                                      "button\t1\tOK"}));
  EXPECT_EQ(Driver(On(kBox, {"boxicon", "Nocturo"})).lines, std::vector<std::string>{"icon"});
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kBox, "OK"));
  ASSERT_TRUE(DialogGone());
  EXPECT_EQ(IniText(), before);
  for (const auto& entry : fs::directory_iterator(fs::path(IniPath()).parent_path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  Child unset(session().WineCommand("attrib", {"-r", WindowsPathOf(IniPath())}), {});
  unset.WaitExit(Millis(30000));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// A 12-hour time format without morning and afternoon texts: the built-in
// half hour is written so that it reads back as half past midnight, not
// noon.
class TimeFormatTest : public DefaultsDialogTest {
 protected:
  void TearDown() override {
    for (const char* value : {"sTimeFormat", "s1159", "s2359"}) {
      Child reg(session().WineCommand(
                    "reg", {"delete", "HKCU\\Control Panel\\International", "/v", value, "/f"}),
                {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
      reg.WaitExit(Millis(30000));
    }
    DefaultsDialogTest::TearDown();
  }

  void SetInternational(const char* value, const std::string& text) {
    Child reg(session().WineCommand("reg", {"add", "HKCU\\Control Panel\\International", "/v",
                                            value, "/d", text, "/f"}),
              {.stdoutFile = {}, .stdinPipe = false, .quiet = true});
    ASSERT_EQ(reg.WaitExit(Millis(30000)), 0) << "setting " << value;
  }
};

TEST_F(TimeFormatTest, TwelveHoursWithoutDesignatorsWritesATimeThatReadsBackTheSame) {
  ASSERT_NO_FATAL_FAILURE(SetInternational("sTimeFormat", "h:mm:ss"));
  ASSERT_NO_FATAL_FAILURE(SetInternational("s1159", ""));
  ASSERT_NO_FATAL_FAILURE(SetInternational("s2359", ""));
  {
    Child& app = StartNocturo();
    ASSERT_TRUE(WaitMainWindow());
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
    ASSERT_TRUE(DialogGone());
    EXPECT_EQ(IniText(), kSample);
    ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
  // Read back at the next start: the dialog shows half an hour and an hour.
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  const std::pair<const char*, const char*> pickers[] = {{"SysDateTimePick32[0]", "00:30:00.000"},
                                                         {"SysDateTimePick32[1]", "01:00:00.000"}};
  for (const auto& [picker, shown] : pickers) {
    DriverResult time = Driver(On(kDefaults, {"getdt", "Nocturo", picker}));
    ASSERT_FALSE(time.lines.empty());
    EXPECT_EQ(time.lines[0].substr(11), shown) << time.lines[0];
  }
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(DialogGone());
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// A file that holds a NUL byte in a comment is saved like any other: the
// text after the NUL is kept as it was, unread, and the six lines go before
// it.
TEST_F(DefaultsDialogTest, AFileWithANulInACommentIsSavedKeepingEveryOtherByte) {
  const std::string afterNul = std::string("\0 and more\r\n[default]\r\ncount=20\r\n", 31);
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << "; mine" << afterNul;
  }
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  ASSERT_NO_FATAL_FAILURE(TypeCount("30"));
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  ASSERT_TRUE(DialogGone());
  EXPECT_NE(Driver(On(kBox, {"wait", "Nocturo", "0"})).exitCode, 0) << "a box came up";
  std::string expected = "; mine\r\n" + std::string(kSample);
  expected.replace(expected.find("Count=15"), 8, "Count=30");
  expected.resize(expected.size() - 2);  // the text's last line, before the NUL
  EXPECT_TRUE(IniText() == expected + afterNul) << IniText();
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

// The file was locked by another program when the program started: the
// error box said so and the built-in values stood in. Released, the dialog
// shows what the file holds, and a save changes only the count.
TEST_F(DefaultsDialogTest, AFileLockedAtStartIsShownAndSavedAsItHoldsOnceReleased) {
  const std::string before =
      "[default]\r\ncommand=reboot\r\nCount=45\r\nTime=7:15:00\r\nmode=just\r\n\r\n"
      "[wakeup]\r\nTime=8:00:00\r\nmode=just\r\n\r\n";
  {
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << before;
  }
  std::unique_ptr<Child> locker = session().StartDriver({"lock", WindowsPathOf(IniPath())});
  ASSERT_EQ(locker->WaitLine(kAppear), "locked");
  Child& app = StartNocturo();
  ASSERT_EQ(Driver(On(kBox, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no message";
  DriverResult box = Driver(On(kBox, {"msgbox", "Nocturo"}));
  ASSERT_FALSE(box.lines.empty());
  EXPECT_NE(box.lines[0].find("は開けません"), std::string::npos) << box.lines[0];
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kBox, "OK"));
  ASSERT_TRUE(WaitMainWindow());

  locker->CloseInput();
  ASSERT_TRUE(locker->WaitExit(kExit).has_value());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  std::vector<ControlInfo> all = ListOf(drive_, kDefaults);
  EXPECT_NE(Find(all, "再起動"), nullptr) << "the combo box does not show the file's action";
  EXPECT_EQ(CountText(), "45");
  ASSERT_NO_FATAL_FAILURE(TypeCount("30"));
  ASSERT_NO_FATAL_FAILURE(ClickOn(drive_, kDefaults, "設定"));
  ASSERT_TRUE(DialogGone());
  std::string after = before;
  after.replace(after.find("Count=45"), 8, "Count=30");
  EXPECT_EQ(IniText(), after);
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

}  // namespace
}  // namespace nocturo::it
