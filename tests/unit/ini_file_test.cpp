// The settings file's text format: loading, reading, writing and the
// write-back, which changes the lines it sets and no other byte.
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale_forms.h"

namespace nocturo::testing {
namespace {

using namespace std::string_literals;

struct LoadCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  const char* value;  // nullptr: not found
};

TEST(IniFileLoading, LinesSectionsAndEntries) {
  const LoadCase cases[] = {
      {"CrLf", "[s]\r\nk=v\r\n", "s", "k", "v"},
      {"LoneLf", "[s]\nk=v\n", "s", "k", "v"},
      {"LoneCr", "[s]\rk=v\r", "s", "k", "v"},
      {"MixedEnds", "[s]\r\r\n\na=1\rb=2\nk=v", "s", "k", "v"},
      {"LastLineWithoutEnd", "[s]\r\nk=v", "s", "k", "v"},
      {"NulEndsTheText", "[s]\r\nk=v\0\r\nk=w\r\n"s, "s", "k", "v"},
      {"NulInsideALine", "[s]\r\nk=v\0w\r\n"s, "s", "k", "v"},
      {"NulBeforeTheSection", "\0[s]\r\nk=v\r\n"s, "s", "k", nullptr},
      {"TrimmedLines", "\t [s] \x01\r\n \tk=v\x1F \r\n", "s", "k", "v"},
      {"BlanksAroundTheEquals", "[s]\r\n  k  =  v w  \r\n", "s", "k", "v w"},
      {"SplitAtTheFirstEquals", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
      {"EmptyValue", "[s]\r\nk=\r\n", "s", "k", ""},
      {"SectionNameTrimmedAgain", "[  s  ]\r\nk=v\r\n", "s", "k", "v"},
      {"CommentIgnored", "[s]\r\n;k=v\r\n", "s", "k", nullptr},
      {"CommentAfterBlanks", "[s]\r\n   ; k=v\r\n", "s", "k", nullptr},
      {"HashIsNoComment", "[s]\r\n#k=v\r\n", "s", "#k", "v"},
      {"LinesBeforeTheFirstSectionIgnored", "k=v\r\n[s]\r\n", "s", "k", nullptr},
      {"LineWithoutEqualsIsNoEntry", "[s]\r\nk\r\n", "s", "k", nullptr},
      {"CaseBlindSectionAndKey", "[DeFaUlT]\r\nCOUNT=20\r\n", "default", "count", "20"},
      {"LastDuplicateKeyWins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "2"},
      {"DuplicateKeysOfOtherCase", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "2"},
      {"LastDuplicateSectionWins", "[s]\r\nk=1\r\n[t]\r\n[S]\r\nj=2\r\n", "s", "k", nullptr},
      {"KeyInAnotherSection", "[t]\r\nk=v\r\n", "s", "k", nullptr},
      {"BracketsMustCloseTheLine", "[s]\r\n[t] x\r\nk=v\r\n", "s", "k", "v"},
      {"EmptySectionName", "[]\r\nk=v\r\n", "", "k", "v"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini;
    ini.SetText(c.text);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "(none)"), c.value ? c.value : "(none)");
  }
}

TEST(IniFileLoading, DoubleByteNamesAreMatchedByTheirOwnBytes) {
  // ア (83 41) and ヂ (83 61) differ only in a trail byte that looks like
  // "A" and "a": upper-casing must not make them one name.
  const std::string a = "\x83\x41", di = "\x83\x61";
  IniFile ini(Japanese(false));
  ini.SetText("[" + a + "]\r\n" + a + "=1\r\n[" + di + "]\r\n" + di + "=2\r\n");
  EXPECT_EQ(ini.ReadString(a, a, "-"), "1");
  EXPECT_EQ(ini.ReadString(di, di, "-"), "2");
  EXPECT_EQ(ini.ReadString(a, di, "-"), "-");
  // ASCII letters after a double-byte character still match case-blind.
  ini.SetText("[s]\r\n" + a + "key=3\r\n");
  EXPECT_EQ(ini.ReadString("S", a + "KEY", "-"), "3");
}

TEST(IniFileLoading, AnyBytesLoadWithoutHarm) {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 16);
  }
  for (const std::string& text : {noise, "[s]\r\n" + noise, "[\r\n]=\r\n=\r\n[=]\r\n==\r\n"s}) {
    IniFile ini(Japanese(false));
    ini.SetText(text);
    ini.ReadString("default", "command", "x");
    ini.ReadInteger("default", "count", 15);
    ini.ReadTime("default", "time", 0.5);
    ini.WriteString("default", "command", "shutdown");
    IniFile again(Japanese(false));
    again.SetText(ini.Text());
    EXPECT_EQ(again.ReadString("default", "command", "x"), "shutdown");
  }
}

TEST(IniFileReading, ValuesThatDoNotConvertGiveTheCallersDefault) {
  IniFile ini;
  ini.SetText(
      "[s]\r\nn=0x1E\r\nbad=abc\r\nempty=\r\nt=1:30\r\nbadt=7\r\nemptyt=\r\n");
  EXPECT_EQ(ini.ReadInteger("s", "n", 15), 30);
  EXPECT_EQ(ini.ReadInteger("s", "bad", 15), 15);
  EXPECT_EQ(ini.ReadInteger("s", "empty", 15), 15);
  EXPECT_EQ(ini.ReadInteger("s", "missing", 15), 15);
  EXPECT_EQ(ini.ReadTime("s", "t", 0.25), EncodeTime(1, 30));
  EXPECT_EQ(ini.ReadTime("s", "badt", 0.25), 0.25);
  EXPECT_EQ(ini.ReadTime("s", "emptyt", 0.25), 0.25);
  EXPECT_EQ(ini.ReadTime("s", "missing", 0.25), 0.25);
}

TEST(IniFileWriting, ReplacesTheLastEntryOrAppendsToTheLastSection) {
  IniFile ini;
  ini.SetText("[default]\r\ncount=1\r\ncount=2\r\nx=y\r\n[DEFAULT]\r\ntime=3:00\r\n");
  ini.WriteInteger("default", "Count", -7);  // not in the last [default]: appended there
  ini.WriteTime("default", "Time", EncodeTime(0, 45));
  ini.WriteString("wakeup", "mode", "just");  // a new section at the end
  EXPECT_EQ(ini.Text(),
            "[default]\r\ncount=1\r\ncount=2\r\nx=y\r\n"
            "[DEFAULT]\r\nTime=0:45:00\r\nCount=-7\r\n"
            "[wakeup]\r\nmode=just\r\n\r\n");
}

TEST(IniFileWriting, TheSecondOfTwoKeysIsReplacedTheFirstStays) {
  IniFile ini;
  ini.SetText("[default]\r\ncommand=reboot\r\ncommand=logoff\r\n");
  ini.WriteString("default", "command", "suspend");
  EXPECT_EQ(ini.Text(), "[default]\r\ncommand=reboot\r\ncommand=suspend\r\n");
}

TEST(IniFileWriting, WriteBackChangesTheLinesItSetsAndNoOtherByte) {
  // A hand-edited Shift-JIS file: a comment and an entry in Japanese, another
  // section, a duplicate key, lower-case keys, blanks and a line without "=".
  const std::string comment = "; \x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B";  // 設定ファイル
  const std::string memoKey = "\x83\x81\x83\x82";                                    // メモ
  const std::string memo = "\x8F\x49\x97\xB9\x91\x4F\x82\xC9\x95\xDB\x91\xB6";  // 終了前に保存
  auto file = [&](const std::vector<std::string>& six) {
    return "; written by hand\r\n"
           "stray=line before any section\r\n"
           "\r\n"
           "[default]\r\n" +
           comment + "\r\n" + six[0] + "\r\ncount=30\r\n   \r\n" + six[2] + "\r\n" + six[1] +
           "\r\n" + six[3] +
           "\r\n"
           "[other]\r\n" +
           memoKey + " = " + memo +
           "\r\n"
           "free text line\r\n"
           "\r\n"
           "[wakeup]\r\n" +
           six[4] + "\r\n" + six[5] + "\r\nextra=1\r\n";
  };
  IniFile ini(Japanese(false));
  ini.SetText(
      file({"command = reboot", "count=45", "time=1:15", "mode=just", "  time=7:00", "mode=just"}));
  ini.WriteString("default", "command", "hibernation");
  ini.WriteInteger("default", "Count", 20);
  ini.WriteTime("default", "Time", EncodeTime(0, 30));
  ini.WriteString("default", "mode", "after");
  ini.WriteTime("wakeup", "Time", EncodeTime(6, 45));
  ini.WriteString("wakeup", "mode", "after");

  EXPECT_EQ(ini.Text(), file({"command=hibernation", "Count=20", "Time=0:30:00", "mode=after",
                              "Time=6:45:00", "mode=after"}));
}

// Keys and sections that are not there: a key goes after the last line of
// its section that counts (blank lines and comments after it stay with
// what follows), a section at the end of the text in the new file's layout.
TEST(IniFileWriting, MissingKeysAndSectionsAreAddedWhereTheyBelong) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"KeyAfterTheLastEntry", "[default]\r\nmode=just\r\n\r\n; next\r\n[x]\r\n",
       "[default]\r\nmode=just\r\ncommand=logoff\r\n\r\n; next\r\n[x]\r\n"},
      {"KeyAfterAHeaderAlone", "[default]\r\n[x]\r\n", "[default]\r\ncommand=logoff\r\n[x]\r\n"},
      {"KeyInTheLastDuplicateSection", "[default]\r\na=1\r\n[Default]\r\nb=2\r\n",
       "[default]\r\na=1\r\n[Default]\r\nb=2\r\ncommand=logoff\r\n"},
      {"SectionAtTheEnd", "[x]\r\na=1\r\n", "[x]\r\na=1\r\n[default]\r\ncommand=logoff\r\n\r\n"},
      {"SectionAfterCommentsOnly", "; only a comment\r\n",
       "; only a comment\r\n[default]\r\ncommand=logoff\r\n\r\n"},
      // The line ends of the file's first line.
      {"LfFile", "[x]\na=1\n", "[x]\na=1\n[default]\ncommand=logoff\n\n"},
      {"CrFile", "[default]\ra=1\r\r", "[default]\ra=1\rcommand=logoff\r\r"},
      // A lone CR before an empty line ending in LF would join the two.
      {"CrBeforeAnEmptyLfLine", "[default]\ra=1\r\n\n",
       "[default]\ra=1\r\ncommand=logoff\r\n\n"},
      // The last line keeps going without a line end.
      {"KeyAfterALastLineWithoutEnd", "[default]\r\na=1", "[default]\r\na=1\r\ncommand=logoff"},
      {"SectionAfterALastLineWithoutEnd", "[x]\r\na=1",
       "[x]\r\na=1\r\n[default]\r\ncommand=logoff\r\n"},
      // What follows a NUL is not read but stays where it is; what is added
      // goes before it, where the next reading finds it.
      {"KeyBeforeANul", "[default]\r\na=1\0[default]\r\ncommand=reboot\r\n"s,
       "[default]\r\na=1\r\ncommand=logoff\0[default]\r\ncommand=reboot\r\n"s},
      {"SectionBeforeANulAtALineStart", "[x]\r\n\0junk"s,
       "[x]\r\n[default]\r\ncommand=logoff\r\n\r\n\0junk"s},
      {"ValueBeforeANul", "[default]\r\ncommand=reboot\r\n\0\r\ncommand=suspend"s,
       "[default]\r\ncommand=logoff\r\n\0\r\ncommand=suspend"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini;
    ini.SetText(c.before);
    ini.WriteString("default", "command", "logoff");
    EXPECT_EQ(ini.Text(), c.after);
    IniFile again;
    again.SetText(ini.Text());
    EXPECT_EQ(again.ReadString("default", "command", "-"), "logoff");
  }
}

TEST(IniFileWriting, FromNothingTheFileAsTheDefaultsDialogFirstWritesIt) {
  IniFile ini;
  ini.WriteString("default", "command", "shutdown");
  ini.WriteInteger("default", "Count", 15);
  ini.WriteTime("default", "Time", EncodeTime(0, 30));
  ini.WriteString("default", "mode", "after");
  ini.WriteTime("wakeup", "Time", EncodeTime(1, 0));
  ini.WriteString("wakeup", "mode", "after");
  EXPECT_EQ(ini.Text(),
            "[default]\r\ncommand=shutdown\r\nCount=15\r\nTime=0:30:00\r\nmode=after\r\n\r\n"
            "[wakeup]\r\nTime=1:00:00\r\nmode=after\r\n\r\n");
}

}  // namespace
}  // namespace nocturo::testing
