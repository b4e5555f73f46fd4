// The settings file's [condition] section: what the start-up reads from it
// (a bad value is the built-in one), and what saving the defaults writes,
// every other byte of the file kept.
#include "main/condition_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "window_fixture.h"

namespace nocturo::testing {
namespace {

struct ReadRow {
  const char* name;
  const char* text;
  Condition want;
};
void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.name; }

Condition With(ConditionKind kind, std::string program = "", std::int32_t idle = 10,
               std::int32_t quiet = 5, std::int32_t battery = 10, std::int32_t rate = 50) {
  return Condition{kind, std::move(program), idle, quiet, battery, rate};
}

class ConditionRead : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ConditionRead, TakesWhatConvertsAndTheBuiltInValueElse) {
  IniFile ini;
  ini.SetText(GetParam().text);
  FakeOs os;
  EXPECT_EQ(ReadCondition(ini, os), GetParam().want);
}

const ReadRow kReadRows[] = {
    {"NoSection", "[default]\r\ncommand=reboot\r\n", With(ConditionKind::Moment)},
    {"Idle", "[condition]\r\nkind=idle\r\nidle=30\r\n", With(ConditionKind::UserIdle, "", 30)},
    {"KindInAnyCase", "[Condition]\r\nKind=NetQuiet\r\nnetquiet=2\r\nrate=200\r\n",
     With(ConditionKind::NetworkQuiet, "", 10, 2, 10, 200)},
    {"Program", "[condition]\r\nkind=afterexit\r\nprogram=setup.exe\r\n",
     With(ConditionKind::ProgramEnds, "setup.exe")},
    // A Shift-JIS file, as Notepad saves one typed by hand.
    {"JapaneseProgram",
     "[condition]\r\nkind=afterexit\r\nprogram=\x93\xae\x89\xe6\x95\xcf\x8a\xb7.exe\r\n",
     With(ConditionKind::ProgramEnds, "動画変換.exe")},
    {"Battery", "[condition]\r\nkind=battery\r\nbattery=15\r\n",
     With(ConditionKind::BatteryLow, "", 10, 5, 15)},
    {"UnknownKind", "[condition]\r\nkind=cpu\r\n", With(ConditionKind::Moment)},
    {"OutOfRange",
     "[condition]\r\nkind=idle\r\nidle=0\r\nnetquiet=1441\r\nbattery=100\r\nrate=0\r\n",
     With(ConditionKind::UserIdle)},
    {"NotNumbers", "[condition]\r\nkind=battery\r\nidle=x\r\nbattery=ten\r\nrate=\r\n",
     With(ConditionKind::BatteryLow)},
};
INSTANTIATE_TEST_SUITE_P(Files, ConditionRead, ::testing::ValuesIn(kReadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConditionWrite, SetsItsKeysAndKeepsTheRest) {
  IniFile ini;
  ini.SetText(
      "; mine\r\n[condition]\r\nrate=120 ; slow line\r\nkind=moment\r\n\r\n[default]\r\n"
      "command=reboot\r\n");
  FakeOs os;
  WriteCondition(ini, With(ConditionKind::ProgramEnds, "ffmpeg.exe", 20, 3, 12, 999), os);
  EXPECT_EQ(ini.Text(),
            "; mine\r\n[condition]\r\nrate=120 ; slow line\r\nkind=afterexit\r\n"
            "program=ffmpeg.exe\r\nidle=20\r\nnetquiet=3\r\nbattery=12\r\n\r\n[default]\r\n"
            "command=reboot\r\n");
  // Read back: the same condition, the rate as the file holds it.
  EXPECT_EQ(ReadCondition(ini, os).program, "ffmpeg.exe");
}

// The name goes into the file in its code page, as the rest of it, and comes
// back as it was given; a character the code page lacks is a "?".
TEST(ConditionWrite, AJapaneseNameIsWrittenInShiftJisAndReadBack) {
  IniFile ini;
  ini.SetText("[condition]\r\n");
  FakeOs os;
  WriteCondition(ini, With(ConditionKind::ProgramEnds, "動画変換.exe"), os);
  EXPECT_NE(ini.Text().find("program=\x93\xae\x89\xe6\x95\xcf\x8a\xb7.exe\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadCondition(ini, os).program, "動画変換.exe");
  WriteCondition(ini, With(ConditionKind::ProgramEnds, "한국어.exe"), os);
  EXPECT_EQ(ReadCondition(ini, os).program, "???.exe");
}

// The start-up shows the file's kind in the window.
class ConditionAtStartUp : public WindowTest {};

TEST_F(ConditionAtStartUp, TheFilesKindIsChosenInTheWindow) {
  os.files["C:\\nocturo\\nocturo.ini"] = "[condition]\r\nkind=idle\r\nidle=45\r\n";
  Tfrmnocturo& w = Shown();
  EXPECT_EQ(w.WaitCondition.kind, ConditionKind::UserIdle);
  EXPECT_EQ(w.CmbCond.Items()[static_cast<std::size_t>(w.CmbCond.ItemIndex())],
            "操作がなくなったら");
  EXPECT_TRUE(w.EdtCond.Visible());
  EXPECT_EQ(w.EdtCond.Text(), "45");
}

}  // namespace
}  // namespace nocturo::testing
