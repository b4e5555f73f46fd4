// Modality and the keyboard focus: which windows take input while modal
// windows are up, and where the focus goes when the program disables the
// focused control or the window comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "countdown/Untnocturocount.h"
#include "ui/modality.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

// ---------------------------------------------------------------- modality

// Steps on windows named by one letter: "+A" a window comes up as an
// ordinary window, "mA" A comes up modally, "xA" modal A closes, "-A" the
// program itself disables A, "=A" the program enables A.
struct ModalRow {
  const char* name;
  std::vector<std::string> steps;
  std::string disabledAtEnd;  // the windows that take no input afterwards, in name order
  friend void PrintTo(const ModalRow& r, std::ostream* os) { *os << r.name; }
};

class ModalRule : public ::testing::TestWithParam<ModalRow> {};

TEST_P(ModalRule, DisablesTheOthersAndGivesBackExactlyWhatItTook) {
  ui::ModalWindows modal;
  std::map<char, bool> enabled;  // in name order
  auto id = [](char name) { return static_cast<ui::WindowId>(name); };
  for (const std::string& step : GetParam().steps) {
    const char w = step[1];
    std::vector<ui::TopWindow> tops;
    for (auto [name, on] : enabled) tops.push_back({id(name), on});
    switch (step[0]) {
      case '+': enabled[w] = true; break;
      case '-': enabled[w] = false; break;
      case '=': enabled[w] = true; break;
      case 'm':
        for (ui::WindowId off : modal.Open(id(w), tops)) enabled[static_cast<char>(off)] = false;
        enabled[w] = true;
        break;
      case 'x':
        for (ui::WindowId on : modal.Close(id(w))) enabled[static_cast<char>(on)] = true;
        enabled.erase(w);
        break;
    }
  }
  std::string disabled;
  for (auto [name, on] : enabled)
    if (!on) disabled += name;
  EXPECT_EQ(disabled, GetParam().disabledAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModalRule,
    ::testing::Values(
        // M is the main window, B a box, D a dialog, T a tool window.
        ModalRow{"OneDialogDisablesTheRest", {"+M", "+T", "mD"}, "MT"},
        ModalRow{"ClosingGivesEverythingBack", {"+M", "+T", "mD", "xD"}, ""},
        // The count-down comes up from the question's loop: the question is
        // off until the count-down closes, the main window until the question
        // closes too.
        ModalRow{"DialogOverABoxTakesTheBox", {"+M", "mB", "mD"}, "BM"},
        ModalRow{"InnerCloseGivesBackOnlyTheBox", {"+M", "mB", "mD", "xD"}, "M"},
        ModalRow{"BothClosed", {"+M", "mB", "mD", "xD", "xB"}, ""},
        // A window the program had disabled itself stays disabled.
        ModalRow{"ADisabledWindowStaysDisabled", {"+M", "+T", "-T", "mD", "xD"}, "T"},
        // Loops unwinding out of order (the program ending): nothing comes
        // back while a modal window opened later is still up.
        ModalRow{"OuterClosedFirstWaitsForTheInner", {"+M", "mB", "mD", "xB"}, "M"},
        ModalRow{"ThenTheInnerGivesAllBack", {"+M", "mB", "mD", "xB", "xD"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ focus rules

// A small form: a picker and an edit in a group, a radio pair, a plain button,
// and the default and cancel buttons in a panel.
class FocusForm : public ::testing::Test {
 protected:
  FakeApp app;
  ui::Form form{"frmFocus", "Focus", 200, 200};
  ui::GroupBox group{"Group", &form, ui::Rect{0, 0, 200, 150}, 0, "g"};
  ui::DateTimePicker picker{"Picker", &group, ui::Rect{}, 0, ui::PickerKind::Date, "yyyy/MM/dd"};
  ui::Edit edit{"Edit", &group, ui::Rect{}, 1, "15"};
  ui::RadioButton radioA{"RadioA", &group, ui::Rect{}, 2, "a"};
  ui::RadioButton radioB{"RadioB", &group, ui::Rect{}, 3, "b"};
  ui::Button other{"Other", &group, ui::Rect{}, 4, "other"};
  ui::Label label{"Label", &group, ui::Rect{}, "label"};
  ui::Panel panel{"Panel", &form, ui::Rect{0, 150, 200, 50}, 1};
  ui::Button ok{"OK", &panel, ui::Rect{}, 0, "ok", ui::ButtonKind::OK};
  ui::Button cancel{"Cancel", &panel, ui::Rect{}, 1, "cancel", ui::ButtonKind::Cancel};

  void SetUp() override { radioB.SetChecked(true); }

  std::string Active() { return form.ActiveControl() ? form.ActiveControl()->Name() : "-"; }
  std::string Home() { return form.HomeControl() ? form.HomeControl()->Name() : "-"; }
};

TEST_F(FocusForm, FirstActivationFocusesTheFirstControlTabReaches) {
  form.Activated();
  EXPECT_EQ(Active(), "Picker");
  picker.SetEnabled(false);
  edit.SetVisible(false);
  ui::Form fresh{"f", "f", 10, 10};
  EXPECT_EQ(fresh.FirstTabStop(), nullptr);
  // Unusable controls and the unchecked radio button are passed over.
  EXPECT_EQ(form.FirstTabStop(), &radioB);
}

// The focus as the user left it, what the program then disables or hides,
// and where the focus stands right away and after the next activation.
struct FocusRow {
  const char* name;
  const char* userFocus;
  std::vector<const char*> disable;  // names; "!Name" hides instead
  std::vector<const char*> enableAfter;
  const char* activeNow;
  const char* activeAfterActivation;
  friend void PrintTo(const FocusRow& r, std::ostream* os) { *os << r.name; }
};

class FocusRule : public FocusForm, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(FocusRule, NeverLandsOnAnotherButtonByTheProgramsDoing) {
  const FocusRow& row = GetParam();
  form.Activated();
  form.UserFocused(*ui::FindControl(form, row.userFocus));
  for (const char* name : row.disable) {
    std::string n = name;
    if (n[0] == '!')
      ui::FindControl(form, n.substr(1))->SetVisible(false);
    else
      ui::FindControl(form, n)->SetEnabled(false);
  }
  EXPECT_EQ(Active(), row.activeNow);
  EXPECT_EQ(Home(), row.userFocus) << "home stays where the user put the focus";
  for (const char* name : row.enableAfter) ui::FindControl(form, name)->SetEnabled(true);
  form.Activated();
  EXPECT_EQ(Active(), row.activeAfterActivation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusRule,
    ::testing::Values(
        FocusRow{"DisablingAnotherControlMovesNothing", "Picker", {"Edit", "Other"}, {}, "Picker",
                 "Picker"},
        FocusRow{"FocusedPickerDisabledGoesToTheDefaultButton", "Picker", {"Picker"}, {}, "OK",
                 "OK"},
        FocusRow{"BackHomeOnceItIsEnabledAgain", "Picker", {"Picker"}, {"Picker"}, "OK",
                 "Picker"},
        FocusRow{"AnotherButtonDisabledGoesToTheDefaultButton", "Other", {"Other"}, {}, "OK",
                 "OK"},
        FocusRow{"HiddenCountsAsDisabled", "Edit", {"!Edit"}, {}, "OK", "OK"},
        FocusRow{"ADisabledContainerTakesItsChildren", "Edit", {"Group"}, {"Group"}, "OK",
                 "Edit"},
        FocusRow{"WithoutADefaultButtonTheFirstTabStop", "Other", {"OK", "Other"}, {}, "Picker",
                 "Picker"},
        FocusRow{"NothingLeftNoFocus", "Cancel", {"Group", "Panel"}, {}, "-", "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusForm, TheProgramMayMoveTheFocusOnPurpose) {
  form.Activated();
  std::vector<std::string> pushed;
  struct Log : ui::ControlObserver {
    std::vector<std::string>* out;
    void Changed(ui::Control& c, ui::Prop what) override {
      if (what == ui::Prop::Focus) out->push_back(static_cast<ui::Form&>(c).ActiveControl()->Name());
    }
  } log;
  log.out = &pushed;
  form.observer = &log;
  form.SetFocus(edit);
  EXPECT_EQ(Active(), "Edit");
  EXPECT_EQ(Home(), "Edit");
  EXPECT_EQ(pushed, std::vector<std::string>{"Edit"}) << "the native side is told";
  // A control that cannot take the focus is not given it.
  form.SetFocus(label);
  edit.SetEnabled(false);
  form.SetFocus(edit);
  EXPECT_EQ(Active(), "OK");
  EXPECT_EQ(Home(), "Edit");
  form.observer = nullptr;
}

// ------------------------------------------------ the main window's focus

class MainFocus : public WindowTest {
 protected:
  // The count-down, aborted by "中止" after one tick or left to run out.
  void CountDownThat(bool aborts) {
    app.modalDriver = [aborts](ui::Form& form) {
      auto& dialog = static_cast<Tfrmnocturocount&>(form);
      if (aborts) {
        dialog.Timer1.Tick();
        dialog.BitBtn1.Click();
        return;
      }
      for (int i = 0; i < 100 && form.modalResult() == ui::ModalResult::None; ++i)
        dialog.Timer1.Tick();
    };
  }
  std::string Active(Tfrmnocturo& w) {
    return w.ActiveControl() ? w.ActiveControl()->Name() : "-";
  }
};

TEST_F(MainFocus, EnterInAPickerArmsAfterRestoringEnterStops) {
  Tfrmnocturo& w = Shown();
  w.UserFocused(w.DTPTime);
  w.PressEnter(nullptr);
  ASSERT_TRUE(w.Armed);
  EXPECT_TRUE(app.minimized);
  EXPECT_EQ(Active(w), "BtnOK") << "not デフォルト設定 nor any other button";

  app.Restore();
  EXPECT_EQ(Active(w), "BtnOK");
  w.PressEnter(&w.BtnOK);  // Enter: the focused button
  EXPECT_FALSE(w.Armed);
  EXPECT_EQ(w.BtnOK.Caption(), "設定");
}

TEST_F(MainFocus, AfterAnAbortedCountDownTheFocusIsBackAndEnterArmsAgain) {
  Tfrmnocturo& w = Shown();
  w.UserFocused(w.DTPDate);
  w.PressEnter(nullptr);
  ASSERT_TRUE(w.Armed);

  CountDownThat(true);
  TickUntil(w, w.TargetTime + FromMilliseconds(1000));
  ASSERT_FALSE(w.Armed);
  EXPECT_EQ(Active(w), "DTPDate") << "back in the picker once it takes input again";
  w.PressEnter(nullptr);
  EXPECT_TRUE(w.Armed);
}

TEST_F(MainFocus, TheCountDownTakesTheFocusAndGivesItBack) {
  Tfrmnocturo& w = Shown();
  w.UserFocused(w.Chk01);
  std::string inDialog;
  app.modalDriver = [&](ui::Form& form) {
    auto& dialog = static_cast<Tfrmnocturocount&>(form);
    inDialog = dialog.ActiveControl() ? dialog.ActiveControl()->Name() : "-";
    dialog.BitBtn1.Click();
  };
  EXPECT_FALSE(w.CountDown(5));
  EXPECT_EQ(inDialog, "BitBtn1") << "Enter and Space press 中止";
  EXPECT_EQ(Active(w), "Chk01");
}

}  // namespace
}  // namespace nocturo::testing
