// Who takes the keyboard when a window comes up: what the program brings up
// by itself (the target's count-down, the window back from the tray for it,
// the missed-target and wake words) leaves the foreground to another program
// the user is in, and takes the focus as before when the user is in this
// one; what the user asks for comes to the front. A close of the count-down
// is 中止 on both roads; a close request while the close guard asks is its
// answer, never a second question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

using ui::Foreground;

// The taskbar button back out of the tray: activated, and not.
constexpr const char* kShowActivating = "SetWindowPos(0x10, 0x0, 400, 300, 230, 262, 0x43)";
constexpr const char* kShowNotActivating = "SetWindowPos(0x10, 0x0, 400, 300, 230, 262, 0x53)";

std::string Focused(const ui::Form& form) {
  return form.ActiveControl() ? form.ActiveControl()->Name() : "-";
}

TEST(ForegroundRule, OnlyWhatComesByItselfGivesWayAndOnlyToAnotherProgram) {
  for (Foreground front :
       {Foreground::Nobody, Foreground::ThisProgram, Foreground::AnotherProgram}) {
    EXPECT_TRUE(ui::MayTakeForeground(false, front));
    EXPECT_EQ(ui::MayTakeForeground(true, front), front != Foreground::AnotherProgram);
  }
}

// ------------------------------------------------------- the target's tick

struct TickRow {
  const char* name;
  Foreground front;
  std::vector<std::string> notActivated;
  const char* taskbarShow;
  const char* focusInCountDown;  // before the user touches it
};
void PrintTo(const TickRow& r, std::ostream* os) { *os << r.name; }

class TargetTick : public WindowTest, public ::testing::WithParamInterface<TickRow> {};

TEST_P(TargetTick, TheCountDownTakesTheKeyboardOnlyFromThisProgram) {
  const TickRow& row = GetParam();
  Tfrmnocturo& w = Shown();
  Choose(w.RB04);
  w.BtnOKClick();
  ASSERT_TRUE(w.InTray);
  os.calls.clear();
  app.front = row.front;
  std::string before, afterClick;
  std::vector<std::string> countDownCalls;
  app.modalDriver = [&](ui::Form& form) {
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    before = Focused(dialog);
    // Keys typed meanwhile go to the program in front, never to 中止.
    countDownCalls = ActionCalls(os.calls);
    dialog.Timer1.Tick();
    // The user clicks the count-down: from then on it has the keyboard.
    dialog.Activated();
    afterClick = Focused(dialog);
    dialog.BitBtn1.Click();
  };

  TickUntil(w, w.TargetTime + FromMilliseconds(1000));

  EXPECT_EQ(app.notActivated, row.notActivated);
  EXPECT_TRUE(Contains(os.calls, row.taskbarShow)) << ::testing::PrintToString(os.calls);
  EXPECT_EQ(before, row.focusInCountDown);
  EXPECT_EQ(afterClick, "BitBtn1");
  EXPECT_TRUE(countDownCalls.empty());
  EXPECT_TRUE(ActionCalls(os.calls).empty());
  EXPECT_FALSE(w.Armed) << "中止 disarmed";
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, TargetTick,
    ::testing::Values(
        TickRow{"AnotherProgramInFront",
                Foreground::AnotherProgram,
                {"frmnocturo", "frmnocturocount"},
                kShowNotActivating,
                "-"},
        TickRow{"ThisProgramInFront", Foreground::ThisProgram, {}, kShowActivating, "BitBtn1"},
        TickRow{"NobodyInFront", Foreground::Nobody, {}, kShowActivating, "BitBtn1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheCountDownRunsOutBehindTheProgramInFrontAndTheActionFollows) {
  Tfrmnocturo& w = Shown();
  Choose(w.RB06);
  w.BtnOKClick();
  app.front = Foreground::AnotherProgram;
  app.modalDriver = [](ui::Form& form) {
    for (int i = 0; i < 100 && form.modalResult() == ui::ModalResult::None; ++i)
      static_cast<Tfrmnocturocount&>(form).Timer1.Tick();
  };
  TickUntil(w, w.TargetTime + FromMilliseconds(1000));
  EXPECT_EQ(app.notActivated, (std::vector<std::string>{"frmnocturo", "frmnocturocount"}));
  EXPECT_EQ(ActionCalls(os.calls).size(), 1u);
}

// The words that come by themselves: the missed target (the window back from
// the tray and its message) and the wake timer Windows would not take.
TEST_F(WindowTest, TheMissedTargetAndTheWakeWordsLeaveTheKeyboardToAnotherProgram) {
  Tfrmnocturo& w = Shown();
  SetNow(At(2024, 5, 1, 23));
  w.TargetTime = At(2024, 5, 2, 2);
  w.BtnOKClick();
  app.front = Foreground::AnotherProgram;
  SetNow(At(2024, 5, 2, 7, 45));  // the machine slept through the target
  w.Timer1.Tick();
  ASSERT_FALSE(w.Armed);
  EXPECT_EQ(app.notActivated, (std::vector<std::string>{"frmnocturo", "Message"}));

  app.notActivated.clear();
  w.WakeIgnored(At(2024, 5, 2, 8));
  EXPECT_EQ(app.notActivated, std::vector<std::string>{"Message"});

  // The user is in this program: the words come to the front as before.
  app.notActivated.clear();
  app.front = Foreground::ThisProgram;
  w.WakeIgnored(At(2024, 5, 2, 8));
  EXPECT_TRUE(app.notActivated.empty());
}

// What the user asks for comes to the front whoever is in front: the tray
// icon's double-click and keyboard selection, a second start, the switch's
// count-down at the start (the program that started it is in front then).
TEST_F(WindowTest, WhatTheUserAsksForTakesTheForeground) {
  Tfrmnocturo& w = Shown();
  w.BtnOKClick();
  app.front = Foreground::AnotherProgram;
  os.calls.clear();
  w.TrayNotify(kWmLButtonDblClk);
  EXPECT_FALSE(w.InTray);
  EXPECT_TRUE(Contains(os.calls, kShowActivating));
  app.Minimize();
  ASSERT_TRUE(w.InTray);
  w.TrayNotify(kNinKeySelect);
  EXPECT_FALSE(w.InTray);
  app.Minimize();
  app.OnStartedAgain();
  EXPECT_FALSE(w.InTray);
  EXPECT_TRUE(app.notActivated.empty()) << ::testing::PrintToString(app.notActivated);
}

TEST_F(WindowTest, TheSwitchsCountDownAtTheStartTakesTheFocusOn中止) {
  os.pwrHibernate = 1;
  os.commandLine = "\"C:\\nocturo\\nocturo.exe\" /h";
  app.front = Foreground::AnotherProgram;  // the shell or console that started it
  std::string focus;
  app.modalDriver = [&](ui::Form& form) {
    focus = Focused(form);
    static_cast<Tfrmnocturocount&>(form).BitBtn1.Click();
  };
  Constructed();
  app.CreateForm(*w);
  app.ShowForm(*w);
  EXPECT_EQ(focus, "BitBtn1");
  EXPECT_TRUE(app.notActivated.empty());
}

// ------------------------------------------------------- closing the count-down

// The close box, Alt+F4, the system menu's close or a close request to the
// count-down alone: 中止, on the tray's road and on a switch's. The close box
// is there to be used.
class CountDownClose : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CountDownClose, IsAnAbort) {
  const bool bySwitch = GetParam();
  os.pwrHibernate = 1;
  std::vector<std::string> shown;
  bool closeBox = false;
  app.modalDriver = [&](ui::Form& form) {
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    closeBox = dialog.CloseBox();
    shown.push_back(dialog.LblSec.Caption());
    dialog.Timer1.Tick();
    shown.push_back(dialog.LblSec.Caption());
    dialog.UserClose();
    // The count stops there.
    for (int i = 0; i < 100 && form.modalResult() == ui::ModalResult::None; ++i)
      dialog.Timer1.Tick();
  };
  if (bySwitch) {
    os.commandLine = "\"C:\\nocturo\\nocturo.exe\" /h";
    Constructed();
    app.CreateForm(*w);
    app.ShowForm(*w);
  } else {
    Tfrmnocturo& shownWindow = Shown();
    Choose(shownWindow.RB06);
    shownWindow.BtnOKClick();
    TickUntil(shownWindow, shownWindow.TargetTime + FromMilliseconds(1000));
  }
  EXPECT_TRUE(closeBox);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_TRUE(ActionCalls(os.calls).empty()) << ::testing::PrintToString(os.calls);
  for (const std::string& call : os.calls) EXPECT_EQ(call.find("Token"), std::string::npos) << call;
  EXPECT_FALSE(app.mainClosed) << "the program goes on, as after 中止";
  EXPECT_FALSE(w->Armed);
}

INSTANTIATE_TEST_SUITE_P(Roads, CountDownClose, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Switch" : "Tray"; });

// The program's own close of the count-down (the count ran out) still goes
// ahead: only the user's and other programs' closes abort.
TEST_F(WindowTest, TheCountDownsOwnCloseStillGoesAhead) {
  Tfrmnocturo& w = Shown();
  app.modalDriver = [](ui::Form& form) { form.Close(); };
  EXPECT_TRUE(w.CountDown(5));
}

// ------------------------------------------------------- the close guard's question

// Armed, the window back, the user closes it: the question is open when
// another request to end the program comes (taskkill, End task, the end of
// the session), or when the target comes.
class GuardOpen : public WindowTest {
 protected:
  Tfrmnocturo& ArmedAndShown() {
    Tfrmnocturo& w = Shown();
    Choose(w.RB04);
    w.BtnOKClick();
    app.Restore();
    os.calls.clear();
    app.events.clear();
    w.OnClose = [this, onClose = w.OnClose] {
      ++closes;
      if (onClose) onClose();
    };
    return w;
  }
  int closes = 0;
  int boxes = 0;
  bool mainEnabledUnderBox = false;
};

constexpr const char* kQuestion =
    "Warning: 警告|プログラムを終了すると再起動できません。よろしいですか？";

struct AgainRow {
  const char* name;
  void (*again)(Tfrmnocturo&);
  bool byQuery;
};
void PrintTo(const AgainRow& r, std::ostream* os) { *os << r.name; }

class CloseWhileAsking : public GuardOpen, public ::testing::WithParamInterface<AgainRow> {};

TEST_P(CloseWhileAsking, IsTheAnswerOkAndNoSecondQuestion) {
  Tfrmnocturo& w = ArmedAndShown();
  app.boxDriver = [&](const std::string&) {
    ++boxes;
    mainEnabledUnderBox = mainEnabledUnderBox || app.Enabled("frmnocturo");
    if (boxes == 1) GetParam().again(w);
  };
  app.warningAnswers = {ui::WarningAnswer::Cancel};  // what the user would not get to press
  w.BtnCancel.Click();
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(mainEnabledUnderBox);
  EXPECT_EQ(app.events,
            (std::vector<std::string>{kQuestion, "WithdrawWarning: OK", "Closed: frmnocturo"}));
  EXPECT_TRUE(app.mainClosed);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CloseWhileAsking,
    ::testing::Values(AgainRow{"CloseRequest", [](Tfrmnocturo& w) { w.UserClose(); }, false},
                      AgainRow{"EndOfSession", [](Tfrmnocturo& w) { EXPECT_TRUE(w.CloseQuery()); },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

// The target passes while the question is open: the question goes (the
// program keeps running, as キャンセル says), no count-down comes up over a
// box, and the next tick counts down as on any other road.
struct TargetRow {
  const char* name;
  bool abort;
  bool acted;
};
void PrintTo(const TargetRow& r, std::ostream* os) { *os << r.name; }

class TargetWhileAsking : public GuardOpen, public ::testing::WithParamInterface<TargetRow> {};

TEST_P(TargetWhileAsking, WithdrawsTheQuestionThenCountsDown) {
  const TargetRow& row = GetParam();
  Tfrmnocturo& w = ArmedAndShown();
  bool countDownOverBox = false;
  bool questionOpenInCountDown = true;
  app.modalDriver = [&](ui::Form& form) {
    questionOpenInCountDown = app.Enabled("Warning") || Contains(app.events, "Warning");
    for (const FakeApp::Window& win : app.windows)
      if (win.name == "Warning") countDownOverBox = true;
    EXPECT_FALSE(app.Enabled("frmnocturo"));
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    if (row.abort) {
      dialog.BitBtn1.Click();
      return;
    }
    for (int i = 0; i < 100 && form.modalResult() == ui::ModalResult::None; ++i)
      dialog.Timer1.Tick();
  };
  app.boxDriver = [&](const std::string&) {
    ++boxes;
    TickUntil(w, w.TargetTime + FromMilliseconds(500));
  };
  app.warningAnswers = {ui::WarningAnswer::OK};  // what the user would not get to press
  w.BtnCancel.Click();
  EXPECT_EQ(app.events, (std::vector<std::string>{kQuestion, "WithdrawWarning: Cancel"}));
  EXPECT_FALSE(app.mainClosed);
  EXPECT_TRUE(w.Armed);
  EXPECT_TRUE(w.Timer1.Enabled());

  // The next tick, out of the box's loop.
  SetNow(w.TargetTime + FromMilliseconds(1500));
  w.Timer1.Tick();
  EXPECT_FALSE(countDownOverBox);
  EXPECT_TRUE(Contains(app.events, "ShowModal: frmnocturocount"));
  EXPECT_EQ(!ActionCalls(os.calls).empty(), row.acted);
  EXPECT_EQ(app.mainClosed, row.acted);
  EXPECT_EQ(closes, row.acted ? 1 : 0);
  EXPECT_EQ(boxes, 1);
  if (!row.acted) {
    EXPECT_FALSE(w.Armed);
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TargetWhileAsking,
                         ::testing::Values(TargetRow{"Abort", true, false},
                                           TargetRow{"RunsOut", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A machine that slept through the target with the question open is still
// told so, not counted down.
TEST_F(GuardOpen, ATargetSleptThroughWithTheQuestionOpenIsStillMissed) {
  Tfrmnocturo& w = ArmedAndShown();
  app.boxDriver = [&](const std::string&) {
    ++boxes;
    SetNow(w.TargetTime + FromMilliseconds(3 * 60 * 60 * 1000));
    w.Timer1.Tick();
  };
  w.BtnCancel.Click();
  SetNow(w.TargetTime + FromMilliseconds(3 * 60 * 60 * 1000 + 1000));
  w.Timer1.Tick();
  EXPECT_FALSE(Contains(app.events, "ShowModal: frmnocturocount"));
  EXPECT_FALSE(w.Armed);
  EXPECT_TRUE(ActionCalls(os.calls).empty());
}

}  // namespace
}  // namespace nocturo::testing
