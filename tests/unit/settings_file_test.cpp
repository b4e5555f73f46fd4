// The settings file beside the executable: its path, what the start-up reads
// from it, and writing it back without ever leaving a damaged file.
#include "defaults/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale_forms.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

const std::string kIni = "C:\\nocturo\\nocturo.ini";

TEST(SettingsPath, TheExtensionAfterTheLastDelimiterBecomesIni) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\nocturo\\nocturo.exe", "C:\\nocturo\\nocturo.ini"},
      {"C:\\Program Files\\tools.v2\\nocturo", "C:\\Program Files\\tools.v2\\nocturo.ini"},
      {"C:\\a.b\\c.d\\nocturo.exe", "C:\\a.b\\c.d\\nocturo.ini"},
      {"C:\\nocturo\\nocturo.old.exe", "C:\\nocturo\\nocturo.old.ini"},
      {"C:\\nocturo\\nocturo.", "C:\\nocturo\\nocturo.ini"},
      {"C:\\nocturo\\.exe", "C:\\nocturo\\.ini"},
      {"C:nocturo.exe", "C:nocturo.ini"},
      {"C:x.y:nocturo", "C:x.y:nocturo.ini"},  // ":" delimits as "\" does
      {"nocturo", "nocturo.ini"},
      {"\\\\server\\share.d\\n", "\\\\server\\share.d\\n.ini"},
      {"C:\\ツール.新\\ノクト.EXE", "C:\\ツール.新\\ノクト.ini"},
  };
  for (const auto& [exe, ini] : cases) EXPECT_EQ(SettingsPath(exe), ini) << exe;
}

// The six fields after IniRead on a file with these bytes (none: no file).
struct Defaults {
  std::string command;
  std::int32_t count;
  std::string time;  // time of day, "hh:mm:ss.mmm"
  std::string mode;
  std::string wakeTime;
  std::string wakeMode;
  bool operator==(const Defaults&) const = default;
};

void PrintTo(const Defaults& d, std::ostream* os) {
  *os << d.command << " " << d.count << " " << d.time << " " << d.mode << " " << d.wakeTime
      << " " << d.wakeMode;
}

std::string TimeText(TDateTime t) { return Text(t).substr(11); }

class IniReadTest : public WindowTest {
 protected:
  Defaults Read(const std::optional<std::string>& file) {
    if (file) os.files[kIni] = *file;
    Tfrmnocturo& form = Constructed();
    form.IniRead();
    return {form.DefCommand, form.DefCount,    TimeText(form.DefTime),
            form.DefMode,    TimeText(form.DefWakeTime), form.DefWakeMode};
  }
};

const Defaults kBuiltIn{"shutdown", 15, "00:30:00.000", "after", "01:00:00.000", "after"};

TEST_F(IniReadTest, NoFileGivesTheBuiltInValues) {
  EXPECT_EQ(Read(std::nullopt), kBuiltIn);
  EXPECT_EQ(os.calls, (std::vector<std::string>{"GetLocaleFormat()",
                                                "ReadWholeFile(\"" + kIni + "\")"}));
}

TEST_F(IniReadTest, TheSixKeysFromTheirSections) {
  EXPECT_EQ(Read("[default]\r\ncommand=reboot\r\ncount=7\r\ntime=22:15\r\nmode=just\r\n"
                 "[wakeup]\r\ntime=6:45:30\r\nmode=just\r\n"),
            (Defaults{"reboot", 7, "22:15:00.000", "just", "06:45:30.000", "just"}));
  // The wake section's keys are its own; the default section's do not leak.
  EXPECT_EQ(Read("[wakeup]\r\ncommand=logoff\r\ncount=3\r\n[default]\r\n"),
            kBuiltIn);
}

// One line in the "default" section, each row a file of its own.
struct EntryCase {
  const char* line;
  Defaults expected;
};

TEST(IniReadEntries, SingleEntriesAndWhatTheyGive) {
  auto with = [](auto change) {
    Defaults d = kBuiltIn;
    change(d);
    return d;
  };
  const EntryCase cases[] = {
      {"COUNT = 20", with([](Defaults& d) { d.count = 20; })},
      {"count=0x1E", with([](Defaults& d) { d.count = 30; })},
      {"count=$1E", with([](Defaults& d) { d.count = 30; })},
      {"count=-5", with([](Defaults& d) { d.count = -5; })},
      {"count=abc", kBuiltIn},
      {"count=", kBuiltIn},
      {"count=2147483648", kBuiltIn},
      {"count=2147483647", with([](Defaults& d) { d.count = 2147483647; })},
      {"time=0:45", with([](Defaults& d) { d.time = "00:45:00.000"; })},
      {"time=1:30:15.250", with([](Defaults& d) { d.time = "01:30:15.250"; })},
      {"time=7", kBuiltIn},
      {"time=24:00", kBuiltIn},
      {"time=0:60", kBuiltIn},
      {"command=", with([](Defaults& d) { d.command = ""; })},
      {"command=Reboot", with([](Defaults& d) { d.command = "Reboot"; })},  // never validated
      {"mode=", with([](Defaults& d) { d.mode = ""; })},
      {"mode=sometime", with([](Defaults& d) { d.mode = "sometime"; })},
      {"no command line at all", kBuiltIn},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.line);
    FakeOs os;
    FakeApp app;
    // The first row's header is written [Default]: matched case-blind.
    os.files[kIni] = std::string(&c == &cases[0] ? "[Default]" : "[default]") + "\r\n" + c.line +
                     "\r\n";
    Tfrmnocturo form(app, os);
    form.IniRead();
    EXPECT_EQ((Defaults{form.DefCommand, form.DefCount, TimeText(form.DefTime), form.DefMode,
                        TimeText(form.DefWakeTime), form.DefWakeMode}),
              c.expected);
  }
}

TEST_F(IniReadTest, UnreadableFileThrowsTheOpenErrorAndSetsNoField) {
  os.unreadable.insert(kIni);
  Tfrmnocturo& form = Constructed();
  try {
    form.IniRead();
    FAIL() << "no error";
  } catch (const SettingsFileError& e) {
    EXPECT_STREQ(e.what(), "ファイル C:\\nocturo\\nocturo.ini は開けません");
  }
  EXPECT_EQ(form.DefCommand, "");
  EXPECT_EQ(form.DefCount, 0);
}

TEST_F(IniReadTest, TimesFollowTheLocale) {
  os.locale = TwelveHourAfter();
  EXPECT_EQ(Read("[default]\r\ntime=1:30 PM\r\n[wakeup]\r\ntime=" + kGogo + " 2:00\r\n").time,
            "13:30:00.000");
  // 午後 is no designator under this locale: the wake time keeps its built-in value.
  EXPECT_EQ(TimeText(w->DefWakeTime), "01:00:00.000");

  os.locale = Japanese(false);
  EXPECT_EQ(Read("[default]\r\ntime=" + kGogo + " 2:00\r\n").time, "14:00:00.000");
}

// ------------------------------------------------------------------ writing

// The six entries as the defaults dialog sets them, then the write-back.
void WriteSix(MemIniFile& ini, const Defaults& d, TDateTime time, TDateTime wakeTime) {
  ini.WriteString(kSectionDefault, kKeyCommand, d.command);
  ini.WriteInteger(kSectionDefault, kKeyCountWritten, d.count);
  ini.WriteTime(kSectionDefault, kKeyTimeWritten, time);
  ini.WriteString(kSectionDefault, kKeyMode, d.mode);
  ini.WriteTime(kSectionWakeup, kKeyTimeWritten, wakeTime);
  ini.WriteString(kSectionWakeup, kKeyMode, d.wakeMode);
  ini.UpdateFile();
}

TEST_F(IniReadTest, SixValuesWrittenAreReadBackUnderEitherLocaleForm) {
  const TDateTime time = At(2024, 5, 1, 13, 5, 9, 750), wake = EncodeTime(0, 0, 1);
  for (const LocaleFormat& locale :
       {ReferenceForm(), TwelveHourAfter(), Japanese(false), Japanese(true)}) {
    os.files.clear();
    os.locale = locale;
    const Defaults written{"hibernation", -42, "", "just", "", "after"};
    MemIniFile ini(os, kIni);
    WriteSix(ini, written, time, wake);
    SCOPED_TRACE(os.files[kIni]);
    EXPECT_EQ(Read(std::nullopt),
              (Defaults{"hibernation", -42, "13:05:09.000", "just", "00:00:01.000", "after"}));
  }
  os.locale = TwelveHourAfter();
  os.files.clear();
  MemIniFile ini(os, kIni);
  WriteSix(ini, kBuiltIn, kBuiltInTime, kBuiltInWakeTime);
  EXPECT_EQ(os.files[kIni],
            "[default]\r\ncommand=shutdown\r\nCount=15\r\nTime=12:30:00 AM\r\nmode=after\r\n\r\n"
            "[wakeup]\r\nTime=1:00:00 AM\r\nmode=after\r\n\r\n");
}

TEST_F(IniReadTest, LowerCaseKeysTakeTheWritersCapitalsInTheirPlaces) {
  os.files[kIni] = "[default]\r\nmode=just\r\ntime=2:00\r\ncount=9\r\ncommand=logoff\r\n"
                   "[wakeup]\r\nmode=just\r\ntime=3:00\r\n";
  MemIniFile ini(os, kIni);
  WriteSix(ini, kBuiltIn, kBuiltInTime, kBuiltInWakeTime);
  EXPECT_EQ(os.files[kIni],
            "[default]\r\nmode=after\r\nTime=0:30:00\r\nCount=15\r\ncommand=shutdown\r\n\r\n"
            "[wakeup]\r\nmode=after\r\nTime=1:00:00\r\n\r\n");
}

TEST_F(IniReadTest, WriteBackGoesThroughATemporaryFileReplacedInOneStep) {
  os.files[kIni] = "[default]\r\ncount=30\r\n";
  MemIniFile ini(os, kIni);
  ini.WriteInteger(kSectionDefault, kKeyCountWritten, 20);
  os.calls.clear();
  ini.UpdateFile();
  EXPECT_EQ(os.calls, (std::vector<std::string>{
                          "WriteNewFile(\"" + kIni + ".tmp\", 23 bytes)",
                          "MoveFileExW(\"" + kIni + ".tmp\", \"" + kIni + "\", 0x9)"}));
  EXPECT_EQ(os.files, (std::map<std::string, std::string>{{kIni, "[default]\r\nCount=20\r\n\r\n"}}));
}

// Every file call of a load and a write-back refused in turn (and, in a
// second round, every call from that one on): the file holds the old text or
// the new one, never anything else; an error is reported exactly when it
// still holds the old; no temporary file stays behind unless its removal
// itself was refused.
TEST(SettingsWriteBack, InterruptedAtEveryStepLeavesTheOldFileOrTheNew) {
  const std::string oldText = "; mine\r\n[default]\r\ncount=30\r\n[keep]\r\na=b\r\n";
  const std::string newText = "[default]\r\nCount=20\r\n\r\n[keep]\r\na=b\r\n\r\n";
  for (bool fromThenOn : {false, true}) {
    for (int refused = 1; refused <= 4; ++refused) {
      SCOPED_TRACE("file call " + std::to_string(refused) + (fromThenOn ? " and on" : ""));
      FakeOs os;
      os.files[kIni] = oldText;
      for (int n = refused; n <= (fromThenOn ? 10 : refused); ++n) os.refusedFileCalls.insert(n);

      std::string error;
      try {
        MemIniFile ini(os, kIni);
        ini.WriteInteger(kSectionDefault, kKeyCountWritten, 20);
        ini.UpdateFile();
      } catch (const SettingsFileError& e) {
        error = e.what();
      }

      const std::string now = os.files[kIni];
      ASSERT_TRUE(now == oldText || now == newText) << "the file holds:\n" << now;
      if (now == newText) {
        EXPECT_EQ(error, "");
      } else if (refused == 1) {
        EXPECT_EQ(error, "ファイル " + kIni + " は開けません");
      } else {
        EXPECT_EQ(error, "ファイル " + kIni + " を作成できません");
      }
      const bool cleanupRefused = fromThenOn && refused <= 3;
      if (!cleanupRefused) {
        EXPECT_EQ(os.files.count(kIni + ".tmp"), 0u) << "temporary file left";
      }
    }
  }
}

TEST(SettingsWriteBack, AFileThatCannotBeReadIsNeverOverwritten) {
  FakeOs os;
  os.files[kIni] = "[default]\r\ncount=30\r\n";
  os.unreadable.insert(kIni);
  EXPECT_THROW(MemIniFile(os, kIni), SettingsFileError);
  EXPECT_EQ(os.files[kIni], "[default]\r\ncount=30\r\n");
}

}  // namespace
}  // namespace nocturo::testing
