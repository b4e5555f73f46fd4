// The balloons before the target: which lead times show, what they say, and
// what takes pending ones away.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "defaults/Untnocturoset.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

const std::string kIni = "C:\\nocturo\\nocturo.ini";
const TDateTime kTarget = At(2024, 5, 1, 23, 30);
constexpr TDateTime kSecond = 1.0 / (24 * 60 * 60);

std::string Balloon(int minutes) {
  return "Nocturo|" + std::to_string(minutes) + "分後にシャットダウンします（23:30）";
}

class TrayNotice : public WindowTest {
 protected:
  // Shown, then armed for shutdown `secondsAhead` before 23:30.
  Tfrmnocturo& ArmedAhead(int secondsAhead) {
    Tfrmnocturo& w = Shown();
    SetNow(kTarget - secondsAhead * kSecond);
    w.TargetTime = kTarget;
    w.BtnOKClick();
    return w;
  }

  // Ticks once a second from `fromSecondsBefore` down to the target itself (a
  // tick at the target does not start the count-down); each balloon with the
  // seconds before the target at which it came.
  std::vector<std::string> TickDownFrom(Tfrmnocturo& w, int fromSecondsBefore) {
    std::vector<std::string> seen;
    for (int s = fromSecondsBefore; s >= 0; --s) {
      const std::size_t before = os.balloons.size();
      At(w, s);
      for (std::size_t i = before; i < os.balloons.size(); ++i)
        seen.push_back(std::to_string(s) + " " + os.balloons[i]);
    }
    return seen;
  }

  void At(Tfrmnocturo& w, int secondsBefore) {
    SetNow(kTarget - secondsBefore * kSecond);
    w.Timer1.Tick();
  }
};

struct LeadRow {
  const char* name;
  int armedSecondsAhead;
  std::vector<std::string> balloons;  // "seconds-before title|text"
};
void PrintTo(const LeadRow& r, std::ostream* os) { *os << r.name; }

class TrayNoticeLeads : public TrayNotice, public ::testing::WithParamInterface<LeadRow> {};

TEST_P(TrayNoticeLeads, ALeadShowsOnlyWhenArmedLongerBeforeTheTarget) {
  const LeadRow& row = GetParam();
  Tfrmnocturo& w = ArmedAhead(row.armedSecondsAhead);
  ASSERT_TRUE(w.InTray);
  EXPECT_EQ(TickDownFrom(w, row.armedSecondsAhead - 1), row.balloons);
  EXPECT_TRUE(w.InTray);
  EXPECT_TRUE(w.Armed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayNoticeLeads,
    ::testing::Values(LeadRow{"TenMinutes", 600, {"300 " + Balloon(5), "60 " + Balloon(1)}},
                      LeadRow{"ThreeMinutes", 180, {"60 " + Balloon(1)}},
                      LeadRow{"ExactlyFiveMinutes", 300, {"60 " + Balloon(1)}},
                      LeadRow{"ThirtySeconds", 30, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayNotice, TheBalloonIsTheShellsInfoBalloonOnTheIconShown) {
  Tfrmnocturo& w = ArmedAhead(600);
  os.calls.clear();
  At(w, 300);
  EXPECT_EQ(os.calls,
            (std::vector<std::string>{"SHQueryUserNotificationState()",
                                      "Shell_NotifyIconW(NIM_MODIFY, {" +
                                          std::to_string(kNotifyIconDataWV2Size) +
                                          ", 0x20, 1, 0x10, \"Nocturo\", "
                                          "\"5分後にシャットダウンします（23:30）\", 1})"}));
  // The tip stays as it was added.
  EXPECT_EQ(os.trayIcons.at(1), "Nocturo シャットダウン予定時間 2024/05/01 23:30:00");
}

// The shell's word on whether a balloon would be seen decides, at each lead
// time, between the balloon and the program's own notice with its words.
struct StateRow {
  const char* name;
  std::optional<std::uint32_t> state;
  bool ownNotice;
};
void PrintTo(const StateRow& r, std::ostream* os) { *os << r.name; }

class NoticeByState : public TrayNotice, public ::testing::WithParamInterface<StateRow> {};

TEST_P(NoticeByState, TheOwnNoticeStandsInWhereTheBalloonWouldNotBeSeen) {
  const StateRow& row = GetParam();
  os.notificationState = row.state;
  Tfrmnocturo& w = ArmedAhead(600);
  TickDownFrom(w, 599);
  const std::string notice = "|10000";
  if (row.ownNotice) {
    EXPECT_EQ(os.notices, (std::vector<std::string>{Balloon(5) + notice, Balloon(1) + notice}));
    EXPECT_TRUE(os.balloons.empty()) << "no balloon is asked for";
  } else {
    EXPECT_TRUE(os.notices.empty());
    EXPECT_EQ(os.balloons, (std::vector<std::string>{Balloon(5), Balloon(1)}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, NoticeByState,
    ::testing::Values(StateRow{"Busy", kQunsBusy, true},
                      StateRow{"D3dFullScreen", kQunsRunningD3dFullScreen, true},
                      StateRow{"PresentationMode", kQunsPresentationMode, true},
                      StateRow{"QuietTime", kQunsQuietTime, true},
                      StateRow{"StoreApp", kQunsApp, true},
                      StateRow{"AcceptsNotifications", kQunsAcceptsNotifications, false},
                      // Nobody to see either: the balloon waits in the shell.
                      StateRow{"NotPresent", kQunsNotPresent, false},
                      // Before Vista, or the call failed.
                      StateRow{"NoAnswer", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice never stands in front of the count-down, nor of the window
// brought back: it goes when the tray icon does.
TEST_F(TrayNotice, TheOwnNoticeGoesBeforeTheCountDownComes) {
  os.notificationState = kQunsBusy;
  Tfrmnocturo& w = ArmedAhead(90);
  At(w, 60);
  EXPECT_EQ(os.noticeOnScreen, "1分後にシャットダウンします（23:30）");
  bool counted = false;
  app.modalDriver = [&](ui::Form& f) {
    counted = true;
    EXPECT_EQ(os.noticeOnScreen, "") << "the notice is still up under the count-down";
    static_cast<Tfrmnocturocount&>(f).SetModalResult(ui::ModalResult::Abort);
  };
  At(w, 1);
  At(w, -1);
  EXPECT_TRUE(counted);
  EXPECT_TRUE(Contains(os.calls, "CloseNotice()"));
}

TEST_F(TrayNotice, BringingTheWindowBackTakesTheOwnNoticeAway) {
  os.notificationState = kQunsPresentationMode;
  Tfrmnocturo& w = ArmedAhead(400);
  At(w, 300);
  ASSERT_NE(os.noticeOnScreen, "");
  w.TrayNotify(kWmLButtonDblClk);
  EXPECT_EQ(os.noticeOnScreen, "");
  // Once gone, nothing is closed again.
  os.calls.clear();
  w.BtnOKClick();
  EXPECT_FALSE(Contains(os.calls, "CloseNotice()"));
}

TEST_F(TrayNotice, AfterAClockJumpPastALeadOneBalloonSaysWhatIsLeft) {
  Tfrmnocturo& w = ArmedAhead(600);
  At(w, 540);
  At(w, 150);  // past the five-minute lead: two and a half minutes left
  EXPECT_EQ(os.balloons, std::vector<std::string>{Balloon(3)});
  At(w, 60);
  EXPECT_EQ(os.balloons, (std::vector<std::string>{Balloon(3), Balloon(1)}));
}

TEST_F(TrayNotice, AfterAClockJumpPastBothLeadsOnlyTheLastShows) {
  Tfrmnocturo& w = ArmedAhead(600);
  At(w, 30);
  At(w, 10);
  EXPECT_EQ(os.balloons, std::vector<std::string>{Balloon(1)});
}

// Ten minutes in one step, past the target: the machine did not run through
// it. No balloon comes for the leads it jumped, and none is left pending.
TEST_F(TrayNotice, AClockJumpPastTheTargetShowsNoBalloon) {
  Tfrmnocturo& w = ArmedAhead(600);
  At(w, -1);
  EXPECT_FALSE(w.Armed);
  EXPECT_FALSE(Contains(app.events, "ShowModal: frmnocturocount"));
  EXPECT_TRUE(os.balloons.empty());
  EXPECT_TRUE(w.PendingNotices.empty());
}

TEST_F(TrayNotice, TheWindowComingBackDropsPendingBalloons) {
  Tfrmnocturo& w = ArmedAhead(600);
  At(w, 400);
  w.TrayNotify(0x203);  // double-click: the window comes back, still armed
  EXPECT_TRUE(w.PendingNotices.empty());
  TickDownFrom(w, 399);
  EXPECT_TRUE(os.balloons.empty());
}

TEST_F(TrayNotice, BackInTheTrayOnlyTheLeadsStillAheadShow) {
  Tfrmnocturo& w = ArmedAhead(600);
  w.TrayNotify(0x203);
  SetNow(kTarget - 240 * kSecond);
  app.Minimize();  // four minutes before: the five-minute lead is gone
  EXPECT_EQ(TickDownFrom(w, 239), std::vector<std::string>{"60 " + Balloon(1)});
}

TEST_F(TrayNotice, DisarmingBeforeABalloonLeavesNone) {
  Tfrmnocturo& w = ArmedAhead(600);
  w.TrayNotify(0x203);
  w.BtnOKClick();
  app.Minimize();  // unarmed in the tray
  for (int s : {300, 60}) {
    SetNow(kTarget - s * kSecond);
    w.Timer1Timer();
  }
  EXPECT_TRUE(os.balloons.empty());
}

TEST_F(TrayNotice, WithoutBalloonsInTheShellEverythingElseGoesOn) {
  os.balloonsOk = false;
  Tfrmnocturo& w = ArmedAhead(600);
  TickDownFrom(w, 599);
  EXPECT_TRUE(os.balloons.empty());
  EXPECT_TRUE(w.InTray);
  EXPECT_TRUE(w.Timer1.Enabled());
  EXPECT_EQ(os.trayIcons.at(1), "Nocturo シャットダウン予定時間 2024/05/01 23:30:00");
}

// ------------------------------------------------------- the lead times

struct MinutesRow {
  const char* name;
  const char* file;  // the settings file, nullptr for none
  std::vector<std::int32_t> minutes;
};
void PrintTo(const MinutesRow& r, std::ostream* os) { *os << r.name; }

class TrayNoticeMinutes : public TrayNotice, public ::testing::WithParamInterface<MinutesRow> {};

TEST_P(TrayNoticeMinutes, ComeFromTheNoticeSectionOrAreFiveAndOne) {
  const MinutesRow& row = GetParam();
  if (row.file) os.files[kIni] = row.file;
  Tfrmnocturo& w = Shown();
  EXPECT_EQ(w.NoticeMinutes, row.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayNoticeMinutes,
    ::testing::Values(MinutesRow{"NoFile", nullptr, {5, 1}},
                      MinutesRow{"NoSection", "[default]\r\ncount=3\r\n", {5, 1}},
                      MinutesRow{"FiveAndOne", "[notice]\r\nminutes=5,1\r\n", {5, 1}},
                      MinutesRow{"Ten", "[Notice]\r\nMinutes=10\r\n", {10}},
                      MinutesRow{"Empty", "[notice]\r\nminutes=\r\n", {}},
                      MinutesRow{"Zero", "[notice]\r\nminutes=0\r\n", {}},
                      MinutesRow{"Garbage", "[notice]\r\nminutes=soon\r\n", {5, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayNotice, TheFilesLeadTimesAreTheOnesShown) {
  os.files[kIni] = "[notice]\r\nminutes=10\r\n";
  Tfrmnocturo& w = ArmedAhead(900);
  EXPECT_EQ(TickDownFrom(w, 899),
            std::vector<std::string>{"600 Nocturo|10分後にシャットダウンします（23:30）"});
}

TEST_F(TrayNotice, ZeroInTheFileMeansNoBalloons) {
  os.files[kIni] = "[notice]\r\nminutes=0\r\n";
  Tfrmnocturo& w = ArmedAhead(900);
  TickDownFrom(w, 899);
  EXPECT_TRUE(os.balloons.empty());
  EXPECT_TRUE(w.InTray);
}

TEST_F(TrayNotice, TheDefaultsDialogKeepsTheSection) {
  os.files[kIni] = "[notice]\r\nminutes=10\r\n";
  Tfrmnocturo& w = Shown();
  app.modalDriver = [](ui::Form& form) {
    auto& dialog = static_cast<TfrmnocturoSet&>(form);
    dialog.UserClick(dialog.BtnOK);
  };
  w.UserClick(w.BtnDef);
  ASSERT_NE(os.files.at(kIni), "[notice]\r\nminutes=10\r\n");  // written
  EXPECT_NE(os.files.at(kIni).find("[notice]\r\nminutes=10\r\n"), std::string::npos)
      << os.files.at(kIni);
}

}  // namespace
}  // namespace nocturo::testing
