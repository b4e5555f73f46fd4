// The start-up sequence, the command-line switches and their count-down,
// and what keeps a window that no platform check has vetted from acting.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

const std::string kIni = "C:\\nocturo\\nocturo.ini";
const std::string kCountDown = "ShowModal: frmnocturocount";
const std::string kFileMessage =
    "ShowError: ファイル C:\\nocturo\\nocturo.ini は開けません\n"
    "プロセスはファイルにアクセスできません。別のプロセスが使用中です。";
const std::string kRefusal = std::string("ShowMessage: ") + kUnsupportedMessage;

// What the count-down dialog showed when it came up, and how it ended.
struct CountDownSeen {
  std::string seconds;
  std::string sentence;
};

class StartUp : public WindowTest {
 protected:
  std::optional<CountDownSeen> seen;

  // The count-down is aborted with "中止" (abort) or left to run out.
  void CountDownEnds(bool abort) {
    app.modalDriver = [this, abort](ui::Form& form) {
      auto& dialog = static_cast<Tfrmnocturocount&>(form);
      seen = CountDownSeen{dialog.LblSec.Caption(), dialog.Lbl02.Caption()};
      if (abort) {
        dialog.BitBtn1.Click();
        return;
      }
      for (int i = 0; i < 1000 && form.modalResult() == ui::ModalResult::None; ++i)
        dialog.Timer1.Tick();
    };
  }

  bool CountedDown() const { return Contains(app.events, kCountDown); }

  // Created and shown by the application, every call and event kept.
  Tfrmnocturo& Started() {
    w = std::make_unique<Tfrmnocturo>(app, os);
    frmnocturo = w.get();
    app.CreateForm(*w);
    app.ShowForm(*w);
    return *w;
  }
};

TEST_F(StartUp, FormCreateRunsItsStepsInOrder) {
  os.files[kIni] = "[default]\r\ncount=42\r\ncommand=reboot\r\n";
  os.commandLine = "nocturo.exe /sd /unc";
  Tfrmnocturo& form = Constructed();
  form.InTray = true;

  form.FormCreate();

  EXPECT_EQ(os.calls,
            (std::vector<std::string>{"GetLocaleFormat()", "ReadWholeFile(\"" + kIni + ".previous\")",
                                      "ReadWholeFile(\"" + kIni + "\")",
                                      "GetVersionExA(size 148)", "IsPwrShutdownAllowed()",
                                      "IsPwrSuspendAllowed()", "IsPwrHibernateAllowed()",
                                      "GetPwrCapabilities()", "ProgramIcons()", "CommandLine()"}));
  EXPECT_EQ(form.CountSec, 42);
  EXPECT_FALSE(form.InTray);
  EXPECT_EQ(form.IconLarge, os.largeIcon);
  EXPECT_EQ(form.IconSmall, os.smallIcon);
  // The default action (reboot) first, then the switch's.
  EXPECT_EQ(CheckedRadios(form), "RB02");
  EXPECT_EQ(form.ActionCode, "shutdown");
  EXPECT_FALSE(form.Chk01.Checked());
  EXPECT_FALSE(form.Armed);
  EXPECT_TRUE(app.events.empty());
}

TEST_F(StartUp, NoIconsFoundLeavesTheHandlesNullAndGoesOn) {
  os.iconsFound = false;
  Tfrmnocturo& w = Started();
  EXPECT_EQ(w.IconLarge, kNullHandle);
  EXPECT_EQ(w.IconSmall, kNullHandle);
  EXPECT_TRUE(w.Chk01.Checked());
  EXPECT_TRUE(w.Showing());
}

// ---------------------------------------------------------------- switches

struct SwitchCase {
  const char* name;
  const char* commandLine;  // after the program
  bool on9x;
  const char* checked;  // radio buttons checked when the window is shown
  bool force;           // 強制的に終了 checked
  bool countDown;
  bool hibernationMessage;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switches : public StartUp, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, SelectTheActionAndCountDownWhenTheWindowIsFirstShown) {
  const SwitchCase& c = GetParam();
  os.commandLine = std::string("\"C:\\nocturo\\nocturo.exe\" ") + c.commandLine;
  if (c.on9x) On9x();
  CountDownEnds(/*abort=*/true);

  Tfrmnocturo& w = Started();

  EXPECT_EQ(CheckedRadios(w), c.checked);
  EXPECT_EQ(w.Chk01.Checked(), c.force);
  EXPECT_EQ(CountedDown(), c.countDown);
  EXPECT_EQ(Contains(app.events, std::string("ShowMessage: ") + kHibernateNeedsNtMessage),
            c.hibernationMessage);
  // Aborted or never started: the window stays, nothing armed, no action.
  EXPECT_TRUE(w.Showing());
  EXPECT_FALSE(w.Armed);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_FALSE(app.mainClosed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Switches,
    ::testing::Values(
        SwitchCase{"None", "", false, "RB02", true, false, false},
        SwitchCase{"LogOff", "/l", false, "RB01", true, true, false},
        SwitchCase{"Restart", "/r", false, "RB04", true, true, false},
        SwitchCase{"ShutDown", "/sd", false, "RB02", true, true, false},
        SwitchCase{"Suspend", "/sus", false, "RB05", true, true, false},
        SwitchCase{"Hibernate", "/h", false, "RB06", true, true, false},
        SwitchCase{"Capitals", "/SUS /UNC", false, "RB05", false, true, false},
        SwitchCase{"MixedCase", "/Sd /uNc", false, "RB02", false, true, false},
        SwitchCase{"LogOffCapital", "/L", false, "RB01", true, true, false},
        SwitchCase{"Quoted", "\"/r\" \"/unc\"", false, "RB04", false, true, false},
        SwitchCase{"QuotedPart", "/s\"us\"", false, "RB05", true, true, false},
        SwitchCase{"Hyphen", "-l", false, "RB02", true, false, false},
        SwitchCase{"NoSlash", "sd", false, "RB02", true, false, false},
        SwitchCase{"MoreAfter", "/sdx", false, "RB02", true, false, false},
        SwitchCase{"BlankInQuotes", "\"/l \"", false, "RB02", true, false, false},
        SwitchCase{"FullWidth", "／ｌ", false, "RB02", true, false, false},
        SwitchCase{"OnlyUnc", "/unc", false, "RB02", true, false, false},
        SwitchCase{"UncAfterAnything", "x /unc", false, "RB02", false, false, false},
        SwitchCase{"UncThird", "/r x /unc", false, "RB04", true, true, false},
        SwitchCase{"UncNearMiss", "/r /unc2", false, "RB04", true, true, false},
        SwitchCase{"EmptyFirst", "\"\" /unc", false, "RB02", false, false, false},
        // On the 9x family "/h" checks nothing and only says why.
        SwitchCase{"HibernateOn9x", "/h", true, "RB02", true, false, true},
        SwitchCase{"SuspendOn9x", "/sus", true, "RB05", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ActionCase {
  const char* name;
  const char* commandLine;
  const char* defaultCommand;  // in the settings file
  const char* sentence;        // of the count-down dialog
  std::vector<std::string> action;
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class SwitchRunsOut : public StartUp, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(SwitchRunsOut, TheCountDownOfTheFilesLengthThenTheAction) {
  const ActionCase& c = GetParam();
  os.files[kIni] = std::string("[default]\r\ncount=3\r\ncommand=") + c.defaultCommand + "\r\n";
  os.commandLine = std::string("nocturo.exe ") + c.commandLine;
  CountDownEnds(/*abort=*/false);

  Started();

  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->seconds, "3");
  EXPECT_EQ(seen->sentence, c.sentence);
  EXPECT_EQ(ActionCalls(os.calls), c.action);
  EXPECT_TRUE(app.mainClosed) << "the executor closes the window";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchRunsOut,
    ::testing::Values(
        ActionCase{
            "LogOffForced", "/l", "shutdown", "秒後にログオフします。", {"ExitWindowsEx(4, 0x80000000)"}},
        ActionCase{"RestartNotForced",
                   "/R /UNC",
                   "shutdown",
                   "秒後に再起動します。",
                   {"ExitWindowsEx(2, 0x80000000)"}},
        // The switch's button was checked already, so no click handler ran
        // for it: the sentence names the action all the same.
        ActionCase{"ShutDownAlreadyTheDefault",
                   "/sd",
                   "shutdown",
                   "秒後にシャットダウンします。",
                   {"ExitWindowsEx(12, 0x80000000)"}},
        ActionCase{"ShutDownCapitalsNotForced",
                   "/SD /UNC",
                   "shutdown",
                   "秒後にシャットダウンします。",
                   {"ExitWindowsEx(8, 0x80000000)"}},
        ActionCase{"SuspendOverAnotherDefault",
                   "/sus",
                   "reboot",
                   "秒後にサスペンドします。",
                   {"SetSuspendState(FALSE, TRUE, FALSE)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, HibernateSwitchWithoutHibernationStillChecksTheDisabledButtonAndTries) {
  os.pwrHibernate = 0;
  os.commandLine = "nocturo.exe /h";
  CountDownEnds(/*abort=*/false);
  Started();
  EXPECT_FALSE(w->RB06.Enabled());
  EXPECT_TRUE(w->RB06.Checked());
  EXPECT_EQ(ActionCalls(os.calls),
            std::vector<std::string>{"SetSuspendState(TRUE, TRUE, FALSE)"});
}

TEST_F(StartUp, AbortedCountDownLeavesTheSwitchsActionReadyToArm) {
  os.commandLine = "nocturo.exe /l";
  CountDownEnds(/*abort=*/true);
  Tfrmnocturo& w = Started();
  EXPECT_EQ(w.ActionCode, "logoff");
  EXPECT_EQ(w.ActionLabel, "ログオフ");
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
  w.BtnOK.Click();
  EXPECT_TRUE(w.Armed);
}

// Every road by which a start comes to its first showing: the switch's
// count-down runs once, before the main window is drawn; later restores run
// nothing.
struct FirstShowRow {
  const char* name;
  bool minimized;  // started with the show command for minimized windows
  bool trayAdds;   // the notification area takes the icon
  // How the window comes back the first time: "" (shown at once), "tray"
  // (a double-click on the icon), "taskbar" (the user restores it from its
  // taskbar button).
  const char* back;
};
void PrintTo(const FirstShowRow& r, std::ostream* os) { *os << r.name; }

class FirstShowing : public StartUp, public ::testing::WithParamInterface<FirstShowRow> {};

TEST_P(FirstShowing, RunsTheSwitchsCountDownOnceBeforeTheWindowIsDrawn) {
  const FirstShowRow& row = GetParam();
  os.commandLine = "nocturo.exe /sd";
  os.notifyAddOk = row.trayAdds;
  if (row.minimized) app.startShow = StartShow::MinimizedNoActivate;
  int countDowns = 0;
  bool drawnDuringCountDown = false;
  app.modalDriver = [&](ui::Form& form) {
    ++countDowns;
    drawnDuringCountDown = drawnDuringCountDown || app.mainDrawn;
    static_cast<Tfrmnocturocount&>(form).BitBtn1.Click();  // 中止
  };
  Tfrmnocturo& form = Constructed();
  app.mainForm = nullptr;
  app.CreateForm(form);
  app.Run();
  EXPECT_EQ(form.InTray, row.minimized && row.trayAdds);
  EXPECT_EQ(countDowns, row.minimized ? 0 : 1) << "nothing runs before the first showing";

  const std::string back = row.back;
  if (back == "tray") form.TrayNotify(0x203);
  if (back == "taskbar") app.UserRestore();
  EXPECT_EQ(countDowns, 1);
  EXPECT_FALSE(drawnDuringCountDown) << "the main window was drawn before the count-down";
  EXPECT_TRUE(app.mainDrawn);
  EXPECT_TRUE(form.Showing());
  EXPECT_FALSE(app.minimized);

  // Minimized and brought back again, by the user or by the program: the
  // switch's count-down does not come again.
  app.Minimize();
  if (form.InTray)
    form.TrayNotify(0x203);
  else
    app.UserRestore();
  EXPECT_FALSE(app.minimized);
  app.Minimize();
  app.Restore();
  EXPECT_EQ(countDowns, 1);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, FirstShowing,
                         ::testing::Values(FirstShowRow{"Shown", false, true, ""},
                                           FirstShowRow{"MinimizedIntoTheTray", true, true, "tray"},
                                           FirstShowRow{"MinimizedNoTray", true, false, "taskbar"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started minimized where the notification area refuses the icon, with a
// switch: the first restore from the taskbar runs the switch's count-down;
// an armed schedule later has only its own count-down and one action.
TEST_F(StartUp, NoTrayAtAStartMinimizedTheTimersRoadRunsOnlyItsOwnCountDown) {
  os.commandLine = "nocturo.exe /sd";
  os.notifyAddOk = false;
  app.startShow = StartShow::MinimizedNoActivate;
  int countDowns = 0;
  app.modalDriver = [&](ui::Form& form) {
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    if (++countDowns == 1) {
      dialog.BitBtn1.Click();  // the switch's: aborted
      return;
    }
    for (int i = 0; i < 100 && form.modalResult() == ui::ModalResult::None; ++i)
      dialog.Timer1.Tick();
  };
  Tfrmnocturo& form = Constructed();
  app.mainForm = nullptr;
  app.CreateForm(form);
  app.Run();
  app.UserRestore();
  ASSERT_EQ(countDowns, 1);

  form.BtnOK.Click();  // arms; the minimize finds no tray again
  ASSERT_TRUE(form.Armed);
  EXPECT_FALSE(form.InTray);
  TickUntil(form, form.TargetTime + FromMilliseconds(1000));

  EXPECT_EQ(countDowns, 2);
  EXPECT_EQ(ActionCalls(os.calls), std::vector<std::string>{"ExitWindowsEx(12, 0x80000000)"});
  EXPECT_TRUE(app.mainClosed);
}

// ---------------------------------------------------- faults at start-up

TEST_F(StartUp, UnreadableSettingsFileIsReportedThenTheStartGoesOnWithBuiltInValues) {
  os.unreadable.insert(kIni);
  os.commandLine = "nocturo.exe /r";
  CountDownEnds(/*abort=*/true);

  Tfrmnocturo& w = Started();

  EXPECT_EQ(app.events.front(), kFileMessage);
  EXPECT_EQ(w.DefCommand, "shutdown");
  EXPECT_EQ(w.DefCount, 15);
  EXPECT_EQ(w.CountSec, 15);
  EXPECT_EQ(w.DefTime, EncodeTime(0, 30));
  EXPECT_EQ(w.DefWakeTime, EncodeTime(1, 0));
  EXPECT_EQ(w.DefMode, "after");
  EXPECT_EQ(w.DefWakeMode, "after");
  EXPECT_TRUE(w.SysOK);
  EXPECT_EQ(w.OSType, "NT");
  EXPECT_EQ(w.IconSmall, os.smallIcon);
  EXPECT_EQ(CheckedRadios(w), "RB04");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->seconds, "15");
}

TEST_F(StartUp, UnreadableSettingsFileMessageComesFirstAndTheCheckStillRuns) {
  for (bool supported : {true, false}) {
    SCOPED_TRACE(supported ? "Windows 10" : "Windows 95");
    FakeOs os;
    FakeApp app;
    os.unreadable.insert(kIni);
    if (!supported) os.SetVersion(kVerPlatformWin32Windows, 4, 0);
    Tfrmnocturo form(app, os);
    app.CreateForm(form);
    if (supported) {
      EXPECT_EQ(app.events, std::vector<std::string>{kFileMessage});
      EXPECT_FALSE(app.Terminated());
      EXPECT_TRUE(form.Chk01.Checked());
    } else {
      EXPECT_EQ(app.events, (std::vector<std::string>{kFileMessage, kRefusal}));
      EXPECT_TRUE(app.Terminated());
    }
    EXPECT_TRUE(Contains(os.calls, "GetVersionExA(size 148)"));
  }
}

// A system whose answers fail with an error after a given call.
class FailingOs : public FakeOs {
 public:
  std::string failAt;
  std::uint8_t IsPwrSuspendAllowed() override {
    if (failAt == "IsPwrSuspendAllowed") throw std::runtime_error("power query failed");
    return FakeOs::IsPwrSuspendAllowed();
  }
  LocaleFormat GetLocaleFormat() override {
    if (failAt == "GetLocaleFormat") throw std::runtime_error("no locale");
    return FakeOs::GetLocaleFormat();
  }
  SystemTime GetLocalTime() override {
    if (failAt == "GetLocalTime") throw std::runtime_error("no clock");
    return FakeOs::GetLocalTime();
  }
};

TEST(StartUpFaults, AnErrorInThePlatformCheckEndsTheStartAsOnAnUnsupportedPlatform) {
  FailingOs os;
  FakeApp app;
  os.failAt = "IsPwrSuspendAllowed";  // SysOK and "NT" are set by then
  Tfrmnocturo form(app, os);
  int shown = 0;
  form.OnShow = [&] { ++shown; };

  app.CreateForm(form);

  EXPECT_EQ(app.events, std::vector<std::string>{kRefusal});
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(form.SysOK);
  EXPECT_EQ(form.OSType, "");
  app.Run();
  EXPECT_FALSE(form.Showing());
  EXPECT_EQ(shown, 0);
}

TEST(StartUpFaults, AnErrorReadingTheDefaultsIsReportedAndTheStartGoesOn) {
  FailingOs os;
  FakeApp app;
  os.failAt = "GetLocaleFormat";
  Tfrmnocturo form(app, os);
  app.CreateForm(form);
  EXPECT_EQ(app.events, std::vector<std::string>{"ShowError: no locale"});
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(form.OSType, "NT");
  EXPECT_EQ(form.DefCount, 15);
  EXPECT_TRUE(form.Chk01.Checked());
}

TEST(StartUpFaults, AnErrorAfterTheCheckGoesToTheCallerWithThePlatformKnown) {
  FailingOs os;
  FakeApp app;
  os.failAt = "GetLocalTime";  // in MInowClick, after the check passed
  Tfrmnocturo form(app, os);
  EXPECT_THROW(app.CreateForm(form), std::runtime_error);
  EXPECT_FALSE(app.Terminated());
  EXPECT_TRUE(form.SysOK);
  EXPECT_EQ(form.OSType, "NT");
}

// The executor acts only for a family it knows.
TEST(ExecutorFamily, AnyOtherFamilyIsRefusedWithAMessageAndNoSystemCall) {
  for (const char* family : {"", "nt", "NT ", "95", "9X"}) {
    SCOPED_TRACE(std::string("\"") + family + "\"");
    FakeOs os;
    FakeApp app;
    Tfrmnocturo form(app, os);
    form.AttachApplication(&app);
    app.mainForm = &form;
    form.OSType = family;
    form.SysOK = true;
    form.Chk01.SetChecked(true);

    form.shutdown();

    EXPECT_EQ(app.events, (std::vector<std::string>{kRefusal, "Closed: frmnocturo"}));
    EXPECT_TRUE(os.calls.empty()) << os.calls.front();
  }
}

}  // namespace
}  // namespace nocturo::testing
