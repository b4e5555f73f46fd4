// The notification-area icon: in on every minimize with a tip that names the
// action and the moment, out on a double-click or at the target, back after
// the shell restarts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/shift_jis.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

constexpr const char* kHide = "SetWindowPos(0x10, 0x0, 400, 300, 230, 262, 0x83)";
constexpr const char* kShow = "SetWindowPos(0x10, 0x0, 400, 300, 230, 262, 0x43)";

std::string AddCall(const std::string& verb, const std::string& tip) {
  return "Shell_NotifyIconW(" + verb + ", {" + std::to_string(kNotifyIconDataWV1Size) +
         ", 0x20, 1, 7, 0x401, 0x9200, \"" + tip + "\"})";
}

// After every add: the shell is asked for its newer behaviour (the
// keyboard's choice of the icon, the menu's request).
const std::string kSetVersion = "Shell_NotifyIconW(NIM_SETVERSION, {" +
                                std::to_string(kNotifyIconDataWV2Size) + ", 0x20, 1, 4})";

std::vector<std::string> TrayCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("Shell_NotifyIconW", 0) == 0 || c.rfind("SetWindowPos", 0) == 0 ||
        c.rfind("Sleep", 0) == 0)
      out.push_back(c);
  return out;
}

// The program's icons, as the fake shares them: large 0x9100, small 0x9200;
// the tray shows the small one.
using Tray = WindowTest;

TEST_F(Tray, MinimizingAddsTheIconWithTheUnsetTipAndHidesTheTaskbarButton) {
  Tfrmnocturo& w = Shown();
  app.Minimize();
  EXPECT_EQ(TrayCalls(os.calls),
            (std::vector<std::string>{AddCall("NIM_ADD", "Nocturo 未設定"), kSetVersion, kHide}));
  EXPECT_TRUE(w.InTray);
  EXPECT_EQ(os.trayIcons.at(1), "Nocturo 未設定");
  EXPECT_EQ(os.trayVersions.at(1), kNotifyIconVersion);
}

TEST_F(Tray, WhenTheIconCannotBeAddedTheProgramStaysOnTheTaskbar) {
  os.notifyAddOk = false;
  Tfrmnocturo& w = Shown();
  app.Minimize();
  EXPECT_EQ(TrayCalls(os.calls), std::vector<std::string>{AddCall("NIM_ADD", "Nocturo 未設定")});
  EXPECT_FALSE(w.InTray);
  EXPECT_TRUE(app.minimized);
}

TEST_F(Tray, ADoubleClickBringsTheWindowBackAfterHalfASecondOtherClicksDoNothing) {
  Tfrmnocturo& w = Shown();
  app.Minimize();
  os.calls.clear();
  app.events.clear();
  // Moves, single and right clicks.
  for (std::intptr_t mouse : {0x200, 0x201, 0x202, 0x204, 0x205, 0x206})
    EXPECT_TRUE(w.OnMessage(kTrayMessage, 1, mouse));
  EXPECT_TRUE(os.calls.empty());
  EXPECT_TRUE(w.InTray);

  EXPECT_TRUE(w.OnMessage(kTrayMessage, 1, 0x203));
  EXPECT_EQ(TrayCalls(os.calls), (std::vector<std::string>{"Sleep(500)",
                                                           AddCall("NIM_DELETE", "Nocturo 未設定"),
                                                           kShow}));
  EXPECT_EQ(app.events, std::vector<std::string>{"Restore"});
  EXPECT_FALSE(w.InTray);
  EXPECT_FALSE(app.minimized);
  EXPECT_TRUE(os.trayIcons.empty());
  // Other messages of the program's range are not the icon's.
  EXPECT_FALSE(w.OnMessage(kTrayMessage + 1, 1, 0x203));
}

TEST_F(Tray, TheTipIsComposedAnewAtEveryMinimize) {
  Tfrmnocturo& w = Shown();
  Choose(w.RB05);  // suspend
  w.BtnOKClick();  // arms and minimizes
  const std::string armed = "Nocturo サスペンド予定時間 2024/05/01 10:37:00";
  EXPECT_EQ(os.trayIcons.at(1), armed);
  w.TrayNotify(0x203);
  w.BtnOKClick();  // disarmed, then minimized by the user
  app.Minimize();
  EXPECT_EQ(os.trayIcons.at(1), "Nocturo 未設定");
}

// ------------------------------------------------------------- the tip

struct TipRow {
  const char* name;
  TDateTime target;
  bool american;
  std::string (*dateForm)(const SystemTime&);
  std::string tip;     // as the shell shows it
  std::size_t bytes;   // its length in Shift-JIS
};
void PrintTo(const TipRow& r, std::ostream* os) { *os << r.name; }

std::string LongJapaneseDate(const SystemTime& st) {
  return std::to_string(st.wYear) + "年" + std::to_string(st.wMonth) + "月" +
         std::to_string(st.wDay) + "日 水曜日の朝早くから夜の";
}
std::string LongerJapaneseDate(const SystemTime& st) {
  return "xx" + std::to_string(st.wYear) + "年" + std::to_string(st.wMonth) + "月" +
         std::to_string(st.wDay) + "日 水曜日、朝早くから夜遅くまで";
}
// Text of the user's own after the date puts 遙 (0xEA 0xA1), a kanji of the
// second level, on bytes 63 and 64 of the tip.
std::string DateWithLevelTwoKanjiAt63(const SystemTime& st) {
  return std::to_string(st.wYear) + "年" + std::to_string(st.wMonth) + "月" +
         std::to_string(st.wDay) + "日（水）晴れのち曇り、夜は小雨 遙か";
}

class TrayTip : public WindowTest, public ::testing::WithParamInterface<TipRow> {};

TEST_P(TrayTip, NamesTheActionAndTheMomentInAtMost63Bytes) {
  const TipRow& row = GetParam();
  os.americanForms = row.american;
  os.dateForm = row.dateForm;
  Tfrmnocturo& w = Shown();
  Choose(w.RB06);  // hibernation: 休止
  w.TargetTime = row.target;
  w.BtnOKClick();
  EXPECT_EQ(os.trayIcons.at(1), row.tip);
  const std::string field(w.TrayData.szTip.data());
  EXPECT_EQ(field.size(), row.bytes);
  EXPECT_LE(field.size(), 63u);
  EXPECT_EQ(w.TrayData.szTip[63], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayTip,
    ::testing::Values(
        TipRow{"DateAndTime", EncodeDateTime(2024, 5, 1, 22, 5, 9), false, nullptr,
               "Nocturo 休止予定時間 2024/05/01 22:05:09", 40},
        TipRow{"MidnightShowsTheDateAlone", EncodeDateTime(2024, 5, 2), false, nullptr,
               "Nocturo 休止予定時間 2024/05/02", 31},
        TipRow{"MillisecondsDoNotCount", EncodeDateTime(2024, 5, 2, 0, 0, 0, 250), false, nullptr,
               "Nocturo 休止予定時間 2024/05/02", 31},
        // Any second past midnight is a time to show, with its seconds.
        TipRow{"OneSecondPastMidnight", EncodeDateTime(2024, 5, 2, 0, 0, 1), false, nullptr,
               "Nocturo 休止予定時間 2024/05/02 0:00:01", 39},
        TipRow{"FiftyNineSecondsPastMidnight", EncodeDateTime(2024, 5, 2, 0, 0, 59), false,
               nullptr, "Nocturo 休止予定時間 2024/05/02 0:00:59", 39},
        TipRow{"OneMinutePastMidnight", EncodeDateTime(2024, 5, 2, 0, 1), false, nullptr,
               "Nocturo 休止予定時間 2024/05/02 0:01:00", 39},
        TipRow{"AmericanForms", EncodeDateTime(2024, 5, 1, 22, 5, 9), true, nullptr,
               "Nocturo 休止予定時間 5/1/2024 10:05:09 PM", 41},
        // 65 bytes in all: cut after the 63rd, in the time.
        TipRow{"LongTipCutAt63Bytes", EncodeDateTime(2024, 5, 1, 22, 5, 9), false,
               LongJapaneseDate, "Nocturo 休止予定時間 2024年5月1日 水曜日の朝早くから夜の 22:05:", 63},
        // "で" would take bytes 63 and 64: the tip ends before it rather than
        // split it.
        TipRow{"NoCharacterSplit", EncodeDateTime(2024, 5, 1, 22, 5, 9), false,
               LongerJapaneseDate, "Nocturo 休止予定時間 xx2024年5月1日 水曜日、朝早くから夜遅くま",
               62},
        // The same with a lead byte from the second range (0xE0 to 0xFC).
        TipRow{"NoLevelTwoKanjiSplit", EncodeDateTime(2024, 5, 1, 22, 5, 9), false,
               DateWithLevelTwoKanjiAt63,
               "Nocturo 休止予定時間 2024年5月1日（水）晴れのち曇り、夜は小雨 ", 62}),
    [](const auto& info) { return std::string(info.param.name); });

// The two ranges of lead bytes, 0x81 to 0x9F and 0xE0 to 0xFC, at their edges.
TEST(ShiftJisLeadByte, TheRangesEndWhereTheCodePageSays) {
  const struct {
    unsigned char byte;
    bool lead;
  } rows[] = {{0x80, false}, {0x81, true},  {0x9F, true},  {0xA0, false},
              {0xDF, false}, {0xE0, true},  {0xFC, true},  {0xFD, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << "0x" << int{r.byte});
    EXPECT_EQ(IsShiftJisLeadByte(r.byte), r.lead);
    // A lead byte that would be the last one kept is left out with its character.
    const std::string text{'a', static_cast<char>(r.byte), 'b'};
    EXPECT_EQ(CutShiftJis(text, 2), r.lead ? "a" : text.substr(0, 2));
  }
}

TEST(ShiftJisCut, NeverSplitsADoubleByteCharacter) {
  const std::string text = "a\x82\xA0" "b\x82\xA2";  // a あ b い
  const struct {
    std::size_t max;
    const char* kept;
  } rows[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a\x82\xA0"}, {4, "a\x82\xA0" "b"},
              {5, "a\x82\xA0" "b"}, {6, "a\x82\xA0" "b\x82\xA2"}, {9, "a\x82\xA0" "b\x82\xA2"}};
  for (const auto& r : rows) EXPECT_EQ(CutShiftJis(text, r.max), r.kept) << r.max;
  // A lead byte at the very end of the text is no character.
  EXPECT_EQ(CutShiftJis("ab\x82", 10), "ab");
}

// ------------------------------------------------ the shell, closing, start

TEST_F(Tray, AfterTheShellRestartsTheSameIconComesBack) {
  Tfrmnocturo& w = Shown();
  w.BtnOKClick();  // armed, in the tray
  const std::string tip = os.trayIcons.at(1);
  os.trayIcons.clear();  // the new shell knows no icon
  os.calls.clear();
  app.OnTaskbarCreated();
  EXPECT_EQ(os.trayIcons.at(1), tip);
  EXPECT_EQ(os.calls.size(), 2u);
  EXPECT_EQ(os.calls.back(), kSetVersion);

  // Not in the tray: nothing to bring back.
  w.TrayNotify(0x203);
  os.calls.clear();
  app.OnTaskbarCreated();
  EXPECT_TRUE(os.calls.empty());
}

// The keyboard's way to the icon (Win+B, the arrows, then Enter or Space)
// does what a double-click does; Enter may be reported twice.
TEST_F(Tray, AKeyboardSelectionOfTheIconBringsTheWindowBack) {
  Tfrmnocturo& w = Shown();
  w.BtnOKClick();  // armed, in the tray
  os.calls.clear();
  app.events.clear();

  EXPECT_TRUE(w.OnMessage(kTrayMessage, 1, kNinKeySelect));
  EXPECT_TRUE(w.OnMessage(kTrayMessage, 1, kNinKeySelect));

  EXPECT_EQ(TrayCalls(os.calls),
            (std::vector<std::string>{
                AddCall("NIM_DELETE", "Nocturo シャットダウン予定時間 2024/05/01 10:37:00"),
                kShow}));
  EXPECT_EQ(app.events, std::vector<std::string>{"Restore"});
  EXPECT_FALSE(w.InTray);
  EXPECT_TRUE(w.Armed);
}

// Starting the program again is the road back for whoever cannot reach the
// icon: the waiting window comes out of the tray as by a double-click, or,
// when it is not in the tray, to the front with whatever it shows.
TEST_F(Tray, StartingTheProgramAgainBringsItsWindowBack) {
  Tfrmnocturo& w = Shown();
  w.BtnOKClick();  // armed, in the tray
  os.calls.clear();
  app.events.clear();

  app.OnStartedAgain();
  EXPECT_FALSE(w.InTray);
  EXPECT_EQ(app.events, std::vector<std::string>{"Restore"});
  EXPECT_EQ(TrayCalls(os.calls).size(), 2u);  // the icon out, the taskbar button back
  EXPECT_TRUE(w.Armed);

  app.events.clear();
  app.OnStartedAgain();
  EXPECT_EQ(app.events, std::vector<std::string>{"BringToFront"});

  // Minimized where the icon could not be added: restored.
  os.notifyAddOk = false;
  app.Minimize();
  ASSERT_FALSE(w.InTray);
  app.events.clear();
  app.OnStartedAgain();
  EXPECT_EQ(app.events, (std::vector<std::string>{"BringToFront", "Restore"}));
  EXPECT_FALSE(app.minimized);
}

// The icons are the program's, shared with its other windows: closing the
// main window, in the tray or not, on either family, releases none of them and
// leaves the icon to the program's exit.
TEST_F(Tray, ClosingLeavesTheSharedIconsAndTheTrayAlone) {
  for (const bool nt : {true, false}) {
    for (const bool inTray : {false, true}) {
      SCOPED_TRACE(std::string(nt ? "NT" : "9x") + (inTray ? ", in the tray" : ""));
      FakeOs sys;
      FakeApp host;
      if (!nt) sys.SetVersion(kVerPlatformWin32Windows, 4, 10);
      Tfrmnocturo form(host, sys);
      frmnocturo = &form;
      host.CreateForm(form);
      host.ShowForm(form);
      if (inTray) host.Minimize();
      ASSERT_EQ(form.InTray, inTray);
      sys.calls.clear();
      form.Close();
      EXPECT_TRUE(host.mainClosed);
      EXPECT_EQ(TrayCalls(sys.calls), std::vector<std::string>{});
      EXPECT_EQ(form.IconLarge, sys.largeIcon);
      EXPECT_EQ(form.IconSmall, sys.smallIcon);
    }
  }
}

TEST_F(Tray, AStartMinimizedWaitsInTheTrayAndTheSwitchCountsDownOnlyOnTheWayBack) {
  os.commandLine = "\"C:\\nocturo\\nocturo.exe\" /sd";
  app.startShow = StartShow::MinimizedNoActivate;
  w = std::make_unique<Tfrmnocturo>(app, os);
  frmnocturo = w.get();
  int countDowns = 0;
  app.modalDriver = [&](ui::Form& form) {
    ++countDowns;
    static_cast<ui::Button*>(ui::FindControl(form, "BitBtn1"))->Click();  // 中止
  };
  app.CreateForm(*w);
  app.Run();
  EXPECT_TRUE(w->InTray);
  EXPECT_EQ(os.trayIcons.at(1), "Nocturo 未設定");
  EXPECT_FALSE(w->Showing());
  EXPECT_EQ(countDowns, 0) << "nothing runs before the window is brought back";

  w->TrayNotify(0x203);
  EXPECT_TRUE(w->Showing());
  EXPECT_EQ(countDowns, 1);
  EXPECT_FALSE(w->InTray);
}

}  // namespace
}  // namespace nocturo::testing
