// The reason Windows is given while a schedule waits: held from arming, let go
// on every road out of waiting, and never without a schedule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

const TDateTime kTarget = At(2024, 5, 1, 23, 30);
constexpr const char* kCreate =
    "ShutdownBlockReasonCreate(0x20, \"2024/05/01 23:30:00にシャットダウンします\")";
constexpr const char* kDestroy = "ShutdownBlockReasonDestroy(0x20)";

std::vector<std::string> ReasonCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("ShutdownBlockReason", 0) == 0) out.push_back(c);
  return out;
}

class ShutdownReason : public WindowTest {
 protected:
  Tfrmnocturo& Armed() {
    Tfrmnocturo& w = Shown();
    SetNow(kTarget - 1.0 / 24);
    w.TargetTime = kTarget;
    w.BtnOKClick();
    return w;
  }
};

TEST_F(ShutdownReason, ArmingRegistersItBeforeTheWindowGoesToTheTray) {
  Armed();
  ASSERT_GE(os.calls.size(), 2u);
  EXPECT_EQ(ReasonCalls(os.calls), std::vector<std::string>{kCreate});
  EXPECT_EQ(os.calls.front(), kCreate);
  EXPECT_EQ(os.blockReasons.at(0x20), "2024/05/01 23:30:00にシャットダウンします");
}

TEST_F(ShutdownReason, DisarmingLetsItGo) {
  Tfrmnocturo& w = Armed();
  w.TrayNotify(0x203);
  w.BtnOKClick();  // 停止
  EXPECT_EQ(ReasonCalls(os.calls), (std::vector<std::string>{kCreate, kDestroy}));
  EXPECT_TRUE(os.blockReasons.empty());
  // Into the tray unarmed: nothing to hold.
  app.Minimize();
  EXPECT_EQ(ReasonCalls(os.calls).size(), 2u);
}

TEST_F(ShutdownReason, TheCountDownStartsWithoutIt) {
  Tfrmnocturo& w = Armed();
  bool heldDuringCountDown = true;
  app.modalDriver = [&](ui::Form& form) {
    heldDuringCountDown = !os.blockReasons.empty();
    static_cast<Tfrmnocturocount&>(form).BitBtn1.Click();  // 中止
  };
  TickUntil(w, kTarget + FromMilliseconds(1000));
  EXPECT_FALSE(heldDuringCountDown);
  // Aborting disarms; there is nothing left to let go.
  EXPECT_EQ(ReasonCalls(os.calls), (std::vector<std::string>{kCreate, kDestroy}));
}

TEST_F(ShutdownReason, ClosingWhileArmedLetsItGoAfterTheQuestion) {
  Tfrmnocturo& w = Armed();
  app.warningAnswers = {ui::WarningAnswer::Cancel, ui::WarningAnswer::OK};
  w.BtnCancel.Click();  // キャンセル: still armed, still held
  EXPECT_EQ(os.blockReasons.size(), 1u);
  w.BtnCancel.Click();
  ASSERT_TRUE(app.mainClosed);
  EXPECT_EQ(ReasonCalls(os.calls), (std::vector<std::string>{kCreate, kDestroy}));
  EXPECT_EQ(app.events,
            (std::vector<std::string>{
                "Minimize",
                "Warning: 警告|プログラムを終了するとシャットダウンできません。よろしいですか？",
                "Warning: 警告|プログラムを終了するとシャットダウンできません。よろしいですか？",
                "Closed: frmnocturo"}));
}

TEST_F(ShutdownReason, RunNowHoldsNothing) {
  Tfrmnocturo& w = Shown();
  w.Chk02.SetChecked(true);
  w.BtnOKClick();  // runs the action at once and closes
  ASSERT_TRUE(app.mainClosed);
  EXPECT_TRUE(ReasonCalls(os.calls).empty());
}

TEST_F(ShutdownReason, AnUnarmedCloseHasNothingToLetGo) {
  Tfrmnocturo& w = Shown();
  w.BtnCancel.Click();
  ASSERT_TRUE(app.mainClosed);
  EXPECT_TRUE(ReasonCalls(os.calls).empty());
}

TEST_F(ShutdownReason, ARefusalChangesNothingElse) {
  os.blockReasonsOk = false;  // before Vista, or a system that says no
  Tfrmnocturo& w = Armed();
  EXPECT_TRUE(w.InTray);
  w.TrayNotify(0x203);
  w.BtnOKClick();
  EXPECT_EQ(ReasonCalls(os.calls), (std::vector<std::string>{kCreate, kDestroy}));
  EXPECT_FALSE(w.Armed);
  EXPECT_FALSE(w.Timer1.Enabled());
}

}  // namespace
}  // namespace nocturo::testing
