// The wake timer that Windows will not honour: the power plan's "Allow wake
// timers" read before arming a schedule that wakes the machine, with a
// warning where it is not "enabled"; and Windows' own word after the sleep.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "window_fixture.h"

namespace nocturo::testing {
namespace {

constexpr const char* kRead = "ReadAllowWakeTimers()";
constexpr const char* kDisabledOnMains =
    "Warning: 警告|電源オプションで、電源に接続時の「スリープ解除タイマーの許可」が「無効」になって"
    "いるため、復帰させる時刻になってもコンピューターは復帰しません。このまま設定しますか？";
constexpr const char* kDisabledOnBattery =
    "Warning: 警告|電源オプションで、バッテリ駆動時の「スリープ解除タイマーの許可」が「無効」になっ"
    "ているため、復帰させる時刻になってもコンピューターは復帰しません。このまま設定しますか？";
constexpr const char* kImportantOnlyOnBattery =
    "Warning: 警告|電源オプションで、バッテリ駆動時の「スリープ解除タイマーの許可」が「重要なスリー"
    "プ解除タイマーのみ」になっているため、復帰させる時刻になってもコンピューターが復帰しないことが"
    "あります。このまま設定しますか？";
constexpr const char* kUnreadable =
    "Warning: 警告|電源オプションの「スリープ解除タイマーの許可」を読み取れないため、復帰させる時刻"
    "にコンピューターが復帰するかどうかわかりません。このまま設定しますか？";

struct ArmRow {
  const char* name;
  const char* radio;
  bool wakeChecked;
  bool nt;
  WakeTimerSetting setting;
  ui::WarningAnswer answer;
  bool read;            // the power plan is read
  const char* warning;  // the box, or nullptr for none
  bool armed;
};
void PrintTo(const ArmRow& r, std::ostream* os) { *os << r.name; }

class WakeWarning : public WindowTest, public ::testing::WithParamInterface<ArmRow> {};

TEST_P(WakeWarning, BeforeArmingWhereTheTimerMayNotWake) {
  const ArmRow& row = GetParam();
  if (!row.nt) On9x();
  Tfrmnocturo& w = Shown();
  Choose(static_cast<ui::RadioButton&>(*ui::FindControl(w, row.radio)));
  // A mark the box may hold while it is disabled counts for nothing.
  w.ChkWake.SetChecked(row.wakeChecked);
  os.wakeTimers = row.setting;
  app.warningAnswers = {row.answer};
  const std::string enabledBefore = DisabledControls(w);

  w.BtnOKClick();

  EXPECT_EQ(Contains(os.calls, kRead), row.read);
  if (row.warning) {
    EXPECT_EQ(app.events.at(0), row.warning);
  } else {
    for (const std::string& e : app.events) EXPECT_NE(e.rfind("Warning:", 0), 0u) << e;
  }
  EXPECT_EQ(w.Armed, row.armed);
  if (row.armed) {
    EXPECT_EQ(app.events.back(), "Minimize");
    EXPECT_TRUE(w.Timer1.Enabled());
  } else {
    // キャンセル: nothing armed, nothing held, the window as it was.
    EXPECT_EQ(w.BtnOK.Caption(), "設定");
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_FALSE(app.minimized);
    EXPECT_EQ(DisabledControls(w), enabledBefore);
    EXPECT_EQ(os.calls, std::vector<std::string>{kRead});
  }
}

constexpr WakeTimerSetting kEnabled{WakeTimers::Enabled, false};
constexpr WakeTimerSetting kDisabledAc{WakeTimers::Disabled, false};
constexpr WakeTimerSetting kDisabledDc{WakeTimers::Disabled, true};
constexpr WakeTimerSetting kImportantDc{WakeTimers::ImportantOnly, true};
constexpr WakeTimerSetting kNotRead{WakeTimers::Unreadable, false};
constexpr auto OK = ui::WarningAnswer::OK;
constexpr auto Cancel = ui::WarningAnswer::Cancel;

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeWarning,
    ::testing::Values(
        ArmRow{"Enabled", "RB05", true, true, kEnabled, Cancel, true, nullptr, true},
        ArmRow{"DisabledOnMainsArmAnyway", "RB06", true, true, kDisabledAc, OK, true,
               kDisabledOnMains, true},
        ArmRow{"DisabledOnBatteryCancel", "RB05", true, true, kDisabledDc, Cancel, true,
               kDisabledOnBattery, false},
        ArmRow{"ImportantOnlyOnBatteryArmAnyway", "RB06", true, true, kImportantDc, OK, true,
               kImportantOnlyOnBattery, true},
        ArmRow{"UnreadableCancel", "RB05", true, true, kNotRead, Cancel, true, kUnreadable, false},
        ArmRow{"UnreadableArmAnyway", "RB06", true, true, kNotRead, OK, true, kUnreadable, true},
        // No wake asked for, or none possible: nothing read, nothing said.
        ArmRow{"WakeUnchecked", "RB05", false, true, kDisabledAc, Cancel, false, nullptr, true},
        ArmRow{"ShutdownWithWakeChecked", "RB02", true, true, kDisabledAc, Cancel, false, nullptr,
               true},
        ArmRow{"Win9xSuspendWithWakeChecked", "RB05", true, false, kDisabledAc, Cancel, false,
               nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Run now sets the timer and sleeps at once: the same question first.
class WakeWarningRunNow : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WakeWarningRunNow, AsksBeforeTheSleep) {
  const bool armAnyway = GetParam();
  Tfrmnocturo& w = Shown();
  Choose(w.RB06);
  w.ChkWake.SetChecked(true);
  w.Chk02.SetChecked(true);
  os.wakeTimers = kDisabledAc;
  app.warningAnswers = {armAnyway ? OK : Cancel};

  w.BtnOKClick();

  EXPECT_EQ(app.events.at(0), kDisabledOnMains);
  if (armAnyway) {
    EXPECT_EQ(ActionCalls(os.calls),
              std::vector<std::string>{"SetSuspendState(TRUE, TRUE, FALSE)"});
  } else {
    EXPECT_TRUE(ActionCalls(os.calls).empty());
  }
  EXPECT_EQ(app.mainClosed, armAnyway);
}

INSTANTIATE_TEST_SUITE_P(Answer, WakeWarningRunNow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OK" : "Cancel"; });

// After the sleep: SetWaitableTimer took the timer but said that Windows
// will not wake for it. Told once the machine is back, before the program
// ends; the calls stay those of every wake.
struct AfterRow {
  const char* name;
  std::uint32_t timerError;
  bool slept;
  std::vector<std::string> messages;
};
void PrintTo(const AfterRow& r, std::ostream* os) { *os << r.name; }

class WakeIgnoredAfterSleep : public WindowTest, public ::testing::WithParamInterface<AfterRow> {};

constexpr const char* kIgnored =
    "ShowMessage: Windowsが復帰タイマーを受け付けなかったため、復帰させる時刻（2024/05/01 "
    "6:45:00）に自動で復帰させることはできませんでした。";

TEST_P(WakeIgnoredAfterSleep, ToldWhenTheMachineIsBack) {
  const AfterRow& row = GetParam();
  Tfrmnocturo& w = Shown();
  Choose(w.RB05);
  w.ChkWake.SetChecked(true);
  w.DTPWakeDate.SetValue(At(2024, 5, 1, 6, 45, 30));
  w.DTPWakeTime.SetValue(At(2024, 5, 1, 6, 45, 30));
  os.wakeTimerError = row.timerError;
  os.suspendResult = row.slept;
  os.calls.clear();
  app.events.clear();
  std::vector<std::string> callsAtBox;
  app.boxDriver = [&](const std::string&) { callsAtBox = os.calls; };

  w.shutdown();

  std::vector<std::string> expected = row.messages;
  expected.push_back("Closed: frmnocturo");
  EXPECT_EQ(app.events, expected);
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(ActionCalls(*callsAtClose),
            std::vector<std::string>{"SetSuspendState(FALSE, TRUE, FALSE)"});
  EXPECT_EQ(callsAtClose->back(), "CloseHandle(0x7100)");
  // The box comes when every call of the sleep and the wake is done.
  if (!row.messages.empty()) {
    EXPECT_EQ(callsAtBox, *callsAtClose);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeIgnoredAfterSleep,
    ::testing::Values(
        AfterRow{"Woken", 0, true, {}},
        AfterRow{"NotSupported", kErrorNotSupported, true, {kIgnored}},
        AfterRow{"ResumeIgnored", kErrorTimerResumeIgnored, true, {kIgnored}},
        // The sleep itself refused: that is what the user is told.
        AfterRow{"SleepRefused",
                 kErrorNotSupported,
                 false,
                 {"ShowMessage: サスペンドできませんでした。\nアクセスが拒否されました。"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The system's raw answers as the port reads them (wake_timer.cpp): the
// plan's value and the AC line status. Under Wine only a stand-in DLL gives
// any of them but 1.
TEST(WakeTimerSystemValues, ThePlanValueIsOneOfItsThreeSettingsOrUnreadable) {
  const std::vector<std::pair<std::uint32_t, WakeTimers>> cases{
      {0, WakeTimers::Disabled},      {1, WakeTimers::Enabled},
      {2, WakeTimers::ImportantOnly}, {3, WakeTimers::Unreadable},
      {255, WakeTimers::Unreadable},  {0xFFFFFFFF, WakeTimers::Unreadable}};
  for (const auto& [raw, expected] : cases) EXPECT_EQ(WakeTimersOfPlanValue(raw), expected) << raw;
}

TEST(WakeTimerSystemValues, OnlyALineStatusOfZeroIsTheBatteryAnUnknownOneIsTheMains) {
  EXPECT_TRUE(OnBatteryOfLineStatus(0));
  EXPECT_FALSE(OnBatteryOfLineStatus(1));
  EXPECT_FALSE(OnBatteryOfLineStatus(255));  // unknown
}

}  // namespace
}  // namespace nocturo::testing
