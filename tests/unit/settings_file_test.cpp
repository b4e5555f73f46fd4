// The settings file beside the executable: its path, what the start-up reads
// from it in each encoding editors save, and writing it back without ever
// leaving a damaged file or losing a byte the user wrote.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "settings/defaults.h"
#include "locale_forms.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

const std::string kIni = "C:\\nocturo\\nocturo.ini";

// Loads kIni, sets Count=20 and writes it back: the error's text, or
// nothing when the load and the save went through.
std::string SaveCountOf20(FakeOs& os) {
  try {
    MemIniFile ini(os, kIni);
    ini.WriteInteger(kSectionDefault, "Count", 20);
    ini.UpdateFile();
  } catch (const SettingsFileError& e) {
    return e.what();
  }
  return "";
}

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
                                                "ReadWholeFile(\"" + kIni + ".previous\")",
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
    // With the system's reason: another program holds it.
    EXPECT_STREQ(e.what(),
                 "ファイル C:\\nocturo\\nocturo.ini は開けません\n"
                 "プロセスはファイルにアクセスできません。別のプロセスが使用中です。");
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
  WriteDefaults(ini, {.DefCommand = d.command,
                      .DefCount = d.count,
                      .DefTime = time,
                      .DefWakeTime = wakeTime,
                      .DefMode = d.mode,
                      .DefWakeMode = d.wakeMode});
  ini.UpdateFile();
}

const TDateTime kBuiltInTime = BuiltInDefaults().DefTime;
const TDateTime kBuiltInWakeTime = BuiltInDefaults().DefWakeTime;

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
            "[default]\r\nmode=after\r\nTime=0:30:00\r\nCount=15\r\ncommand=shutdown\r\n"
            "[wakeup]\r\nmode=after\r\nTime=1:00:00\r\n");
}

// The files beside the settings file other than itself.
std::vector<std::string> Others(const FakeOs& os, const std::string& ini = kIni) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : os.files)
    if (path != ini) out.push_back(path);
  for (const auto& [path, target] : os.links)
    if (path != ini && path != kIni) out.push_back(path);
  return out;
}

const std::string kTemporary = kIni + ".1.tmp";
const std::string kBackup = kIni + ".previous";

TEST_F(IniReadTest, WriteBackGoesThroughANewFileOfItsOwnNameThatTakesTheFilesPlace) {
  os.files[kIni] = "[default]\r\ncount=30\r\n";
  os.creationTimes[kIni] = 0x01D9000012345678;
  // The user's own file of the name the first choice would take: never
  // touched, the next name is taken.
  os.files[kTemporary] = "mine";
  os.attributes[kIni] = kFileAttributeHidden | kFileAttributeArchive;
  MemIniFile ini(os, kIni);
  ini.WriteInteger(kSectionDefault, "Count", 20);
  os.calls.clear();
  ini.UpdateFile();
  EXPECT_EQ(os.calls, (std::vector<std::string>{
                          "GetFileInformation(\"" + kIni + "\")",
                          "CreateNewFile(\"" + kTemporary + "\", 21 bytes, 0x22)",
                          "CreateNewFile(\"" + kIni + ".2.tmp\", 21 bytes, 0x22)",
                          "MoveFileExW(\"" + kIni + ".2.tmp\", \"" + kIni + "\", 0x9)"}));
  EXPECT_EQ(os.files, (std::map<std::string, std::string>{{kIni, "[default]\r\nCount=20\r\n"},
                                                          {kTemporary, "mine"}}));
  // The user's marks, and the file's age, as they were; changed, it is due
  // for a backup.
  EXPECT_EQ(os.attributes[kIni], kFileAttributeHidden | kFileAttributeArchive);
  EXPECT_EQ(os.creationTimes[kIni], 0x01D9000012345678);
}

TEST_F(IniReadTest, ANewFileIsMovedIntoPlaceOnlyWhereNoneIsThere) {
  MemIniFile ini(os, kIni);
  ini.WriteInteger(kSectionDefault, "Count", 20);
  os.calls.clear();
  ini.UpdateFile();
  EXPECT_EQ(os.calls, (std::vector<std::string>{
                          "GetFileInformation(\"" + kIni + "\")",
                          "CreateNewFile(\"" + kTemporary + "\", 23 bytes, 0x80)",
                          "MoveFileExW(\"" + kTemporary + "\", \"" + kIni + "\", 0x8)"}));
  EXPECT_EQ(os.files,
            (std::map<std::string, std::string>{{kIni, "[default]\r\nCount=20\r\n\r\n"}}));
}

TEST(SettingsWriteBack, AReadOnlyFileIsRefusedAndNothingIsCreated) {
  FakeOs os;
  os.files[kIni] = "[default]\r\ncount=30\r\n";
  os.attributes[kIni] = kFileAttributeReadonly;
  MemIniFile ini(os, kIni);
  ini.WriteInteger(kSectionDefault, "Count", 20);
  try {
    ini.UpdateFile();
    FAIL() << "written";
  } catch (const SettingsFileError& e) {
    // Not a file that could not be created: the user's mark, said as such.
    EXPECT_EQ(std::string(e.what()), "ファイル " + kIni + " は読み取り専用のため書き込めません");
  }
  EXPECT_EQ(os.files, (std::map<std::string, std::string>{{kIni, "[default]\r\ncount=30\r\n"}}));
}

// Each refusal of a load and a save, with the reason the system gave for the
// call that failed (never a later call's), the file as it was and nothing
// left beside it.
TEST(SettingsWriteBack, EachRefusalSaysTheSystemsReasonForTheCallThatFailed) {
  const std::string oldText = "[default]\r\ncount=30\r\n";
  const std::string cannotCreate = "ファイル " + kIni + " を作成できません\n";
  const std::string inUse = "プロセスはファイルにアクセスできません。別のプロセスが使用中です。";
  const std::string denied = "アクセスが拒否されました。";
  const struct {
    const char* what;
    // 1 the backup's read, 2 the file's, 3 its information, 4 the new file,
    // 5 the rename.
    int refusedCall;
    std::uint32_t error;
    bool heldOpen;  // another program holds the file open, letting nobody read it
    std::string message;
  } cases[] = {
      {"held open, read refused", 0, 0, true, "ファイル " + kIni + " は開けません\n" + inUse},
      {"file read refused", 2, 5, false, "ファイル " + kIni + " は開けません\n" + denied},
      {"information refused", 3, 5, false, cannotCreate + denied},
      {"disk full while writing the new file", 4, 112, false,
       cannotCreate + "ディスクに十分な空き領域がありません。"},
      {"rename refused: the file is in use", 5, 32, false, cannotCreate + inUse},
      {"rename refused: access denied", 5, 5, false, cannotCreate + denied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeOs os;
    os.files[kIni] = oldText;
    if (c.heldOpen) os.unreadable.insert(kIni);
    if (c.refusedCall) os.refusedFileCalls = {c.refusedCall};
    os.refusedFileError = c.error;
    std::string error;
    try {
      MemIniFile ini(os, kIni);
      ini.WriteInteger(kSectionDefault, "Count", 20);
      // A later call with an error of its own must not speak for the one
      // that failed.
      os.lastError = kErrorAlreadyExists;
      ini.UpdateFile();
    } catch (const SettingsFileError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(os.files[kIni], oldText);
    EXPECT_EQ(Others(os), std::vector<std::string>{});
  }
}

// A folder so long that the temporary file's full name passes MAX_PATH (260)
// characters: the program's own name is made there like any other, with no
// buffer of a fixed size on the way, and the save is done.
TEST(SettingsWriteBack, ATemporaryNameLongerThanMaxPathIsMadeAndUsed) {
  for (const std::size_t folderLength : {250u, 258u, 270u, 330u}) {
    SCOPED_TRACE(folderLength);
    std::string folder = "C:\\";
    while (folder.size() < folderLength) folder += std::string(50, 'a') + "\\";
    folder.resize(folderLength);
    const std::string ini = folder + "\\nocturo.ini";
    FakeOs os;
    os.files[ini] = "[default]\r\ncount=30\r\n";
    MemIniFile file(os, ini);
    file.WriteInteger(kSectionDefault, "Count", 20);
    file.UpdateFile();
    EXPECT_EQ(os.calls.at(os.calls.size() - 2),
              "CreateNewFile(\"" + ini + ".1.tmp\", 21 bytes, 0x20)");
    EXPECT_GT(ini.size() + 6, 260u);
    EXPECT_EQ(os.files, (std::map<std::string, std::string>{{ini, "[default]\r\nCount=20\r\n"}}));
  }
}

// Every file call of a load and a write-back refused in turn (and, in a
// second round, every call from that one on): the file holds the old text or
// the new one, never anything else; an error is reported exactly when it
// still holds the old; no temporary file stays behind unless its removal
// itself was refused.
TEST(SettingsWriteBack, InterruptedAtEveryStepLeavesTheOldFileOrTheNew) {
  const std::string oldText = "; mine\r\n[default]\r\ncount=30\r\n[keep]\r\na=b\r\n";
  const std::string newText = "; mine\r\n[default]\r\nCount=20\r\n[keep]\r\na=b\r\n";
  for (bool fromThenOn : {false, true}) {
    for (int refused = 1; refused <= 6; ++refused) {
      SCOPED_TRACE("file call " + std::to_string(refused) + (fromThenOn ? " and on" : ""));
      FakeOs os;
      os.files[kIni] = oldText;
      for (int n = refused; n <= (fromThenOn ? 10 : refused); ++n) os.refusedFileCalls.insert(n);

      const std::string error = SaveCountOf20(os);

      const std::string now = os.files[kIni];
      ASSERT_TRUE(now == oldText || now == newText) << "the file holds:\n" << now;
      if (now == newText) {
        EXPECT_EQ(error, "");
      } else if (refused <= 2) {
        // The file's read (the first call looks for a backup, and finds none
        // however it is refused).
        EXPECT_EQ(error, "ファイル " + kIni + " は開けません\nアクセスが拒否されました。");
      } else {
        EXPECT_EQ(error, "ファイル " + kIni + " を作成できません\nアクセスが拒否されました。");
      }
      // Call 5 (the rename) fails after the temporary file is there; call 6
      // is its removal.
      const bool cleanupRefused = fromThenOn && refused == 5;
      if (!cleanupRefused) {
        EXPECT_EQ(Others(os), std::vector<std::string>{}) << "temporary file left";
      }
    }
  }
}

// ------------------------------------------------------------------ links

const std::string kKept = "D:\\persist\\nocturo\\nocturo.ini";

// The settings file as a package manager keeps it: the name beside the exe
// is a second name (a hard link) of a file kept elsewhere, or a symbolic link
// to it. A save writes that file in place: both names see the new content,
// the link stays, and nothing is left beside either.
TEST(SettingsThroughLinks, ASaveWritesTheFileTheNameLeadsToAndKeepsTheLink) {
  for (const bool symbolic : {false, true}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    FakeOs os;
    os.files[kKept] = "; mine\r\n[default]\r\ncount=30\r\n";
    os.links[kIni] = kKept;
    if (symbolic) os.symbolicLinks.insert(kIni);
    MemIniFile ini(os, kIni);
    ini.WriteInteger(kSectionDefault, "Count", 20);
    os.calls.clear();
    ini.UpdateFile();
    EXPECT_EQ(os.calls, (std::vector<std::string>{
                            "GetFileInformation(\"" + kIni + "\")",
                            // The new content on the disk first,
                            "CreateNewFile(\"" + kTemporary + "\", 29 bytes, 0x80)",
                            // the previous content whole under the backup's name
                            // (the first name is taken now),
                            "CreateNewFile(\"" + kTemporary + "\", 29 bytes, 0x80)",
                            "CreateNewFile(\"" + kIni + ".2.tmp\", 29 bytes, 0x80)",
                            "MoveFileExW(\"" + kIni + ".2.tmp\", \"" + kBackup + "\", 0x9)",
                            // then the file itself, and the copies go.
                            "OverwriteFile(\"" + kIni + "\", 29 bytes)",
                            "DeleteFileW(\"" + kTemporary + "\")",
                            "DeleteFileW(\"" + kBackup + "\")"}));
    EXPECT_EQ(os.Shown(kIni), "; mine\r\n[default]\r\nCount=20\r\n");
    EXPECT_EQ(os.Shown(kKept), "; mine\r\n[default]\r\nCount=20\r\n");
    EXPECT_EQ(os.links, (std::map<std::string, std::string>{{kIni, kKept}}));
    EXPECT_EQ(Others(os, kKept), std::vector<std::string>{});
  }
}

// A save in place interrupted at each of its steps (each file call refused in
// turn, and every call from it on): the file shows the old content or the
// new, never a part, unless the backup holds the old and the error says so;
// and the next start reads the old or the new, saying so when it reads the
// backup.
TEST(SettingsThroughLinks, InterruptedAtEveryStepTheNextStartReadsTheOldOrTheNew) {
  const std::string oldText = "[default]\r\ncount=30\r\n[keep]\r\na=b\r\n";
  const std::string newText = "[default]\r\nCount=20\r\n[keep]\r\na=b\r\n";
  for (bool fromThenOn : {false, true}) {
    for (int refused = 3; refused <= 11; ++refused) {
      SCOPED_TRACE("file call " + std::to_string(refused) + (fromThenOn ? " and on" : ""));
      FakeOs os;
      os.files[kKept] = oldText;
      os.links[kIni] = kKept;
      for (int n = refused; n <= (fromThenOn ? 20 : refused); ++n) os.refusedFileCalls.insert(n);

      const std::string error = SaveCountOf20(os);
      const bool backupLeft = os.files.count(kBackup) > 0;
      if (backupLeft) {
        EXPECT_EQ(os.files[kBackup], oldText);
        EXPECT_NE(error, "") << "a backup left unsaid";
      } else {
        const std::string shown = *os.Shown(kIni);
        ASSERT_TRUE(shown == oldText || shown == newText) << "the file shows:\n" << shown;
        EXPECT_EQ(error.empty(), shown == newText) << error;
      }
      EXPECT_EQ(os.links, (std::map<std::string, std::string>{{kIni, kKept}}));

      // The next start, the disk working again.
      os.refusedFileCalls.clear();
      FakeApp app;
      Tfrmnocturo form(app, os);
      form.IniRead();
      if (backupLeft) {
        EXPECT_EQ(form.DefCount, 30);
        EXPECT_EQ(app.events, std::vector<std::string>{"ShowMessage: " + BackupReadNotice(kIni)});
        // The next save puts it right, and the backup goes.
        MemIniFile ini(os, kIni);
        ini.WriteInteger(kSectionDefault, "Count", 25);
        ini.UpdateFile();
        EXPECT_EQ(os.Shown(kKept), "[default]\r\nCount=25\r\n[keep]\r\na=b\r\n");
      } else {
        EXPECT_TRUE(form.DefCount == 30 || form.DefCount == 20) << form.DefCount;
        EXPECT_EQ(app.events, std::vector<std::string>{});
      }
      EXPECT_EQ(os.files.count(kBackup), 0u);
      // Only a refused removal of a copy (call 8) leaves it behind.
      if (!fromThenOn) {
        EXPECT_EQ(Others(os, kKept), refused == 8 ? std::vector<std::string>{kTemporary}
                                                  : std::vector<std::string>{});
      }
    }
  }
}

// The write in place stopped part-way and even putting the old content back
// failed: the error says where the previous content is, and the next start
// reads it from there.
TEST(SettingsThroughLinks, AnInterruptedWriteThatCannotBeUndoneNamesTheBackup) {
  FakeOs os;
  os.files[kKept] = "[default]\r\ncount=30\r\n";
  os.links[kIni] = kKept;
  // 1-2 the load; 3 the information, 4-5 the two copies, 6 the backup's
  // rename; 7 the write in place, 8 the new copy's removal, 9 the old content
  // put back.
  os.refusedFileCalls = {7, 9};
  MemIniFile ini(os, kIni);
  ini.WriteInteger(kSectionDefault, "Count", 20);
  try {
    ini.UpdateFile();
    FAIL() << "no error";
  } catch (const SettingsFileError& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル " + kIni +
                                         " を作成できません\nアクセスが拒否されました。\n前の内容は " +
                                         kBackup + " に残してあり、次の起動で読み込みます。");
  }
  EXPECT_EQ(os.files[kBackup], "[default]\r\ncount=30\r\n");
  EXPECT_EQ(Others(os, kKept), (std::vector<std::string>{kBackup}));
}

// ------------------------------------------------------- the user's own file

using namespace std::string_literals;

// Code page 932 text in another encoding.
std::string Recoded(const std::string& cp932, const char* to) {
  iconv_t cd = iconv_open(to, "CP932");
  std::string out(cp932.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(cp932.data());
  std::size_t inLeft = cp932.size(), outLeft = out.size();
  char* o = out.data();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  EXPECT_TRUE(ok) << "no such text in " << to;
  out.resize(out.size() - outLeft);
  return out;
}

struct Encoding {
  const char* name;
  std::string mark;
  const char* iconvName;  // nullptr: the bytes as they are
  std::string In(const std::string& cp932) const {
    return iconvName ? Recoded(cp932, iconvName) : cp932;
  }
};

const Encoding kEncodings[] = {
    {"ShiftJis", "", nullptr},
    {"Utf8Bom", "\xEF\xBB\xBF", "UTF-8"},
    {"Utf16LeBom", "\xFF\xFE", "UTF-16LE"},
    {"Utf16BeBom", "\xFE\xFF", "UTF-16BE"},
};

// A file as a user edits it, in code page 932, its six lines given:
// comments before and inside the sections, blank lines, lines in Japanese,
// another section that has keys of the same names, an unknown key, and
// duplicates (the last one counts).
std::vector<std::string> UsersLines(const std::vector<std::string>& six,
                                    const std::string& longLine) {
  const std::string settei = "\x90\xDD\x92\xE8";  // 設定
  const std::string memo = "\x83\x81\x83\x82";    // メモ
  return {"; " + settei + " of Nocturo",
          "before=any section",
          "",
          "[Default]",
          "; " + settei + " " + memo,
          "command=logoff",
          six[0],
          "  count = 99",
          memo + " = " + settei + " " + memo,
          "",
          six[1],
          six[2],
          six[3],
          longLine,
          "",
          "; the other one",
          "[other]",
          "time=9:00",
          "mode=just",
          "a line without an equals sign",
          "",
          "[wakeup]",
          six[4],
          "   ",
          six[5],
          "extra=1"};
}

struct Shape {
  const char* name;
  const char* end;       // the line end, in ASCII
  bool finalEnd;         // the last line has one
  std::size_t longLine;  // bytes of an unknown key's line, 0 for none
  bool nul;              // a NUL after the text, and more lines after it
};

// The file's bytes: lines and line ends in the encoding.
std::string FileBytes(const Encoding& e, const Shape& shape, const std::vector<std::string>& six) {
  std::string longLine = "long=";
  if (shape.longLine) longLine.resize(shape.longLine, 'x');
  std::vector<std::string> lines = UsersLines(six, shape.longLine ? longLine : "");
  std::string bytes = e.mark;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += e.In(lines[i]);
    if (i + 1 < lines.size() || shape.finalEnd) bytes += e.In(shape.end);
  }
  // Not read, but the file's all the same.
  if (shape.nul) bytes += e.In("\0"s) + e.In("[default]\r\ncommand=reboot\r\n");
  return bytes;
}

const std::vector<std::string> kSixBefore = {
    "command = hibernation", "Count=45", "TIME=13:15", "mode=just", "time = 7:00:30", "Mode=just"};

TEST(SettingsUsersFile, EveryEncodingAndShapeIsReadAndKeepsEveryByteButTheSixValues) {
  const Shape shapes[] = {
      {"CrLf", "\r\n", true, 0, false},
      {"LfOnly", "\n", true, 0, false},
      {"CrOnly", "\r", true, 0, false},
      {"NoFinalLineEnd", "\r\n", false, 0, false},
      {"NulInTheMiddle", "\r\n", true, 0, true},
      {"NulRightAfterALastLineWithoutEnd", "\r\n", false, 0, true},
      {"ALineOf100000Bytes", "\r\n", true, 100000, false},
  };
  for (const Encoding& e : kEncodings) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(e.name) + " " + shape.name);
      FakeOs os;
      FakeApp app;
      os.locale = Japanese(false);
      os.files[kIni] = FileBytes(e, shape, kSixBefore);
      Tfrmnocturo form(app, os);
      form.IniRead();
      EXPECT_EQ((Defaults{form.DefCommand, form.DefCount, TimeText(form.DefTime), form.DefMode,
                          TimeText(form.DefWakeTime), form.DefWakeMode}),
                (Defaults{"hibernation", 45, "13:15:00.000", "just", "07:00:30.000", "just"}));

      MemIniFile ini(os, kIni);
      WriteSix(ini, {"reboot", -3, "", "after", "", "after"}, EncodeTime(0, 30),
               EncodeTime(23, 59, 59));
      const std::string expected = FileBytes(e, shape,
                                             {"command=reboot", "Count=-3", "Time=0:30:00",
                                              "mode=after", "Time=23:59:59", "mode=after"});
      ASSERT_EQ(os.files[kIni].size(), expected.size());
      EXPECT_TRUE(os.files[kIni] == expected) << "the bytes differ";
      EXPECT_EQ(Others(os), std::vector<std::string>{});
    }
  }
}

// What is added goes in the file's encoding and line ends; a designator of
// the user's time format in a Unicode file is written as Unicode.
TEST(SettingsUsersFile, AddedLinesAndJapaneseDesignatorsAreInTheFilesEncoding) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(e.name);
    FakeOs os;
    os.locale = Japanese(true);
    os.files[kIni] = e.mark + e.In("; mine\n[default]\ncommand=reboot\n");
    MemIniFile ini(os, kIni);
    WriteSix(ini, {"reboot", 15, "", "after", "", "after"}, EncodeTime(13, 30), kBuiltInWakeTime);
    EXPECT_EQ(os.files[kIni],
              e.mark + e.In("; mine\n[default]\ncommand=reboot\nCount=15\nTime=" + kGogo +
                            " 01:30:00\nmode=after\n[wakeup]\nTime=" + kGozen +
                            " 01:00:00\nmode=after\n\n"));
    MemIniFile again(os, kIni);
    EXPECT_EQ(TimeText(again.ReadTime(kSectionDefault, "time", 0)), "13:30:00.000");
  }
}

// A character with no Shift-JIS form must not turn into another key or
// value (as a '?' or a look-alike would): its name matches nothing, its
// value is no value the program knows, and the line stays as it was.
TEST(SettingsUsersFile, ACharacterWithoutAShiftJisFormMakesNoOtherKeyOrValue) {
  const std::string smiley = "\xF0\x9F\x98\x80";  // U+1F600, in UTF-8
  const struct {
    const char* name;
    std::string lines;  // UTF-8
    Defaults read;
  } cases[] = {
      {"InAValue",
       "[default]\ncommand=logoff\ncommand=reboot" + smiley + "\ncount=1" + smiley + "\n",
       {"reboot\xFF", 15, "00:30:00.000", "after", "01:00:00.000", "after"}},
      {"InAKey",
       "[default]\ncommand=logoff\ncommand" + smiley + "=reboot\n",
       {"logoff", 15, "00:30:00.000", "after", "01:00:00.000", "after"}},
      {"InASectionName",
       "[default]\ncount=7\n[default" + smiley + "]\ncount=8\n",
       {"shutdown", 7, "00:30:00.000", "after", "01:00:00.000", "after"}},
      {"InAComment",
       "[default]\n; " + smiley + "\ncount=7\n",
       {"shutdown", 7, "00:30:00.000", "after", "01:00:00.000", "after"}},
      {"InAnotherSectionsLine",
       "[default]\ncount=7\n[x]\n" + smiley + "\n",
       {"shutdown", 7, "00:30:00.000", "after", "01:00:00.000", "after"}},
      {"NoUtf8AtAll",
       "[default]\ncount=7\ncommand=\xC0\xAF\n",
       {"\xFF\xFF", 7, "00:30:00.000", "after", "01:00:00.000", "after"}},
  };
  for (const auto& c : cases) {
    for (const char* to : {"UTF-8", "UTF-16LE"}) {
      SCOPED_TRACE(std::string(c.name) + " " + to);
      FakeOs os;
      FakeApp app;
      const bool utf8 = std::string(to) == "UTF-8";
      if (utf8) {
        os.files[kIni] = "\xEF\xBB\xBF" + c.lines;
      } else {
        if (std::string(c.name) == "NoUtf8AtAll") continue;
        iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
        std::string out(c.lines.size() * 4, '\0');
        char* in = const_cast<char*>(c.lines.data());
        std::size_t inLeft = c.lines.size(), outLeft = out.size();
        char* o = out.data();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        iconv_close(cd);
        out.resize(out.size() - outLeft);
        os.files[kIni] = "\xFF\xFE" + out;
      }
      const std::string before = os.files[kIni];
      Tfrmnocturo form(app, os);
      form.IniRead();
      EXPECT_EQ((Defaults{form.DefCommand, form.DefCount, TimeText(form.DefTime), form.DefMode,
                          TimeText(form.DefWakeTime), form.DefWakeMode}),
                c.read);
      // Written back, the line of the character is the user's as it was.
      MemIniFile ini(os, kIni);
      ini.WriteString("wakeup", "mode", "just");
      ini.UpdateFile();
      EXPECT_EQ(os.files[kIni].substr(0, before.size()), before);
    }
  }
}

// A UTF-16 file of an odd number of bytes: its stray last byte is no text.
// The last key before it reads as written, and a write adds its lines on
// whole characters, with the stray byte left at the end.
TEST(SettingsUsersFile, AStrayLastByteOfAUtf16FileIsNeitherReadNorShifted) {
  for (const Encoding& e : kEncodings) {
    if (e.mark.size() != 2) continue;
    for (const std::string& stray : {"x"s, "\0"s, "\xFF"s}) {
      SCOPED_TRACE(std::string(e.name) + " stray byte " + std::to_string(stray[0] & 0xFF));
      FakeOs os;
      FakeApp app;
      os.files[kIni] = e.mark + e.In("[default]\r\ncount=45\r\n[wakeup]\r\nmode=just") + stray;
      Tfrmnocturo form(app, os);
      form.IniRead();
      EXPECT_EQ(form.DefCount, 45);
      EXPECT_EQ(form.DefWakeMode, "just");

      MemIniFile ini(os, kIni);
      WriteSix(ini, {"reboot", 45, "", "after", "", "just"}, kBuiltInTime, kBuiltInWakeTime);
      const std::string expected =
          e.mark +
          e.In("[default]\r\nCount=45\r\ncommand=reboot\r\nTime=0:30:00\r\nmode=after\r\n"
               "[wakeup]\r\nmode=just\r\nTime=1:00:00") +
          stray;
      EXPECT_TRUE(os.files[kIni] == expected) << "the bytes differ";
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
