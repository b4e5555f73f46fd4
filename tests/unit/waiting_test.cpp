// A schedule over hours: the machine kept from idle sleep while it waits and
// let go on every road out; a target the machine did not run through (asleep,
// or the clock moved forward past it) dropped and told, never acted on; the
// target kept as the wall-clock moment it names when the clock goes back or
// daylight saving time changes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "main/tray_icon.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

constexpr TDateTime kSecond = 1.0 / (24 * 60 * 60);
constexpr TDateTime kMillisecond = kSecond / 1000;
// SetThreadExecutionState as the fake logs it: ES_CONTINUOUS |
// ES_SYSTEM_REQUIRED, and ES_CONTINUOUS alone.
constexpr const char* kKeepAwake = "SetThreadExecutionState(2147483649)";
constexpr const char* kLetSleep = "SetThreadExecutionState(2147483648)";

std::vector<std::string> StateCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("SetThreadExecutionState(", 0) == 0) out.push_back(c);
  return out;
}

bool CountDownShown(const std::vector<std::string>& events) {
  return Contains(events, "ShowModal: frmnocturocount");
}

// ------------------------------------------------------------ execution state

// Each road out of waiting, from a schedule armed for shutdown at 23:30 an
// hour ahead and waiting in the tray.
struct RoadRow {
  const char* name;
  std::function<void(Tfrmnocturo&, FakeOs&, FakeApp&)> road;
  bool armedAfter;
};
void PrintTo(const RoadRow& r, std::ostream* os) { *os << r.name; }

const TDateTime kTarget = At(2024, 5, 1, 23, 30);

// The clock reaches the target second by second from just before it.
void RunPastTheTarget(Tfrmnocturo& w, FakeOs& os) {
  os.now = DecodeDateTime(kTarget - kSecond / 2);
  w.Timer1.Tick();
  os.now = DecodeDateTime(kTarget + kSecond / 2);
  w.Timer1.Tick();
}

class WaitingTest : public WindowTest {
 protected:
  Tfrmnocturo& Waiting() {
    Tfrmnocturo& w = Shown();
    SetNow(kTarget - 1.0 / 24);
    w.TargetTime = kTarget;
    w.BtnOKClick();
    return w;
  }
};

class SystemAwake : public WaitingTest, public ::testing::WithParamInterface<RoadRow> {};

TEST_P(SystemAwake, HeldFromArmingAndLetGoOnEveryRoadOut) {
  const RoadRow& row = GetParam();
  Tfrmnocturo& w = Waiting();
  ASSERT_TRUE(w.InTray);
  EXPECT_EQ(StateCalls(os.calls), std::vector<std::string>{kKeepAwake});
  // Held until the road out begins: nothing the program shows or asks of the
  // system afterwards happens with it held.
  bool heldWhileShowing = false;
  app.modalDriver = [&](ui::Form& form) {
    heldWhileShowing = heldWhileShowing || StateCalls(os.calls).size() == 1;
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    if (std::string(row.name).find("Abort") != std::string::npos)
      dialog.BitBtn1.Click();
    else
      dialog.Close();
  };
  app.boxDriver = [&](const std::string& text) {
    // The close guard asks while the schedule still waits.
    if (text.rfind("プログラムを終了すると", 0) == 0) return;
    heldWhileShowing = heldWhileShowing || StateCalls(os.calls).size() == 1;
  };

  row.road(w, os, app);

  EXPECT_EQ(StateCalls(os.calls), (std::vector<std::string>{kKeepAwake, kLetSleep}));
  EXPECT_FALSE(heldWhileShowing);
  EXPECT_EQ(w.Armed, row.armedAfter);
  // Nothing held any more: a second close lets go of nothing.
  w.FormClose();
  EXPECT_EQ(StateCalls(os.calls).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SystemAwake,
    ::testing::Values(RoadRow{"Stop",
                              [](Tfrmnocturo& w, FakeOs&, FakeApp&) {
                                w.TrayNotify(kWmLButtonDblClk);
                                w.BtnOKClick();  // 停止
                              },
                              false},
                      RoadRow{"CountDownAbort",
                              [](Tfrmnocturo& w, FakeOs& os, FakeApp&) { RunPastTheTarget(w, os); },
                              false},
                      RoadRow{"CountDownThenAction",
                              [](Tfrmnocturo& w, FakeOs& os, FakeApp& app) {
                                RunPastTheTarget(w, os);
                                EXPECT_EQ(
                                    ActionCalls(os.calls),
                                    std::vector<std::string>{"ExitWindowsEx(12, 0x80000000)"});
                                EXPECT_TRUE(app.mainClosed);
                              },
                              true},
                      RoadRow{"CountDownThenRefusedAction",
                              [](Tfrmnocturo& w, FakeOs& os, FakeApp& app) {
                                os.exitWindowsResult = false;
                                RunPastTheTarget(w, os);
                                EXPECT_TRUE(
                                    Contains(app.events,
                                             "ShowMessage: シャットダウンできませんでした。\n"
                                             "アクセスが拒否されました。"));
                              },
                              true},
                      RoadRow{"MissedTarget",
                              [](Tfrmnocturo& w, FakeOs& os, FakeApp& app) {
                                os.now = DecodeDateTime(kTarget + 3.0 / 24);
                                w.Timer1.Tick();
                                EXPECT_FALSE(CountDownShown(app.events));
                              },
                              false},
                      RoadRow{"CloseAnsweredOK",
                              [](Tfrmnocturo& w, FakeOs&, FakeApp& app) {
                                app.warningAnswers = {ui::WarningAnswer::OK};
                                w.BtnCancel.Click();
                                EXPECT_TRUE(app.mainClosed);
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoWaitRow {
  const char* name;
  std::function<void(Tfrmnocturo&, FakeApp&)> road;
};
void PrintTo(const NoWaitRow& r, std::ostream* os) { *os << r.name; }

class NothingHeld : public WindowTest, public ::testing::WithParamInterface<NoWaitRow> {};

TEST_P(NothingHeld, WithoutAWait) {
  Tfrmnocturo& w = Shown();
  GetParam().road(w, app);
  EXPECT_TRUE(StateCalls(os.calls).empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, NothingHeld,
                         ::testing::Values(
                             // Run now goes straight to the action: there is no wait.
                             NoWaitRow{"RunNow",
                                       [](Tfrmnocturo& w, FakeApp& app) {
                                         w.Chk02.SetChecked(true);
                                         w.BtnOKClick();
                                         EXPECT_TRUE(app.mainClosed);
                                       }},
                             NoWaitRow{"UnarmedClose",
                                       [](Tfrmnocturo& w, FakeApp& app) {
                                         w.BtnCancel.Click();
                                         EXPECT_TRUE(app.mainClosed);
                                       }},
                             NoWaitRow{"MinimizedUnarmed",
                                       [](Tfrmnocturo&, FakeApp& app) { app.Minimize(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaitingTest, HeldWhileTheWindowIsBackFromTheTrayAndAgainAfterRearming) {
  Tfrmnocturo& w = Waiting();
  w.TrayNotify(kWmLButtonDblClk);  // the user looks at the window: still waiting
  EXPECT_EQ(StateCalls(os.calls), std::vector<std::string>{kKeepAwake});
  w.BtnOKClick();  // 停止
  w.BtnOKClick();  // 設定 again
  EXPECT_EQ(StateCalls(os.calls), (std::vector<std::string>{kKeepAwake, kLetSleep, kKeepAwake}));
}

// ------------------------------------------------------------ the clock

// A moment of the local clock and the time zone's offset from UTC then.
struct ClockAt {
  TDateTime local;
  int offsetMinutes = 9 * 60;
};

enum class Outcome { CountDown, Missed, Waiting };

struct ClockRow {
  const char* name;
  TDateTime target;
  ClockAt armed;
  // One tick at each; every tick but the last leaves the schedule waiting.
  std::vector<ClockAt> ticks;
  Outcome last;
};
void PrintTo(const ClockRow& r, std::ostream* os) { *os << r.name; }

TDateTime May(int day, int hour, int minute = 0, int second = 0, int millisecond = 0) {
  return At(2024, 5, day, hour, minute, second, millisecond);
}

// Daylight saving time as New York keeps it: UTC-4 in summer, UTC-5 in
// winter. The clocks go from 01:59:59 to 03:00:00 on 10 March 2024 and from
// 01:59:59 back to 01:00:00 on 3 November 2024.
constexpr int kEdt = -4 * 60;
constexpr int kEst = -5 * 60;

class ClockTest : public WindowTest {
 protected:
  void Set(const ClockAt& at) {
    SetNow(at.local);
    os.utcOffsetMinutes = at.offsetMinutes;
  }
};

class TickClock : public ClockTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(TickClock, CountsDownOnlyWhereTheMachineRanThroughTheTarget) {
  const ClockRow& row = GetParam();
  Tfrmnocturo& w = Shown();
  Set(row.armed);
  w.TargetTime = row.target;
  w.BtnOKClick();
  ASSERT_TRUE(w.Armed);
  ASSERT_TRUE(w.InTray);
  const std::string tip = os.trayIcons.at(kTrayIconId);
  app.modalDriver = [](ui::Form& form) { static_cast<Tfrmnocturocount&>(form).BitBtn1.Click(); };
  app.events.clear();

  for (std::size_t i = 0; i + 1 < row.ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i) + " at " + Text(row.ticks[i].local));
    Set(row.ticks[i]);
    w.Timer1.Tick();
    ASSERT_TRUE(w.Timer1.Enabled());
    ASSERT_TRUE(app.events.empty());
    // The tip names the target as it was set, whatever the clock did.
    ASSERT_EQ(os.trayIcons.at(kTrayIconId), tip);
  }
  Set(row.ticks.back());
  w.Timer1.Tick();

  EXPECT_EQ(w.TargetTime, row.target);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  switch (row.last) {
    case Outcome::Waiting:
      EXPECT_TRUE(w.Armed);
      EXPECT_TRUE(w.Timer1.Enabled());
      EXPECT_TRUE(app.events.empty());
      break;
    case Outcome::CountDown:
      EXPECT_EQ(app.events, (std::vector<std::string>{"Restore", "ShowModal: frmnocturocount"}));
      break;
    case Outcome::Missed:
      // Back from the tray and disarmed before the word, which comes in the
      // program's own box.
      ASSERT_EQ(app.events.size(), 2u);
      EXPECT_EQ(app.events[0], "Restore");
      EXPECT_EQ(app.events[1].rfind("ShowMessage: 予定時刻（", 0), 0u) << app.events[1];
      EXPECT_FALSE(w.Armed);
      EXPECT_FALSE(w.Timer1.Enabled());
      EXPECT_EQ(w.BtnOK.Caption(), "設定");
      EXPECT_FALSE(w.InTray);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TickClock,
    ::testing::Values(
        ClockRow{
            "RanThrough",
            May(1, 11),
            {May(1, 10, 59, 57)},
            {{May(1, 10, 59, 58)}, {May(1, 10, 59, 59)}, {May(1, 11, 0, 0)}, {May(1, 11, 0, 1)}},
            Outcome::CountDown},
        // Asleep from 23:30 (an idle sleep would have come) until morning.
        ClockRow{"SleptThroughTheTarget",
                 May(2, 2),
                 {May(1, 23)},
                 {{May(1, 23, 0, 1)}, {May(1, 23, 30)}, {May(2, 7, 45)}},
                 Outcome::Missed},
        // Woken before the target: the wait goes on and the target is met.
        ClockRow{
            "SleptAndWokeBeforeTheTarget",
            May(2, 2),
            {May(1, 23)},
            {{May(1, 23, 30)}, {May(2, 1, 50)}, {May(2, 1, 59, 59, 500)}, {May(2, 2, 0, 0, 500)}},
            Outcome::CountDown},
        ClockRow{"ClockMovedForwardPastTheTarget",
                 May(1, 11),
                 {May(1, 10)},
                 {{May(1, 10, 0, 1)}, {May(1, 13, 0, 2)}},
                 Outcome::Missed},
        ClockRow{"ClockMovedForwardShortOfTheTarget",
                 May(1, 11),
                 {May(1, 10)},
                 {{May(1, 10, 0, 1)}, {May(1, 10, 59, 59)}, {May(1, 11, 0, 0, 500)}},
                 Outcome::CountDown},
        // A busy machine delays a tick by up to a minute.
        ClockRow{"ALateTick",
                 May(1, 11),
                 {May(1, 10, 59, 30)},
                 {{May(1, 11, 0, 30)}},
                 Outcome::CountDown},
        ClockRow{"MoreThanAMinuteWithoutATick",
                 May(1, 11),
                 {May(1, 10, 59, 30)},
                 {{May(1, 11, 0, 30, 1)}},
                 Outcome::Missed},
        // The clock set back an hour: 11:00 is an hour further away.
        ClockRow{"ClockMovedBack",
                 May(1, 11),
                 {May(1, 10)},
                 {{May(1, 10, 0, 1)},
                  {May(1, 9, 0, 2)},
                  {May(1, 10, 0, 2)},
                  {May(1, 10, 59, 59, 500)},
                  {May(1, 11, 0, 0, 500)}},
                 Outcome::CountDown},
        ClockRow{"ClockMovedBackStillWaiting",
                 May(1, 11),
                 {May(1, 10)},
                 {{May(1, 10, 59, 59)}, {May(1, 9, 0, 0)}, {May(1, 10, 0, 1)}},
                 Outcome::Waiting},
        // Spring forward: 02:30 does not exist that night; the machine ran.
        ClockRow{"DaylightSavingSkipsTheTarget",
                 At(2024, 3, 10, 2, 30),
                 {At(2024, 3, 10, 1, 0), kEst},
                 {{At(2024, 3, 10, 1, 59, 59), kEst}, {At(2024, 3, 10, 3, 0, 0), kEdt}},
                 Outcome::CountDown},
        // Fall back: 01:30 comes twice; the first one counts.
        ClockRow{"DaylightSavingPassesTheTargetTwice",
                 At(2024, 11, 3, 1, 30),
                 {At(2024, 11, 3, 0, 30), kEdt},
                 {{At(2024, 11, 3, 1, 29, 59, 500), kEdt}, {At(2024, 11, 3, 1, 30, 0, 500), kEdt}},
                 Outcome::CountDown},
        // Fall back with the target after the repeated hour: an hour more.
        ClockRow{"DaylightSavingEndsBeforeTheTarget",
                 At(2024, 11, 3, 2, 30),
                 {At(2024, 11, 3, 1, 0), kEdt},
                 {{At(2024, 11, 3, 1, 59, 59), kEdt},
                  {At(2024, 11, 3, 1, 0, 0), kEst},
                  {At(2024, 11, 3, 2, 29, 59, 500), kEst},
                  {At(2024, 11, 3, 2, 30, 0, 500), kEst}},
                 Outcome::CountDown},
        // The user moves to a time zone an hour ahead: like daylight saving.
        ClockRow{"TimeZoneChangedPastTheTarget",
                 May(1, 10, 30),
                 {May(1, 10)},
                 {{May(1, 10, 0, 1), 9 * 60}, {May(1, 11, 0, 2), 10 * 60}},
                 Outcome::CountDown},
        // Already past when armed: the user's choice, counted down at once.
        ClockRow{"TargetPastAtArming",
                 May(1, 9),
                 {May(1, 10)},
                 {{May(1, 10, 0, 1)}},
                 Outcome::CountDown},
        ClockRow{"TargetPastAtArmingThenAsleep",
                 May(1, 9),
                 {May(1, 10)},
                 {{May(1, 15, 0, 1)}},
                 Outcome::CountDown}),
    [](const auto& info) { return std::string(info.param.name); });

// The word names the moment as the tip does and the action in words that
// read right before "しませんでした".
struct MissedRow {
  const char* radio;
  const char* text;
};
void PrintTo(const MissedRow& r, std::ostream* os) { *os << r.radio; }

class MissedTargetMessage : public WindowTest, public ::testing::WithParamInterface<MissedRow> {};

TEST_P(MissedTargetMessage, NamesTheMomentAndTheAction) {
  Tfrmnocturo& w = Shown();
  Choose(static_cast<ui::RadioButton&>(*ui::FindControl(w, GetParam().radio)));
  SetNow(May(1, 23));
  w.TargetTime = May(2, 2);
  w.BtnOKClick();
  app.events.clear();
  SetNow(May(2, 7, 45));
  w.Timer1.Tick();
  EXPECT_EQ(app.events,
            (std::vector<std::string>{"Restore", std::string("ShowMessage: ") + GetParam().text}));
  EXPECT_EQ(DisabledControls(w).find("DTPDate"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, MissedTargetMessage,
    ::testing::Values(
        MissedRow{"RB01",
                  "予定時刻（2024/05/02 2:00:00）にコンピューターが動いていなかったか、"
                  "時計が進められたため、ログオフしませんでした。"},
        MissedRow{"RB02",
                  "予定時刻（2024/05/02 2:00:00）にコンピューターが動いていなかったか、"
                  "時計が進められたため、シャットダウンしませんでした。"},
        MissedRow{"RB04",
                  "予定時刻（2024/05/02 2:00:00）にコンピューターが動いていなかったか、"
                  "時計が進められたため、再起動しませんでした。"},
        MissedRow{"RB05",
                  "予定時刻（2024/05/02 2:00:00）にコンピューターが動いていなかったか、"
                  "時計が進められたため、サスペンドしませんでした。"},
        MissedRow{"RB06",
                  "予定時刻（2024/05/02 2:00:00）にコンピューターが動いていなかったか、"
                  "時計が進められたため、休止状態にしませんでした。"}),
    [](const auto& info) { return std::string(info.param.radio); });

TEST_F(ClockTest, AMissedTargetCanBeArmedAgainForTheNextOne) {
  Tfrmnocturo& w = Shown();
  SetNow(May(1, 23));
  w.TargetTime = May(2, 2);
  w.BtnOKClick();
  SetNow(May(2, 7, 45));
  w.Timer1.Tick();
  ASSERT_FALSE(w.Armed);

  // The user sets tonight's 02:00 and arms again: it waits, and the machine
  // that runs through it counts down.
  w.TargetTime = May(3, 2);
  w.BtnOKClick();
  SetNow(May(3, 1, 59, 59, 500));
  w.Timer1.Tick();
  EXPECT_TRUE(w.Timer1.Enabled());
  app.events.clear();
  SetNow(May(3, 2, 0, 0, 500));
  w.Timer1.Tick();
  EXPECT_TRUE(CountDownShown(app.events));
}

// The clock set back an hour after the five-minute balloon: the balloons come
// again before the same 11:00, and say what is left then.
TEST_F(ClockTest, BalloonsComeAgainAfterTheClockWentBack) {
  Tfrmnocturo& w = Shown();
  SetNow(May(1, 10));
  w.TargetTime = May(1, 11);
  w.BtnOKClick();
  const std::string reason = os.blockReasons.at(0x20);
  const auto tickAt = [&](TDateTime t) {
    SetNow(t);
    w.Timer1.Tick();
  };
  tickAt(May(1, 10, 55, 0, 500));
  tickAt(May(1, 9, 55, 1));  // set back an hour
  tickAt(May(1, 10, 54, 59));
  tickAt(May(1, 10, 55, 0, 500));
  tickAt(May(1, 10, 59, 0, 500));
  EXPECT_EQ(os.balloons,
            (std::vector<std::string>{"Nocturo|5分後にシャットダウンします（11:00）",
                                      "Nocturo|5分後にシャットダウンします（11:00）",
                                      "Nocturo|1分後にシャットダウンします（11:00）"}));
  EXPECT_EQ(os.trayIcons.at(kTrayIconId), "Nocturo シャットダウン予定時間 2024/05/01 11:00:00");
  EXPECT_EQ(os.blockReasons.at(0x20), reason);
}

}  // namespace
}  // namespace nocturo::testing
