// The rules of the control models that the window handlers rely on.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "fake_app.h"
#include "ui/form.h"

namespace nocturo::ui {
namespace {

using nocturo::testing::FakeApp;

// Every notification a peer would get, as "name.Prop".
struct Recorder : ControlObserver {
  // Grows in call order and is emptied only by the tests themselves, so a comparison with it
  // checks order and count as well as content.
  std::vector<std::string> seen;
  void Changed(Control& c, Prop what) override {
    // Indexed by the numeric value of Prop, so the names must stand in the order of its
    // enumerators, and a new enumerator needs its entry here too.
    static const char* names[] = {"Enabled", "Visible", "Checked",   "Caption", "Value",
                                  "Format",  "Items",   "ItemIndex", "Bounds"};
    seen.push_back(c.Name() + "." + names[static_cast<int>(what)]);
  }
};

// ---------------------------------------------------------------- radio buttons

// Three radio buttons and a check box in one group, two radio buttons in another.
class RadioButtons : public ::testing::Test {
 protected:
  // Declared before the groups and buttons, because each child takes the address of its parent.
  // Members are destroyed in reverse order, so children go before their parents.
  Form form{"f", "f", 300, 200};
  GroupBox g1{"g1", &form, Rect{0, 0, 300, 100}, 0, "g1"};
  RadioButton a{"A", &g1, Rect{}, 0, "A"};
  RadioButton b{"B", &g1, Rect{}, 1, "B"};
  CheckBox x{"X", &g1, Rect{}, 2, "X"};
  RadioButton c{"C", &g1, Rect{}, 3, "C"};
  Panel g2{"g2", &form, Rect{0, 100, 300, 100}, 1};
  RadioButton d{"D", &g2, Rect{}, 0, "D"};
  RadioButton e{"E", &g2, Rect{}, 1, "E"};
  std::vector<std::string> clicks;  // "handler owner<-sender"
  Recorder peer;

  void SetUp() override {
    // Checked while loading, before any handler is wired.
    b.SetChecked(true);
    // Checking D leaves B alone, as they have different parents. Each test therefore starts from
    // "BD" with X checked, and with clicks and peer.seen still empty.
    d.SetChecked(true);
    x.SetChecked(true);
    for (RadioButton* rb : {&a, &b, &c, &d, &e}) {
      // rb is captured by value, since the loop variable is gone when the handler runs. Logging
      // both owner and sender shows up a handler that is run on behalf of another button.
      rb->OnClick = [this, rb](Control& sender) {
        clicks.push_back(rb->Name() + "<-" + sender.Name());
      };
      // One recorder serves all five radio buttons, so it also shows the order of notifications
      // between them. The check box is not observed.
      rb->observer = &peer;
    }
    x.OnClick = [this](Control& sender) { clicks.push_back("X<-" + sender.Name()); };
  }

  // Joins the names in the fixed order A to E, whatever the order of checking. Two checked
  // siblings would show, for example, as "ABD" instead of "AD".
  std::string CheckedOnes() {
    std::string s;
    for (RadioButton* rb : {&a, &b, &c, &d, &e})
      if (rb->Checked()) s += rb->Name();
    return s;
  }
};

TEST_F(RadioButtons, CheckingUncheckedUnchecksSiblingsSilentlyAndClicksOnceWithItself) {
  a.SetChecked(true);
  EXPECT_EQ(CheckedOnes(), "AD");  // the other group keeps its choice
  // B has a handler too, so the single entry proves that losing the check does not run OnClick.
  EXPECT_EQ(clicks, (std::vector<std::string>{"A<-A"}));
  EXPECT_TRUE(x.Checked());  // a check box in the group is no sibling
  // The peer hears of both changes, the sibling's first, so it can mirror them.
  EXPECT_EQ(peer.seen, (std::vector<std::string>{"B.Checked", "A.Checked"}));
}

TEST_F(RadioButtons, CheckingTheCheckedOneDoesNothing) {
  // B is already checked by SetUp. Both ways in are tried, the program's setter and the user's
  // click, and neither may click, notify or uncheck.
  b.SetChecked(true);
  b.UserClick();
  EXPECT_EQ(CheckedOnes(), "BD");
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(peer.seen.empty());
}

TEST_F(RadioButtons, UncheckingRunsNothingAndChecksNoOther) {
  // The group is left with nothing checked, which is allowed: no sibling steps in for B. Unlike a
  // check box, a radio button runs no OnClick on the way to false.
  b.SetChecked(false);
  EXPECT_EQ(CheckedOnes(), "D");
  EXPECT_TRUE(clicks.empty());
  // Unchecking one that is not checked changes nothing at all.
  c.SetChecked(false);
  EXPECT_EQ(CheckedOnes(), "D");
  EXPECT_TRUE(clicks.empty());
  // And checking from nothing checked clicks as usual.
  c.SetChecked(true);
  EXPECT_EQ(CheckedOnes(), "CD");
  EXPECT_EQ(clicks, (std::vector<std::string>{"C<-C"}));
}

TEST_F(RadioButtons, EnabledAndVisibleDoNotMatterToTheProgram) {
  // A is disabled and C hidden before either is checked. The setter must still move the check from
  // B to A to C and run OnClick for each newly checked button.
  a.SetEnabled(false);
  c.SetVisible(false);
  a.SetChecked(true);
  EXPECT_EQ(CheckedOnes(), "AD");
  c.SetChecked(true);
  EXPECT_EQ(CheckedOnes(), "CD");
  EXPECT_EQ(clicks, (std::vector<std::string>{"A<-A", "C<-C"}));
}

TEST_F(RadioButtons, UserClickIsTheSameAsChecking) {
  e.UserClick();
  EXPECT_EQ(CheckedOnes(), "BE");
  // The second click on E finds it checked and must add nothing, so the log below holds one entry
  // for E, not two.
  e.UserClick();
  a.UserClick();
  EXPECT_EQ(CheckedOnes(), "AE");
  EXPECT_EQ(clicks, (std::vector<std::string>{"E<-E", "A<-A"}));
}

TEST_F(RadioButtons, AHandlerSeesTheFinalState) {
  std::string during;
  // Replaces the handler from SetUp and reads the whole group from inside the click. The result
  // "CD" rather than "BCD" means that B was unchecked before C's handler ran.
  c.OnClick = [&](Control&) { during = CheckedOnes(); };
  c.SetChecked(true);
  EXPECT_EQ(during, "CD");
}

// Where Tab enters a group: its checked button while that takes input, else
// the first button in tab order that does; none when no button takes input.
struct GroupTabStopRow {
  // Also becomes part of the test's name, so it may hold only letters and digits and must be
  // unique among the rows.
  const char* name;
  const char* checked;   // "" for none
  // A string of one-letter button names, for example "ABC" for all three; "" leaves every button
  // enabled.
  const char* disabled;  // buttons of the group taken out of use
  const char* hidden;
  const char* stop;      // "" when Tab does not enter the group
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type.
void PrintTo(const GroupTabStopRow& r, std::ostream* os) { *os << r.name; }

// WithParamInterface is added instead of deriving from TestWithParam, because RadioButtons already
// brings in the ::testing::Test base and a second one would be ambiguous.
class GroupTabStop : public RadioButtons, public ::testing::WithParamInterface<GroupTabStopRow> {};

TEST_P(GroupTabStop, IsTheCheckedButtonOrTheFirstUsable) {
  const GroupTabStopRow& row = GetParam();
  for (RadioButton* rb : {&a, &b, &c}) {
    const std::string n = rb->Name();
    // Runs for every button, so the check that SetUp gave B is also taken away when the row names
    // another button or none. With "" no name matches and the group ends up with nothing checked.
    rb->SetChecked(n == row.checked);
    // The names are single letters, so finding one as a substring is a membership test: "A" is
    // found in "ABC" and never in "".
    rb->SetEnabled(std::string(row.disabled).find(n) == std::string::npos);
    rb->SetVisible(std::string(row.hidden).find(n) == std::string::npos);
  }
  // Collects every button that claims the stop instead of ending at the first, so two claims at
  // once would show as "AB" and fail.
  std::string stops;
  for (RadioButton* rb : {&a, &b, &c})
    if (rb->TakesGroupTabStop()) stops += rb->Name();
  EXPECT_EQ(stops, row.stop);
  // The other group is untouched by all this.
  EXPECT_TRUE(d.TakesGroupTabStop());
  EXPECT_FALSE(e.TakesGroupTabStop());
  // Tab from nowhere comes to the first group's stop, else to the next group.
  const std::string first = form.FirstTabStop()->Name();
  // When no radio button can take the stop, the expected control is X. The check box sits in the
  // same group box, is not touched by the row, and is a tab stop of its own.
  EXPECT_EQ(first, *row.stop ? std::string(row.stop) : std::string("X"));
}

// In CheckedButDisabled, C is checked but out of use, so the stop falls back to A. In NoneUsable,
// B stays checked, yet with A, B and C all disabled the expected stop is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupTabStop,
    ::testing::Values(GroupTabStopRow{"Checked", "B", "", "", "B"},
                      GroupTabStopRow{"NoneChecked", "", "", "", "A"},
                      GroupTabStopRow{"NoneCheckedFirstDisabled", "", "A", "", "B"},
                      GroupTabStopRow{"NoneCheckedFirstHidden", "", "", "A", "B"},
                      GroupTabStopRow{"CheckedButDisabled", "C", "C", "", "A"},
                      GroupTabStopRow{"NoneUsable", "B", "ABC", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- check boxes

TEST(CheckBoxRules, ClickRunsOnEveryChangeInEitherDirection) {
  Form form{"f", "f", 100, 100};
  CheckBox box{"Chk", &form, Rect{}, 0, "Chk"};
  std::vector<std::string> clicks;
  box.OnClick = [&](Control& sender) {
    // Reads the state through the sender during the click, so "+" also proves that the new state
    // was stored before OnClick ran.
    clicks.push_back(sender.Name() + (static_cast<CheckBox&>(sender).Checked() ? "+" : "-"));
  };
  const struct {
    bool set;
    // The whole log up to this step, not just what the step adds. A repeated value therefore
    // expects the same list as the step before it.
    std::vector<std::string> expect;
  } steps[] = {
      {false, {}},  {true, {"Chk+"}}, {true, {"Chk+"}},
      {false, {"Chk+", "Chk-"}},      {false, {"Chk+", "Chk-"}},
  };
  for (const auto& s : steps) {
    box.SetChecked(s.set);
    EXPECT_EQ(box.Checked(), s.set);
    EXPECT_EQ(clicks, s.expect);
  }
  // User clicks toggle: the box is unchecked after the steps, so the first click checks it, the
  // second unchecks it, and the log grows from two entries to four.
  box.UserClick();
  box.UserClick();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Chk+", "Chk-", "Chk+", "Chk-"}));
}

// ---------------------------------------------------------------- pickers

class Pickers : public ::testing::Test {
 protected:
  Form form{"f", "f", 300, 100};
  DateTimePicker date{"DTPDate", &form, Rect{}, 0, PickerKind::Date, "yyyy/MM/dd"};
  DateTimePicker time{"DTPTime", &form, Rect{}, 1, PickerKind::Time, "HH時 mm分"};
  // Shared by both pickers. It has to stay 0 in the tests of this fixture, since they set values
  // only from the program's side.
  int changes = 0;
  Recorder peer;

  void SetUp() override {
    for (DateTimePicker* p : {&date, &time}) {
      p->OnChange = [this](Control&) { ++changes; };
      p->observer = &peer;
    }
  }
};

TEST_F(Pickers, SetValueStoresExactlyAndRunsNoChange) {
  const TDateTime values[] = {
      EncodeDateTime(2024, 5, 1, 10, 30, 45, 678),
      EncodeDateTime(2024, 2, 29),
      45413.123456789,  // off the millisecond grid: still kept as given
      EncodeTime(0, 30),
  };
  for (DateTimePicker* p : {&date, &time}) {
    for (TDateTime v : values) {
      p->SetValue(v);
      // An exact comparison of doubles on purpose: a picker that rounded to milliseconds would
      // fail on the third value.
      EXPECT_EQ(p->Value(), v) << p->Name();
    }
  }
  EXPECT_EQ(changes, 0);
  // Two pickers times four values makes eight. Neighbouring values in the list differ, so no call
  // is dropped as a repeat.
  EXPECT_EQ(peer.seen.size(), 8u);  // the peer shows every new value
}

TEST_F(Pickers, SetTimeReplacesOnlyTheTimeOfDay) {
  for (DateTimePicker* p : {&date, &time}) {
    SCOPED_TRACE(p->Name());
    p->SetValue(EncodeDateTime(2024, 5, 1, 10, 30));
    peer.seen.clear();
    // The date part of what is passed is ignored.
    p->SetTime(EncodeDateTime(2031, 1, 2, 11, 15, 20, 5));
    // The call passed 2 January 2031, 11:15:20.005. Only the time is taken over, and the held date
    // of 1 May 2024 stays.
    EXPECT_EQ(p->Value(), EncodeDateTime(2024, 5, 1, 11, 15, 20, 5));
    EXPECT_EQ(peer.seen, (std::vector<std::string>{p->Name() + ".Value"}));
    // The same time of day again: nothing happens, not even a repaint.
    peer.seen.clear();
    // This argument has a date part of zero, unlike the first call, but the same time of day. The
    // repeat must be recognised by the time alone.
    p->SetTime(EncodeTime(11, 15, 20, 5));
    EXPECT_EQ(p->Value(), EncodeDateTime(2024, 5, 1, 11, 15, 20, 5));
    EXPECT_TRUE(peer.seen.empty());
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(Pickers, SetTimeToMidnightKeepsTheDate) {
  date.SetValue(EncodeDateTime(2024, 12, 31, 23, 59, 59, 999));
  // Zero is both midnight and the epoch date. Only the first meaning may count: 31 December
  // 23:59:59.999 goes back to 00:00 of the same day, neither on to 1 January nor to 1899.
  date.SetTime(0);
  EXPECT_EQ(date.Value(), EncodeDateTime(2024, 12, 31));
}

struct EditCase {
  const char* what;
  PickerKind kind;
  const char* format;
  // Stored with SetValue before the edit; the parts that the format does not show must survive
  // from here.
  TDateTime held;
  TDateTime shown;  // the native control's whole value after the edit
  TDateTime expect;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.what; }

class PickerUserEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(PickerUserEdit, ChangesOnlyTheShownPartAndRunsChangeOnce) {
  const EditCase& c = GetParam();
  Form form{"f", "f", 300, 100};
  DateTimePicker p{"P", &form, Rect{}, 0, c.kind, c.format};
  int changes = 0;
  // No case holds or expects this value, so it would still be here, and fail the last check, if
  // the handler did not run.
  TDateTime seenInHandler = -1;
  p.OnChange = [&](Control& sender) {
    ++changes;
    seenInHandler = static_cast<DateTimePicker&>(sender).Value();
  };
  // OnChange is already wired at this point, so the count of exactly 1 further down also proves
  // that SetValue did not run it.
  p.SetValue(c.held);
  p.UserEdit(c.shown);
  // Compared as whole milliseconds, so that a difference in the last bits of the double does not
  // matter.
  EXPECT_EQ(ToMilliseconds(p.Value()), ToMilliseconds(c.expect));
  EXPECT_EQ(changes, 1);
  // The handler must find the merged value already stored, not the old one and not the control's
  // raw value.
  EXPECT_EQ(seenInHandler, p.Value());
}

// The format decides what an edit may change. From a held 10:30:45.678, an edit to 11:15 under
// "HH時 mm分" gives 11:15:45.678, while an edit to 11:15:07 under "HH:mm:ss" gives 11:15:07.678.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickerUserEdit,
    ::testing::Values(
        EditCase{"date keeps the time", PickerKind::Date, "yyyy/MM/dd",
                 EncodeDateTime(2024, 5, 1, 10, 30), EncodeDateTime(2024, 5, 3),
                 EncodeDateTime(2024, 5, 3, 10, 30)},
        EditCase{"date ignores the control's own time", PickerKind::Date, "yyyy/MM/dd",
                 EncodeDateTime(2024, 5, 1, 10, 30), EncodeDateTime(2024, 5, 3, 17, 45, 12, 34),
                 EncodeDateTime(2024, 5, 3, 10, 30)},
        EditCase{"date keeps seconds and ms", PickerKind::Date, "yyyy/MM/dd",
                 EncodeDateTime(2024, 12, 31, 23, 59, 59, 999), EncodeDateTime(2025, 1, 1),
                 EncodeDateTime(2025, 1, 1, 23, 59, 59, 999)},
        EditCase{"date onto a leap day", PickerKind::Date, "yyyy/MM/dd",
                 EncodeDateTime(2024, 3, 1, 6, 0), EncodeDateTime(2024, 2, 29),
                 EncodeDateTime(2024, 2, 29, 6, 0)},
        EditCase{"time keeps the date", PickerKind::Time, "HH時 mm分",
                 EncodeDateTime(2024, 5, 1, 10, 30), EncodeDateTime(2024, 5, 1, 11, 15),
                 EncodeDateTime(2024, 5, 1, 11, 15)},
        EditCase{"time ignores the control's own date", PickerKind::Time, "HH時 mm分",
                 EncodeDateTime(2024, 5, 1, 10, 30), EncodeDateTime(1999, 9, 9, 11, 15),
                 EncodeDateTime(2024, 5, 1, 11, 15)},
        EditCase{"time keeps unshown seconds and ms", PickerKind::Time, "HH時 mm分",
                 EncodeDateTime(2024, 5, 1, 10, 30, 45, 678), EncodeDateTime(2024, 5, 1, 11, 15),
                 EncodeDateTime(2024, 5, 1, 11, 15, 45, 678)},
        EditCase{"time to midnight stays on its day", PickerKind::Time, "HH時 mm分",
                 EncodeDateTime(2024, 5, 1, 23, 59), EncodeDateTime(2024, 5, 1, 0, 0),
                 EncodeDateTime(2024, 5, 1, 0, 0)},
        EditCase{"time with seconds shown takes them, keeps ms", PickerKind::Time, "HH:mm:ss",
                 EncodeDateTime(2024, 5, 1, 10, 30, 45, 678),
                 EncodeDateTime(2024, 5, 1, 11, 15, 7), EncodeDateTime(2024, 5, 1, 11, 15, 7, 678)}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in test names, so "date keeps the
      // time" becomes "date_keeps_the_time". The cast is needed because isalnum is undefined for
      // negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// ---------------------------------------------------------------- buttons

// A form with a plain button, a default (OK) and a cancel button, as on the
// main window and the dialogs.
class Buttons : public ::testing::Test {
 protected:
  // Declared before the form, which is given its address in SetUp, so that it is destroyed after
  // the form.
  FakeApp app;
  Form form{"dlg", "dlg", 200, 100};
  // The buttons sit on this panel, not directly on the form, so finding the default and the cancel
  // button has to go through nested controls.
  Panel panel{"panel", &form, Rect{0, 0, 200, 100}, 0};
  Button plain{"BtnDef", &panel, Rect{}, 0, "デフォルト設定"};
  Button ok{"BtnOK", &panel, Rect{}, 1, "設定", ButtonKind::OK};
  Button cancel{"BtnCancel", &panel, Rect{}, 2, "終了", ButtonKind::Cancel};
  std::vector<std::string> clicks;

  void SetUp() override {
    form.AttachApplication(&app);
    for (Button* b : {&plain, &ok, &cancel})
      b->OnClick = [this, b](Control& sender) {
        clicks.push_back(b->Name() + "<-" + sender.Name());
      };
  }
};

TEST_F(Buttons, KindsAreTheDefaultAndTheCancelButton) {
  EXPECT_EQ(form.DefaultButton(), &ok);
  EXPECT_EQ(form.CancelButton(), &cancel);
  // The captions are the program's own, not the platform's standard ones.
  EXPECT_EQ(ok.Caption(), "設定");
  EXPECT_EQ(cancel.Caption(), "終了");
}

TEST_F(Buttons, EnterAndEscape) {
  const struct {
    const char* what;
    Button* focused;
    bool escape;
    // A Control rather than a Button, because one row disables the panel: the default button is
    // then still enabled itself but must not be clicked.
    Control* disabled;
    std::vector<std::string> expect;
  } cases[] = {
      {"Enter, no button focused", nullptr, false, nullptr, {"BtnOK<-BtnOK"}},
      {"Enter, another button focused", &plain, false, nullptr, {"BtnDef<-BtnDef"}},
      {"Enter, the default focused", &ok, false, nullptr, {"BtnOK<-BtnOK"}},
      {"Enter, the cancel button focused", &cancel, false, nullptr, {"BtnCancel<-BtnCancel"}},
      {"Esc", nullptr, true, nullptr, {"BtnCancel<-BtnCancel"}},
      {"Esc while another button has the focus", &plain, true, nullptr, {"BtnCancel<-BtnCancel"}},
      {"Enter, default disabled", nullptr, false, &ok, {}},
      {"Enter, default's parent disabled", nullptr, false, &panel, {}},
      {"Esc, cancel disabled", nullptr, true, &cancel, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is shared by all rows, so the log is emptied here and the disabled control is
    // enabled again at the end of each pass. Otherwise one row would affect the next.
    clicks.clear();
    if (c.disabled) c.disabled->SetEnabled(false);
    if (c.escape)
      form.PressEscape();
    else
      form.PressEnter(c.focused);
    EXPECT_EQ(clicks, c.expect);
    if (c.disabled) c.disabled->SetEnabled(true);
  }
}

TEST_F(Buttons, InvisibleDefaultIsNotClicked) {
  ok.SetVisible(false);
  form.PressEnter(nullptr);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Buttons, WithoutModalLoopTheModalResultStaysUnset) {
  // Nothing has called ShowModal, so the kinds OK and Cancel have no modal loop to end. The
  // handlers still run, which the two log entries confirm.
  ok.Click();
  cancel.Click();
  EXPECT_EQ(form.modalResult(), ModalResult::None);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST(ModalButtons, TheKindSetsTheModalResultBeforeOnClick) {
  const struct {
    ButtonKind kind;
    // With byEnter and byEscape both false the button is clicked directly, as for Abort, which
    // neither key reaches.
    bool byEnter;
    bool byEscape;
    ModalResult expect;
  } cases[] = {
      {ButtonKind::OK, true, false, ModalResult::OK},
      {ButtonKind::Cancel, false, true, ModalResult::Cancel},
      {ButtonKind::Abort, false, false, ModalResult::Abort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeApp app;
    Form dlg{"dlg", "dlg", 100, 100};
    Panel panel{"panel", &dlg, Rect{}, 0};
    Button btn{"Btn", &panel, Rect{}, 0, "x", c.kind};
    dlg.AttachApplication(&app);
    ModalResult duringClick = ModalResult::None;
    bool stillModal = false;
    // Samples the form from inside the click. Testing only after ShowModal could not tell whether
    // the result was set before or after the handler ran.
    btn.OnClick = [&](Control&) {
      duringClick = dlg.modalResult();
      stillModal = dlg.IsModal();
    };
    // Plays the user's part while ShowModal is running. It must be set before that call, which
    // uses it in place of a real message loop.
    app.modalDriver = [&](Form& f) {
      if (c.byEnter)
        f.PressEnter(nullptr);
      else if (c.byEscape)
        f.PressEscape();
      else
        btn.Click();
    };
    EXPECT_EQ(dlg.ShowModal(), c.expect);
    EXPECT_EQ(duringClick, c.expect);
    // Setting the result does not end the modal state on the spot: the handler still runs inside
    // an open dialog.
    EXPECT_TRUE(stillModal);
  }
}

TEST(ModalButtons, APlainButtonLeavesTheDialogOpen) {
  FakeApp app;
  Form dlg{"dlg", "dlg", 100, 100};
  Button btn{"Btn", &dlg, Rect{}, 0, "x"};
  dlg.AttachApplication(&app);
  // Starts as something other than None, so the final check passes only if the driver ran and read
  // None from the form.
  ModalResult afterClick = ModalResult::Abort;
  app.modalDriver = [&](Form& f) {
    btn.Click();
    afterClick = f.modalResult();
  };
  // The return value is not checked, because here the driver returns without the button having set
  // a result.
  dlg.ShowModal();
  EXPECT_EQ(afterClick, ModalResult::None);
}

// ---------------------------------------------------------------- timer

TEST(TimerRules, TicksOnlyWhileEnabled) {
  Timer timer("Timer1");
  int ticks = 0;
  std::vector<bool> peer;
  timer.OnTimer = [&] { ++ticks; };
  timer.observer = [&](Timer& t) { peer.push_back(t.Enabled()); };
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval, 1000);
  timer.Tick();
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  // A repeat on purpose: it must not reach the observer, or peer would hold true twice.
  timer.SetEnabled(true);
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(ticks, 2);
  timer.SetEnabled(false);
  timer.Tick();
  EXPECT_EQ(ticks, 2);
  // The native timer is started and stopped once each.
  EXPECT_EQ(peer, (std::vector<bool>{true, false}));
}

TEST(TimerRules, AHandlerMayStopItsOwnTimer) {
  Timer timer("Timer1");
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    // Switches the timer off from within its own Tick. The second Tick below then finds it
    // disabled and must not count.
    timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(ticks, 1);
}

// ---------------------------------------------------------------- forms

class Forms : public ::testing::Test {
 protected:
  FakeApp app;
  Form main{"frmMain", "Main", 100, 100};
  std::vector<std::string> log;
  // Read each time the query handler runs, so a test can change the answer after SetUp.
  bool agree = true;

  void SetUp() override {
    main.OnCloseQuery = [this](bool& canClose) {
      log.push_back("CloseQuery");
      // The answer goes back through the reference parameter; the handler returns nothing.
      canClose = agree;
    };
    main.OnClose = [this] { log.push_back("Close"); };
    main.OnShow = [this] { log.push_back("Show"); };
    // Only registers the form. "Show" is logged once a test calls Run, which is why tests without
    // Run expect no such entry.
    app.CreateForm(main);
  }
};

TEST_F(Forms, CloseAsksFirstAndARefusalKeepsTheForm) {
  app.Run();
  agree = false;
  main.Close();
  // No "Close" follows the refused query: OnClose runs only after consent.
  EXPECT_EQ(log, (std::vector<std::string>{"Show", "CloseQuery"}));
  EXPECT_FALSE(app.mainClosed);
  EXPECT_TRUE(main.Showing());
}

TEST_F(Forms, AnAgreedCloseRunsOnCloseThenTheHostClosesTheWindow) {
  app.Run();
  // Replaces the handler from SetUp with one that looks at the host's state, so a host that closed
  // the window too early would be logged as "Close after host".
  main.OnClose = [this] {
    log.push_back(app.mainClosed ? "Close after host" : "Close");
  };
  main.Close();
  EXPECT_EQ(log, (std::vector<std::string>{"Show", "CloseQuery", "Close"}));
  EXPECT_TRUE(app.mainClosed);
  EXPECT_FALSE(main.Showing());
}

TEST_F(Forms, TheSystemsQueryGetsTheSameAnswer) {
  EXPECT_TRUE(main.CloseQuery());
  agree = false;
  EXPECT_FALSE(main.CloseQuery());
  // Answering the query closes nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"CloseQuery", "CloseQuery"}));
  EXPECT_FALSE(app.mainClosed);
}

TEST_F(Forms, WithoutACloseQueryHandlerTheFormMayClose) {
  // Without a handler nobody can object, so the query must answer true instead of calling an empty
  // function.
  main.OnCloseQuery = nullptr;
  EXPECT_TRUE(main.CloseQuery());
}

TEST_F(Forms, CloseOnAModalFormEndsItWithCancelWithoutAsking) {
  Form dlg{"dlg", "dlg", 50, 50};
  int asked = 0, closed = 0;
  dlg.OnCloseQuery = [&](bool& canClose) {
    ++asked;
    // Refuses on purpose: if Close did ask on a modal form, the dialog would not end with Cancel
    // and the counter would show it.
    canClose = false;
  };
  dlg.OnClose = [&] { ++closed; };
  dlg.owner = &main;
  dlg.AttachApplication(&app);
  ModalResult afterClose = ModalResult::None;
  app.modalDriver = [&](Form& f) {
    f.Close();
    afterClose = f.modalResult();
  };
  EXPECT_EQ(dlg.ShowModal(), ModalResult::Cancel);
  EXPECT_EQ(afterClose, ModalResult::Cancel);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(dlg.IsModal());
  EXPECT_FALSE(app.mainClosed);
}

TEST_F(Forms, OnShowRunsOnTheFirstShowingOnly) {
  // The first showing, and the only one that may log "Show". Minimizing, hiding, restoring and
  // showing again must add nothing.
  app.Run();
  app.Minimize();
  main.SetShowing(false);  // hidden to the notification area
  app.Restore();
  app.ShowForm(main);
  EXPECT_EQ(log, (std::vector<std::string>{"Show"}));
  EXPECT_TRUE(main.Showing());
}

TEST_F(Forms, ControlsFindTheirFormThroughAnyDepth) {
  // Builds the chain box, p, g, main. As locals they are destroyed innermost first, and all before
  // the fixture's form.
  GroupBox g{"g", &main, Rect{}, 0, "g"};
  Panel p{"p", &g, Rect{}, 0};
  CheckBox box{"box", &p, Rect{}, 0, "box"};
  EXPECT_EQ(box.ParentForm(), &main);
  // The search by name goes down through both containers and yields the control itself; an unknown
  // name gives nullptr, so callers have to test for it.
  EXPECT_EQ(FindControl(main, "box"), &box);
  EXPECT_EQ(FindControl(main, "none"), nullptr);
}

}  // namespace
}  // namespace nocturo::ui
