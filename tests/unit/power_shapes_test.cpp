// The machines the program meets, by the sleep states they report: S3 only,
// Modern Standby only, Modern Standby with hibernation, neither, the 9x
// family, and an NT without GetPwrCapabilities. For each: which actions are
// offered, what サスペンド and 休止状態 ask of the system, whether 復帰させる
// can be used, the tips of what is greyed, and what a waiting schedule
// holds.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace nocturo::testing {
namespace {

using Calls = std::vector<std::string>;

const Calls kPrivilege = {
    "GetCurrentProcess()",
    "OpenProcessToken(current, 0x28)",
    "LookupPrivilegeValueA(NULL, \"SeShutdownPrivilege\")",
    "AdjustTokenPrivileges(0x7000, FALSE, {1, SeShutdownPrivilege, 2}, 16, prev, len=0)",
    "CloseHandle(0x7000)",
};
const char* kDisplayOff = "SendMessageW(0x20, WM_SYSCOMMAND, SC_MONITORPOWER, 2)";

Calls operator+(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

PowerCapabilities Caps(bool s3, bool s4, bool hiberFile, bool aoac) {
  PowerCapabilities c;
  c.SystemS3 = s3;
  c.SystemS4 = s4;
  c.HiberFilePresent = hiberFile;
  c.AoAc = aoac;
  return c;
}

struct Shape {
  const char* name;
  bool nt;
  std::uint8_t isPwrSuspend, isPwrHibernate;  // IsPwrSuspendAllowed, IsPwrHibernateAllowed
  std::optional<PowerCapabilities> caps;
  // What the program makes of it.
  bool canSuspend, modernStandby, canHibernate;
  // The calls of サスペンド and of 休止状態 (forced, 復帰させる unchecked);
  // empty where the action is not offered.
  Calls suspend, hibernate;
  // Whether 復帰させる is usable with each of them chosen.
  bool wakeWithSuspend, wakeWithHibernate;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

const Shape kShapes[] = {
    {"S3Only",
     true,
     1,
     0,
     Caps(true, false, false, false),
     true,
     false,
     false,
     kPrivilege + Calls{"SetSuspendState(FALSE, TRUE, FALSE)"},
     {},
     true,
     false},
    // powercfg /a: "Standby (S0 Low Power Idle)"; IsPwrSuspendAllowed is FALSE.
    {"ModernStandbyOnly",
     true,
     0,
     0,
     Caps(false, false, false, true),
     true,
     true,
     false,
     kPrivilege + Calls{kDisplayOff},
     {},
     true,
     false},
    {"ModernStandbyAndHibernation", true, 0, 1, Caps(false, true, true, true), true, true, true,
     kPrivilege + Calls{kDisplayOff}, kPrivilege + Calls{"SetSuspendState(TRUE, TRUE, FALSE)"},
     true, true},
    // Both reported: S3 is the sleep SetSuspendState enters.
    {"S3AndAoAc", true, 1, 1, Caps(true, true, true, true), true, false, true,
     kPrivilege + Calls{"SetSuspendState(FALSE, TRUE, FALSE)"},
     kPrivilege + Calls{"SetSuspendState(TRUE, TRUE, FALSE)"}, true, true},
    {"Neither",
     true,
     0,
     0,
     Caps(false, false, false, false),
     false,
     false,
     false,
     {},
     {},
     false,
     false},
    // Windows without GetPwrCapabilities (or a failed call): the IsPwr answers.
    {"NtWithoutCapabilities", true, 1, 1, std::nullopt, true, false, true,
     kPrivilege + Calls{"SetSuspendState(FALSE, TRUE, FALSE)"},
     kPrivilege + Calls{"SetSuspendState(TRUE, TRUE, FALSE)"}, true, true},
    // 9x is not asked for the states, whatever they would say; no wake timer.
    {"Win98",
     false,
     1,
     0,
     Caps(false, false, false, true),
     true,
     false,
     false,
     Calls{"SetSystemPowerState(TRUE, TRUE)"},
     {},
     false,
     false},
};

class PowerShape : public WindowTest, public ::testing::WithParamInterface<Shape> {
 protected:
  Tfrmnocturo& Start() {
    const Shape& s = GetParam();
    if (!s.nt) On9x();
    os.pwrSuspend = s.isPwrSuspend;
    os.pwrHibernate = s.isPwrHibernate;
    os.pwrCapabilities = s.caps;
    return Shown();
  }
};

TEST_P(PowerShape, OffersTheActionsTheMachineHas) {
  const Shape& s = GetParam();
  Tfrmnocturo& w = Start();
  EXPECT_EQ(w.CanSuspend, s.canSuspend);
  EXPECT_EQ(w.SleepIsModernStandby, s.modernStandby);
  EXPECT_EQ(w.CanHibernate, s.canHibernate);
  EXPECT_EQ(w.RB05.Enabled(), s.canSuspend);
  EXPECT_EQ(w.RB06.Enabled(), s.canHibernate && s.nt);
}

TEST_P(PowerShape, SuspendAsksWhatTheMachineSleepsBy) {
  const Shape& s = GetParam();
  Tfrmnocturo& w = Start();
  if (s.suspend.empty()) {
    EXPECT_FALSE(w.RB05.Enabled()) << "not offered";
    return;
  }
  Choose(w.RB05);
  EXPECT_EQ(w.ChkWake.Enabled(), s.wakeWithSuspend);
  w.ChkWake.SetChecked(false);
  os.calls.clear();
  w.shutdown();
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(*callsAtClose, s.suspend);
  // Where the sleep is S0 low power idle, SetSuspendState(FALSE, ...) would
  // hibernate or do nothing.
  if (s.modernStandby) {
    EXPECT_TRUE(ActionCalls(*callsAtClose).empty());
  }
}

TEST_P(PowerShape, HibernationKeepsSetSuspendState) {
  const Shape& s = GetParam();
  Tfrmnocturo& w = Start();
  if (s.hibernate.empty()) {
    EXPECT_FALSE(w.RB06.Enabled()) << "not offered";
    return;
  }
  Choose(w.RB06);
  EXPECT_EQ(w.ChkWake.Enabled(), s.wakeWithHibernate);
  w.ChkWake.SetChecked(false);
  os.calls.clear();
  w.shutdown();
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(*callsAtClose, s.hibernate);
}

INSTANTIATE_TEST_SUITE_P(Machines, PowerShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// 復帰させる with a Modern Standby sleep: the display goes off and the
// program stays, keeping the wake timer, until the timer has fired; then
// the display comes on and the program ends, as after a wake from S3.
class StandbyWake : public WindowTest {
 protected:
  Tfrmnocturo& SleptWithWake() {
    os.pwrSuspend = 0;
    os.pwrCapabilities = Caps(false, false, false, true);
    Tfrmnocturo& w = Shown();
    Choose(w.RB05);
    w.ChkWake.SetChecked(true);
    w.DTPWakeDate.SetValue(At(2024, 5, 1, 6, 45, 30));
    w.DTPWakeTime.SetValue(At(2024, 5, 1, 6, 45, 30));
    os.calls.clear();
    os.waitResult = 258;  // WAIT_TIMEOUT: not yet
    w.shutdown();
    return w;
  }
};

TEST_F(StandbyWake, TheProgramKeepsTheTimerUntilItFiresThenWakesTheDisplayAndEnds) {
  Tfrmnocturo& w = SleptWithWake();
  const Calls slept = kPrivilege + Calls{"SystemTimeToFileTime(2024-05-01 06:45:00.000)",
                                         "LocalFileTimeToFileTime(133590195000000000)",
                                         "CreateWaitableTimerA(NULL, FALSE, NULL)",
                                         "SetWaitableTimer(0x7100, 133589871000000000, 0, NULL, "
                                         "NULL, TRUE)",
                                         kDisplayOff};
  EXPECT_EQ(os.calls, slept);
  EXPECT_FALSE(callsAtClose.has_value()) << "the program ended with its timer";
  EXPECT_TRUE(w.TimerWake.Enabled());
  os.calls.clear();
  w.TimerWake.Tick();
  EXPECT_EQ(os.calls, Calls{"WaitForSingleObject(0x7100, 0)"});
  EXPECT_FALSE(callsAtClose.has_value());
  os.waitResult = 0;  // the timer fired
  os.calls.clear();
  w.TimerWake.Tick();
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(*callsAtClose, (Calls{"WaitForSingleObject(0x7100, 0)", "SetThreadExecutionState(3)",
                                  "CloseHandle(0x7100)"}));
  EXPECT_FALSE(w.TimerWake.Enabled());
}

// 今すぐ実行 arms and carries out at once: the program ends at the wake.
TEST_F(StandbyWake, RunNowEndsAtTheWakeToo) {
  os.pwrSuspend = 0;
  os.pwrCapabilities = Caps(false, false, false, true);
  Tfrmnocturo& w = Shown();
  Choose(w.RB05);
  w.ChkWake.SetChecked(true);
  w.Chk02.SetChecked(true);
  os.waitResult = 258;
  w.BtnOKClick();
  ASSERT_FALSE(callsAtClose.has_value());
  ASSERT_TRUE(w.TimerWake.Enabled());
  os.waitResult = 0;
  w.TimerWake.Tick();
  EXPECT_TRUE(callsAtClose.has_value()) << "the program stayed after the wake";
}

TEST_F(StandbyWake, ClosingTheWindowMeanwhileEndsTheWaitAndTheTimer) {
  Tfrmnocturo& w = SleptWithWake();
  os.calls.clear();
  w.Close();
  EXPECT_TRUE(Contains(os.calls, "CloseHandle(0x7100)"));
  EXPECT_FALSE(w.TimerWake.Enabled());
}

TEST_F(StandbyWake, AScheduleArmedMeanwhileStaysWhenTheTimerFires) {
  Tfrmnocturo& w = SleptWithWake();
  Choose(w.RB02);
  w.BtnOKClick();
  ASSERT_TRUE(w.Armed);
  os.waitResult = 0;
  w.TimerWake.Tick();
  EXPECT_FALSE(callsAtClose.has_value());
  EXPECT_TRUE(w.Armed);
  EXPECT_TRUE(Contains(os.calls, "CloseHandle(0x7100)"));
}

// Windows took the timer but said it will not wake for it: told once the
// moment has come, as after a sleep.
TEST_F(StandbyWake, AWakeWindowsWouldNotHonourIsToldWhenItsMomentComes) {
  os.wakeTimerError = kErrorTimerResumeIgnored;
  Tfrmnocturo& w = SleptWithWake();
  EXPECT_TRUE(app.events.empty());
  os.waitResult = 0;
  w.TimerWake.Tick();
  ASSERT_FALSE(app.events.empty());
  EXPECT_EQ(app.events[0].rfind("ShowMessage: Windowsが復帰タイマーを受け付けなかったため", 0), 0u)
      << app.events[0];
}

}  // namespace
}  // namespace nocturo::testing

namespace nocturo::testing {
namespace {

constexpr const char* kNoSleep =
    "このコンピューターはスリープ（スタンバイ）に対応していないため、サスペンドできません。";
constexpr const char* kHibernationOff =
    "このコンピューターでは休止状態が無効になっています。管理者としてコマンド プロンプトで"
    "「powercfg /hibernate on」を実行すると使えるようになります。";
constexpr const char* kNoHibernation =
    "このコンピューターは休止状態に対応していないため、休止できません。";
constexpr const char* kHibernationUnknown =
    "このコンピューターでは休止状態を使えません。無効になっている場合は、管理者としてコマンド "
    "プロンプトで「powercfg /hibernate on」を実行すると使えるようになります。";

struct ReasonRow {
  const char* name;
  bool nt;
  std::uint8_t isPwrSuspend, isPwrHibernate;
  std::optional<PowerCapabilities> caps;
  // The tips of サスペンド, 休止状態 and 復帰させる; "" for none.
  std::string suspend, hibernate, wake;
};
void PrintTo(const ReasonRow& r, std::ostream* os) { *os << r.name; }

class UnavailableReason : public WindowTest, public ::testing::WithParamInterface<ReasonRow> {};

TEST_P(UnavailableReason, TheGreyedActionsTipSaysWhy) {
  const ReasonRow& r = GetParam();
  if (!r.nt) On9x();
  os.pwrSuspend = r.isPwrSuspend;
  os.pwrHibernate = r.isPwrHibernate;
  os.pwrCapabilities = r.caps;
  Tfrmnocturo& w = Shown();
  EXPECT_EQ(w.RB05.showHint ? w.RB05.hint : "", r.suspend);
  EXPECT_EQ(w.RB06.showHint ? w.RB06.hint : "", r.hibernate);
  EXPECT_EQ(w.ChkWake.showHint ? w.ChkWake.hint : "", r.wake);
  // Only a greyed action has a tip.
  EXPECT_EQ(w.RB05.showHint, !w.RB05.Enabled());
  EXPECT_EQ(w.RB06.showHint, !w.RB06.Enabled());
  for (ui::RadioButton* rb : {&w.RB01, &w.RB02, &w.RB04}) EXPECT_FALSE(rb->showHint);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, UnavailableReason,
    ::testing::Values(
        ReasonRow{"S3WithHibernationOff", true, 1, 0, Caps(true, true, false, false), "",
                  kHibernationOff, ""},
        ReasonRow{"S3WithoutS4", true, 1, 0, Caps(true, false, false, false), "", kNoHibernation,
                  ""},
        ReasonRow{"ModernStandbyOnly", true, 0, 0, Caps(false, false, false, true), "",
                  kNoHibernation, ""},
        ReasonRow{"ModernStandbyAndHibernation", true, 0, 1, Caps(false, true, true, true), "", "",
                  ""},
        ReasonRow{"Neither", true, 0, 0, Caps(false, true, false, false), kNoSleep, kHibernationOff,
                  ""},
        ReasonRow{"NtWithoutCapabilities", true, 0, 0, std::nullopt, kNoSleep, kHibernationUnknown,
                  ""},
        ReasonRow{"Everything", true, 1, 1, Caps(true, true, true, false), "", "", ""},
        // 9x: hibernation is NT's; its own answer on sleep.
        ReasonRow{"Win98", false, 0, 1, std::nullopt, kNoSleep, kHibernateNeedsNtMessage, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nocturo::testing

// While a schedule waits: what the program holds of the system on each
// machine, the words before arming, and the hold taken again after a wake.
namespace nocturo::testing {
namespace {

using Calls = std::vector<std::string>;

// The calls that keep the machine up or wake it.
Calls HoldCalls(const Calls& calls) {
  Calls out;
  for (const std::string& c : calls)
    for (const char* fn : {"SetThreadExecutionState(", "SystemTimeToFileTime(",
                           "CreateWaitableTimerA(", "SetWaitableTimer(", "CloseHandle(0x7100)"})
      if (c.rfind(fn, 0) == 0)
        out.push_back(c.substr(0, c.find('(')) == "SetWaitableTimer"
                          ? c.substr(0, c.find(',')) + ", …" + c.substr(c.rfind(", 0, "))
                          : c);
  return out;
}

const std::string kHold =
    "SetThreadExecutionState(" + std::to_string(kEsContinuous | kEsSystemRequired) + ")";
const std::string kLetGo = "SetThreadExecutionState(" + std::to_string(kEsContinuous) + ")";
// Armed at 10:07:35 for 10:37: woken two minutes before.
const Calls kWakeBeforeTarget = {"SystemTimeToFileTime(2024-05-01 10:35:00.000)",
                                 "CreateWaitableTimerA(NULL, FALSE, NULL)",
                                 "SetWaitableTimer(0x7100, …, 0, NULL, NULL, TRUE)"};

const char* kOnBatteryWords =
    "Warning: 警告|このコンピューターはバッテリで動いているため、画面が消えるとWindowsがこの"
    "プログラムを止め、予定時刻（2024/05/01 10:37:00）にシャットダウンできないことがあります。"
    "確実にシャットダウンするには、電源に接続しておいてください。このまま設定しますか？";

struct HoldRow {
  const char* name;
  bool nt;
  std::uint8_t isPwrSuspend;
  std::optional<PowerCapabilities> caps;
  bool onBattery;
  // The words before arming ("" for none), the calls of arming and of 停止.
  std::string words;
  Calls armed, disarmed;
  // Whether a wake before the target takes the hold again.
  bool holdsAgain;
};
void PrintTo(const HoldRow& r, std::ostream* os) { *os << r.name; }

Calls Plus(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const HoldRow kHoldRows[] = {
    {"S3Only", true, 1, Caps(true, false, false, false), true, "", {kHold}, {kLetGo}, false},
    {"ModernStandbyOnAc",
     true,
     0,
     Caps(false, false, false, true),
     false,
     "",
     Plus({kHold}, kWakeBeforeTarget),
     {kLetGo, "CloseHandle(0x7100)"},
     true},
    {"ModernStandbyOnBattery",
     true,
     0,
     Caps(false, false, false, true),
     true,
     kOnBatteryWords,
     Plus({kHold}, kWakeBeforeTarget),
     {kLetGo, "CloseHandle(0x7100)"},
     true},
    {"ModernStandbyAndHibernationOnBattery",
     true,
     0,
     Caps(false, true, true, true),
     true,
     kOnBatteryWords,
     Plus({kHold}, kWakeBeforeTarget),
     {kLetGo, "CloseHandle(0x7100)"},
     true},
    {"NeitherOnBattery",
     true,
     0,
     Caps(false, false, false, false),
     true,
     "",
     {kHold},
     {kLetGo},
     false},
    {"Win98", false, 1, Caps(false, false, false, true), true, "", {kHold}, {kLetGo}, false},
};

class WaitingHold : public WindowTest, public ::testing::WithParamInterface<HoldRow> {
 protected:
  Tfrmnocturo& Start() {
    const HoldRow& r = GetParam();
    if (!r.nt) On9x();
    os.pwrSuspend = r.isPwrSuspend;
    os.pwrCapabilities = r.caps;
    os.wakeTimers.onBattery = r.onBattery;
    return Shown();
  }
};

TEST_P(WaitingHold, ArmingSaysWhereWindowsMayStopTheProgramAndHoldsTheMoment) {
  const HoldRow& r = GetParam();
  Tfrmnocturo& w = Start();
  w.BtnOKClick();
  ASSERT_TRUE(w.Armed);
  // The word, if any, comes before the window goes to the tray.
  std::vector<std::string> expected{"Minimize"};
  if (!r.words.empty()) expected.insert(expected.begin(), r.words);
  EXPECT_EQ(app.events, expected);
  EXPECT_EQ(HoldCalls(os.calls), r.armed);
  os.calls.clear();
  w.BtnOKClick();  // 停止
  EXPECT_EQ(HoldCalls(os.calls), r.disarmed);
}

TEST_P(WaitingHold, AWakeBeforeTheTargetTakesTheHoldAgain) {
  const HoldRow& r = GetParam();
  Tfrmnocturo& w = Start();
  w.BtnOKClick();
  os.calls.clear();
  // Ten minutes in standby, then the timer (or the user) wakes the machine.
  SetNow(At(2024, 5, 1, 10, 17, 35));
  w.Timer1.Tick();
  EXPECT_EQ(HoldCalls(os.calls), r.holdsAgain ? Calls{kHold} : Calls{});
  EXPECT_TRUE(w.Armed) << "the target is still ahead";
}

INSTANTIATE_TEST_SUITE_P(Machines, WaitingHold, ::testing::ValuesIn(kHoldRows),
                         [](const auto& info) { return std::string(info.param.name); });

// On battery the user may choose not to arm: nothing is held or set.
TEST_F(WindowTest, ModernStandbyOnBatteryCancelArmsNothing) {
  os.pwrSuspend = 0;
  os.pwrCapabilities = Caps(false, false, false, true);
  os.wakeTimers.onBattery = true;
  Tfrmnocturo& w = Shown();
  app.warningAnswers = {ui::WarningAnswer::Cancel};
  w.BtnOKClick();
  EXPECT_FALSE(w.Armed);
  EXPECT_EQ(HoldCalls(os.calls), Calls{});
  EXPECT_TRUE(w.BtnOK.Enabled());
}

// Run now (今すぐ実行) waits for nothing: no word, no timer.
TEST_F(WindowTest, ModernStandbyRunNowNeedsNoHold) {
  os.pwrSuspend = 0;
  os.pwrCapabilities = Caps(false, false, false, true);
  os.wakeTimers.onBattery = true;
  Tfrmnocturo& w = Shown();
  w.Chk02.SetChecked(true);
  w.BtnOKClick();
  EXPECT_EQ(app.events, std::vector<std::string>{"Closed: frmnocturo"});
  EXPECT_EQ(HoldCalls(os.calls), Calls{});
}

// Armed less than two minutes before the target: the display has not gone
// dark by then; no timer.
TEST_F(WindowTest, ModernStandbyCloseToTheTargetSetsNoWakeTimer) {
  os.pwrSuspend = 0;
  os.pwrCapabilities = Caps(false, false, false, true);
  Tfrmnocturo& w = Shown();
  w.TargetTime = At(2024, 5, 1, 10, 9, 0);
  w.BtnOKClick();
  ASSERT_TRUE(w.Armed);
  EXPECT_EQ(HoldCalls(os.calls), Calls{kHold});
}

// A condition has no moment to wake for: the hold, no timer; on battery the
// question names the condition; after a standby the hold is taken again.
TEST_F(WindowTest, ModernStandbyWithAConditionHoldsAndSetsNoTimer) {
  os.pwrSuspend = 0;
  os.pwrCapabilities = Caps(false, false, false, true);
  os.wakeTimers.onBattery = true;
  Tfrmnocturo& w = Shown();
  w.CmbCond.UserSelect(2);  // 操作がなくなったら
  w.EdtCond.UserText("30");
  app.warningAnswers = {ui::WarningAnswer::OK};
  w.BtnOKClick();
  ASSERT_TRUE(w.Armed);
  EXPECT_TRUE(Contains(app.events,
                       "Warning: 警告|このコンピューターはバッテリで動いているため、画面が消えると"
                       "Windowsがこのプログラムを止め、操作がなくなって30分後にシャットダウンでき"
                       "ないことがあります。確実にシャットダウンするには、電源に接続しておいて"
                       "ください。このまま設定しますか？"));
  EXPECT_EQ(HoldCalls(os.calls), Calls{kHold});
  os.calls.clear();
  os.idleMs = 60'000;
  SetNow(At(2024, 5, 1, 10, 37, 35));  // half an hour in standby
  w.Timer1.Tick();
  EXPECT_EQ(HoldCalls(os.calls), Calls{kHold});
  EXPECT_TRUE(w.Armed);
}

}  // namespace
}  // namespace nocturo::testing
