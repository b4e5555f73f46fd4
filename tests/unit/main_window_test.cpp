// The main window as construction leaves it, before its creation handler runs,
// and each control's event reaching its own handler.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fake_app.h"
#include "fake_os.h"
#include "main/Untnocturo.h"
#include "ui/controls.h"
#include "window_fixture.h"

namespace nocturo {
namespace {

using testing::FakeApp;
using testing::FakeOs;
using ui::Control;
using ui::ControlKind;
using ui::Rect;

// Builds the window over the two fakes without showing it. The form is constructed from app and
// os, so both must be declared before it: members are built in declaration order and destroyed in
// reverse, which lets the form go while the fakes still exist. The fixtures for the radio buttons
// and the keys derive from this one and change handlers on the finished form in their SetUp.
class MainWindow : public ::testing::Test {
 protected:
  FakeOs os;
  FakeApp app;
  Tfrmnocturo form{app, os};

  // Must return a reference, so it cannot use a fatal ASSERT. A missing name is recorded as a
  // failure and the form itself is returned, which gives the caller a valid object to go on with.
  Control& Find(const std::string& name) {
    Control* c = ui::FindControl(form, name);
    if (!c) ADD_FAILURE() << "no control " << name;
    return c ? *c : form;
  }
};

// One expected control. Bounds are left, top, width and height relative to the parent, not to the
// window: BtnOK at 85,5 inside Pnl01, whose top is 228, stands at 85,233 in the window. The order
// of the rows matters too, because the tab-order walk is compared with it.
struct ControlRow {
  const char* name;
  const char* parent;
  ControlKind kind;
  const char* caption;  // the format for a picker
  Rect bounds;
  // Counts among the controls of one parent, so it starts again at 0 in each container. The label
  // has -1 and yet comes first in its panel when the controls are walked.
  int tab;
  bool visible;
};

// Every control, in tab order, as the window is laid out.
const ControlRow kLayout[] = {
    {"GroupBox1", "frmnocturo", ControlKind::GroupBox, "予定時間", {0, 0, 222, 200}, 0, true},
    {"DTPDate", "GroupBox1", ControlKind::DateTimePicker, "yyyy/MM/dd", {10, 15, 105, 20}, 0, true},
    {"DTPTime", "GroupBox1", ControlKind::DateTimePicker, "HH時 mm分", {120, 15, 90, 20}, 1, true},
    {"RB01", "GroupBox1", ControlKind::RadioButton, "ログオフ", {30, 40, 100, 15}, 2, true},
    {"RB02", "GroupBox1", ControlKind::RadioButton, "シャットダウン(電源を切る)", {30, 55, 167, 15},
     3, true},
    {"RB03", "GroupBox1", ControlKind::RadioButton, "電源を切る", {90, 80, 100, 15}, 4, false},
    {"RB04", "GroupBox1", ControlKind::RadioButton, "再起動", {30, 70, 100, 15}, 5, true},
    {"RB05", "GroupBox1", ControlKind::RadioButton, "サスペンド(スタンバイ)", {30, 85, 143, 15}, 6,
     true},
    {"RB06", "GroupBox1", ControlKind::RadioButton, "休止状態", {30, 100, 143, 15}, 7, true},
    {"ChkWake", "GroupBox1", ControlKind::CheckBox, "復帰させる", {15, 120, 79, 17}, 8, true},
    {"DTPWakeDate", "GroupBox1", ControlKind::DateTimePicker, "yyyy/MM/dd", {108, 120, 100, 20},
     9, true},
    {"DTPWakeTime", "GroupBox1", ControlKind::DateTimePicker, "HH時 mm分", {108, 140, 100, 20},
     10, true},
    {"Chk01", "GroupBox1", ControlKind::CheckBox, "強制的に終了", {15, 140, 95, 17}, 11, true},
    {"Chk02", "GroupBox1", ControlKind::CheckBox, "今すぐ実行", {15, 160, 81, 17}, 12, true},
    {"BtnDef", "GroupBox1", ControlKind::Button, "デフォルト設定", {126, 165, 85, 25}, 13, true},
    {"RB07", "GroupBox1", ControlKind::RadioButton, "RB07", {144, 72, 73, 17}, 14, false},
    // The row of what the schedule waits for, below the group box; with the
    // moment chosen only the list of kinds shows.
    {"PnlCond", "frmnocturo", ControlKind::Panel, "", {0, 200, 222, 28}, 1, true},
    {"LblCondUnit", "PnlCond", ControlKind::Label, "", {188, 8, 24, 12}, -1, false},
    {"CmbCond", "PnlCond", ControlKind::ComboBox, "", {10, 4, 132, 20}, 0, true},
    {"EdtCond", "PnlCond", ControlKind::Edit, "", {146, 4, 38, 20}, 1, false},
    {"CmbProgram", "PnlCond", ControlKind::ComboBox, "", {146, 4, 66, 20}, 2, false},
    {"Pnl01", "frmnocturo", ControlKind::Panel, "", {0, 228, 222, 35}, 2, true},
    {"BtnOK", "Pnl01", ControlKind::Button, "設定", {85, 5, 60, 25}, 0, true},
    {"BtnCancel", "Pnl01", ControlKind::Button, "終了", {160, 5, 60, 25}, 1, true},
};

TEST_F(MainWindow, TheWindowItself) {
  EXPECT_EQ(form.Name(), "frmnocturo");
  EXPECT_EQ(form.Caption(), "Nocturo");
  // The client area is the sum of the three bands in kLayout: 200 for GroupBox1, 28 for PnlCond
  // and 35 for Pnl01 make 263. A change to the height of one band has to be matched here and in
  // the rows of the bands below it.
  EXPECT_EQ(form.clientWidth, 222);
  // 28 more than the group box and the buttons need: the conditions' row.
  EXPECT_EQ(form.clientHeight, 263);
  EXPECT_EQ(form.position, ui::FormPosition::ScreenCenter);
  EXPECT_EQ(form.borderStyle, ui::BorderStyle::Sizeable);
  EXPECT_EQ(form.formFont.name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(form.formFont.height, -12);
  EXPECT_EQ(form.formFont.charset, 128);
  EXPECT_FALSE(form.formFont.bold);
  // No control sets a font of its own.
  ui::ForEachControl(form, [](Control& c) { EXPECT_EQ(c.font, nullptr) << c.Name(); });
}

// Works in two passes. Comparing the walked names with the table catches a control that was added
// without a row, which the second pass, looking up the table's names alone, would never notice.
// The second pass then compares the properties of each row's control.
TEST_F(MainWindow, EveryControlAsLaidOut) {
  std::vector<std::string> walked;
  ui::ForEachControl(form, [&](Control& c) { walked.push_back(c.Name()); });
  std::vector<std::string> expected;
  for (const ControlRow& row : kLayout) expected.push_back(row.name);
  // The tab-order walk meets exactly the controls of the table, in its order.
  EXPECT_EQ(walked, expected);

  for (const ControlRow& row : kLayout) {
    SCOPED_TRACE(row.name);
    Control& c = Find(row.name);
    // Fatal, unlike the checks around it, because the next line dereferences the parent. A failure
    // here ends the whole test, so the rows after it are not looked at.
    ASSERT_NE(c.Parent(), nullptr);
    EXPECT_EQ(c.Parent()->Name(), row.parent);
    EXPECT_EQ(c.kind(), row.kind);
    // For a picker the table's caption column holds the display format, so it is compared with
    // Format() and the picker's own caption is not checked.
    if (row.kind == ControlKind::DateTimePicker)
      EXPECT_EQ(static_cast<ui::DateTimePicker&>(c).Format(), row.caption);
    else
      EXPECT_EQ(c.Caption(), row.caption);
    EXPECT_EQ(c.Bounds(), row.bounds);
    EXPECT_EQ(c.TabOrder(), row.tab);
    EXPECT_EQ(c.Visible(), row.visible);
    EXPECT_TRUE(c.Enabled());
  }
}

TEST_F(MainWindow, ContainersPickersAndButtons) {
  EXPECT_EQ(form.GroupBox1.align, ui::Align::Top);
  // These minimums decide how small the window can get: 140 here, the 28 of the conditions' row
  // and the 35 of Pnl01 make the 203 that the layout tests expect as the smallest client height.
  EXPECT_EQ(form.GroupBox1.minSize.width, 100);
  EXPECT_EQ(form.GroupBox1.minSize.height, 140);
  EXPECT_EQ(form.Pnl01.align, ui::Align::Client);
  EXPECT_EQ(form.Pnl01.minSize.width, 100);
  EXPECT_EQ(form.Pnl01.minSize.height, 35);

  // The date and the time picker of one moment share a pop-up menu: PopupTime1 belongs to the
  // target pair, PopupTime2 to the wake pair. Swapping the menus would make an item move the wrong
  // moment.
  const struct {
    ui::DateTimePicker* picker;
    ui::PickerKind kind;
    ui::PopupMenu* menu;
  } pickers[] = {
      {&form.DTPDate, ui::PickerKind::Date, &form.PopupTime1},
      {&form.DTPTime, ui::PickerKind::Time, &form.PopupTime1},
      {&form.DTPWakeDate, ui::PickerKind::Date, &form.PopupTime2},
      {&form.DTPWakeTime, ui::PickerKind::Time, &form.PopupTime2},
  };
  for (const auto& p : pickers) {
    SCOPED_TRACE(p.picker->Name());
    EXPECT_EQ(p.picker->pickerKind(), p.kind);
    EXPECT_EQ(p.picker->popupMenu, p.menu);
    EXPECT_TRUE(p.picker->OnChange != nullptr);
  }

  EXPECT_EQ(form.BtnOK.buttonKind(), ui::ButtonKind::OK);
  EXPECT_EQ(form.BtnCancel.buttonKind(), ui::ButtonKind::Cancel);
  EXPECT_EQ(form.BtnDef.buttonKind(), ui::ButtonKind::Custom);
  // Enter and Esc are routed through these two, as the MainWindowKeys tests further down show.
  EXPECT_EQ(form.DefaultButton(), &form.BtnOK);
  EXPECT_EQ(form.CancelButton(), &form.BtnCancel);
  // Anchored right and bottom but not left and top, a button keeps its size and its distance from
  // the lower right corner. BtnOK ends at 85 + 60 = 145 of 222, so it stays 77 pixels from the
  // right edge at other widths as well.
  for (ui::Button* b : {&form.BtnOK, &form.BtnCancel}) {
    SCOPED_TRACE(b->Name());
    EXPECT_FALSE(b->anchors.left);
    EXPECT_FALSE(b->anchors.top);
    EXPECT_TRUE(b->anchors.right);
    EXPECT_TRUE(b->anchors.bottom);
  }

  EXPECT_EQ(form.Chk01.hint,
            "この項目をチェックすると、セーブしてないファイルなどがあっても強制的に終了させます");
  EXPECT_TRUE(form.Chk01.showHint);
}

// Clicking these runs no code of the window, so their state has to be read from the controls when
// it is needed. RB07 is also the one radio button MainWindowRadio does not wrap, as it has no
// handler to pass the click on to.
TEST_F(MainWindow, ControlsWithoutHandlers) {
  EXPECT_TRUE(form.RB07.OnClick == nullptr);
  for (ui::CheckBox* box : {&form.ChkWake, &form.Chk01, &form.Chk02})
    EXPECT_TRUE(box->OnClick == nullptr) << box->Name();
}

// Each control's event, as the user raises it, and what its own handler does
// then, told apart from what any other handler would do. The window is shown
// at 2024-05-01 10:07:35 with the target 10:37, the wake time 11:07 and
// shutdown checked.
using testing::At;
using testing::Contains;
using testing::Text;

// One case of the wiring test: raise plays the user's part and handled judges the outcome by its
// effects on the window and the fake app. Only raise is given the fake system, because the timer
// case has to move the clock.
struct WiringRow {
  const char* event;
  std::function<void(Tfrmnocturo&, FakeApp&, FakeOs&)> raise;
  std::function<bool(Tfrmnocturo&, FakeApp&)> handled;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WiringRow. Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const WiringRow& r, std::ostream* os) { *os << r.event; }

// The target and wake moments; a picker that differs from its moment is named.
std::string Moments(Tfrmnocturo& w) {
  std::string out = "target " + Text(w.TargetTime);
  // The target is kept in TargetTime as well as in two pickers, so both pickers are held against
  // the field. A picker out of step adds its name and value in brackets, which makes the text
  // differ from the expected one and fails the comparison.
  for (ui::DateTimePicker* p : {&w.DTPDate, &w.DTPTime})
    if (p->Value() != w.TargetTime) out += " (" + p->Name() + " " + Text(p->Value()) + ")";
  // The wake moment is read from the pickers alone: the date picker's value is taken as the moment
  // and the time picker is compared with it.
  out += ", wake " + Text(w.DTPWakeDate.Value());
  if (w.DTPWakeTime.Value() != w.DTPWakeDate.Value())
    out += " (DTPWakeTime " + Text(w.DTPWakeTime.Value()) + ")";
  return out;
}

// Relies on the fake app's log of events, which still holds the entry after the dialog has closed,
// so it can be asked once the event has been fully handled.
bool Opened(FakeApp& app, const char* form) {
  return Contains(app.events, std::string("ShowModal: ") + form);
}

// Takes the parameter through WithParamInterface because WindowTest already brings in the
// GoogleTest base class. Each row runs on a fixture of its own, so arming or closing the window in
// one case does not reach the next.
class EventWiring : public testing::WindowTest, public ::testing::WithParamInterface<WiringRow> {};

TEST_P(EventWiring, ReachesItsOwnHandler) {
  Tfrmnocturo& w = Shown();
  GetParam().raise(w, app, os);
  // The log is gathered for the failure message. Together with the moments, the action and the
  // flags it shows which other handler ran when the expected one did not.
  std::string events;
  for (const std::string& e : app.events) events += " [" + e + "]";
  EXPECT_TRUE(GetParam().handled(w, app))
      << Moments(w) << ", action " << w.ActionCode << (w.Armed ? ", armed" : "")
      << (app.mainClosed ? ", closed" : "") << ", events" << events;
}

// A click on a button.
auto Click(ui::Button Tfrmnocturo::*button) {
  // Takes a pointer to member, not a button, because the table of cases is built when the tests
  // are registered, before there is a window. The button is picked out of the form that the
  // running test passes in.
  return [button](Tfrmnocturo& w, FakeApp&, FakeOs&) { (w.*button).Click(); };
}

// A radio button clicked by the user, and the action it chose.
WiringRow RadioRow(const char* event, ui::RadioButton Tfrmnocturo::*rb, const char* code) {
  return {event,
          [rb](Tfrmnocturo& w, FakeApp&, FakeOs&) {
            // Clearing the code keeps an earlier choice from passing as the result of this click.
            // The button is unchecked first because a click on a checked one runs no handler;
            // RB02, checked when the window is shown, would otherwise leave the code empty.
            w.ActionCode.clear();
            (w.*rb).SetChecked(false);
            (w.*rb).UserClick();
          },
          [code](Tfrmnocturo& w, FakeApp&) { return w.ActionCode == code; }};
}

// An event that moves the target or the wake time, and the moments then.
WiringRow MomentsRow(const char* event, std::function<void(Tfrmnocturo&, FakeApp&, FakeOs&)> raise,
                     const char* moments) {
  // One string comparison covers the moment that should move, the agreement within each pair and
  // the other pair's staying put.
  return {event, std::move(raise),
          [moments](Tfrmnocturo& w, FakeApp&) { return Moments(w) == moments; }};
}

// A picker edited by the user to show this moment.
auto Edit(ui::DateTimePicker Tfrmnocturo::*picker, TDateTime shown) {
  // The moment shown differs from the present one in the part the picker should not pass on.
  // DTPTime edited to 2030-01-02 23:15 must give 2024-05-01 23:15: the time is taken over and the
  // date is not.
  return [picker, shown](Tfrmnocturo& w, FakeApp&, FakeOs&) { (w.*picker).UserEdit(shown); };
}

// A pop-up menu item chosen by the user.
auto ChooseItem(ui::PopupMenu Tfrmnocturo::*menu, const char* item) {
  // The two menus count from different bases. N101 adds 10 minutes to the clock, 10:07:35, and
  // gives 10:17:35 with its seconds, while MenuItem2 adds them to the target, 10:37:00, and gives
  // 10:47:00.
  return [menu, item](Tfrmnocturo& w, FakeApp&, FakeOs&) {
    ui::MenuItem* i = (w.*menu).Find(item);
    // Leaves only this lambda when the item is missing, in time to avoid dereferencing a null
    // pointer; the test still goes on to its handled check.
    ASSERT_NE(i, nullptr) << item;
    (w.*menu).Click(*i);
  };
}

bool AboutOpened(Tfrmnocturo&, FakeApp& app) {
  return Opened(app, "frmAbout") && !Opened(app, "frmnocturoSet");
}

// The lambda at the end turns the event text into the test's name, so these texts must be unique
// and made of letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Events, EventWiring,
    ::testing::Values(
        WiringRow{"ClickOnSetArms", Click(&Tfrmnocturo::BtnOK),
                  [](Tfrmnocturo& w, FakeApp& app) {
                    return w.Armed && w.Timer1.Enabled() && app.minimized;
                  }},
        WiringRow{"ClickOnQuitCloses", Click(&Tfrmnocturo::BtnCancel),
                  [](Tfrmnocturo&, FakeApp& app) { return app.mainClosed; }},
        WiringRow{"ClickOnDefaultsOpensTheDefaultsDialog", Click(&Tfrmnocturo::BtnDef),
                  [](Tfrmnocturo&, FakeApp& app) {
                    return Opened(app, "frmnocturoSet") && !Opened(app, "frmAbout");
                  }},
        RadioRow("ClickOnLogOff", &Tfrmnocturo::RB01, "logoff"),
        RadioRow("ClickOnShutDown", &Tfrmnocturo::RB02, "shutdown"),
        RadioRow("ClickOnPowerOff", &Tfrmnocturo::RB03, "poweroff"),
        RadioRow("ClickOnRestart", &Tfrmnocturo::RB04, "reboot"),
        RadioRow("ClickOnSuspend", &Tfrmnocturo::RB05, "suspend"),
        RadioRow("ClickOnHibernate", &Tfrmnocturo::RB06, "hibernation"),
        // A picker's change brings its pair in step with it, not the other
        // way round, and leaves the other pair alone.
        MomentsRow("TargetDateEdited", Edit(&Tfrmnocturo::DTPDate, At(2030, 1, 2)),
                   "target 2030-01-02 10:37:00.000, wake 2024-05-01 11:07:00.000"),
        MomentsRow("TargetTimeEdited", Edit(&Tfrmnocturo::DTPTime, At(2030, 1, 2, 23, 15)),
                   "target 2024-05-01 23:15:00.000, wake 2024-05-01 11:07:00.000"),
        MomentsRow("WakeDateEdited", Edit(&Tfrmnocturo::DTPWakeDate, At(2030, 1, 2)),
                   "target 2024-05-01 10:37:00.000, wake 2030-01-02 11:07:00.000"),
        MomentsRow("WakeTimeEdited", Edit(&Tfrmnocturo::DTPWakeTime, At(2030, 1, 2, 23, 15)),
                   "target 2024-05-01 10:37:00.000, wake 2024-05-01 23:15:00.000"),
        // 現在+10分 and シャットダウン+10分.
        MomentsRow("TargetMenuMovesTheTarget", ChooseItem(&Tfrmnocturo::PopupTime1, "N101"),
                   "target 2024-05-01 10:17:35.000, wake 2024-05-01 11:07:00.000"),
        MomentsRow("WakeMenuMovesTheWakeTime", ChooseItem(&Tfrmnocturo::PopupTime2, "MenuItem2"),
                   "target 2024-05-01 10:37:00.000, wake 2024-05-01 10:47:00.000"),
        WiringRow{"TargetMenuOpensAbout", ChooseItem(&Tfrmnocturo::PopupTime1, "About1"),
                  AboutOpened},
        WiringRow{"WakeMenuOpensAbout", ChooseItem(&Tfrmnocturo::PopupTime2, "MenuItem14"),
                  AboutOpened},
        // Armed, and the target has passed: the tick counts down (aborted).
        WiringRow{"TickAfterTheTargetCountsDown",
                  [](Tfrmnocturo& w, FakeApp& app, FakeOs& os) {
                    // Arms the window by calling the handler directly. The clock then stands at
                    // the target, 10:37:00, for the first tick and one second past it for the
                    // second.
                    w.BtnOKClick();
                    // A second before the target, then the tick past it.
                    os.now = DecodeDateTime(At(2024, 5, 1, 10, 37, 0));
                    w.Timer1.Tick();
                    os.now = DecodeDateTime(At(2024, 5, 1, 10, 37, 1));
                    // Plays the user inside the modal dialog by clicking its BitBtn1. It has to be
                    // in place before the second tick, since the dialog opens and closes within
                    // that call.
                    app.modalDriver = [](ui::Form& f) {
                      static_cast<ui::Button*>(ui::FindControl(f, "BitBtn1"))->Click();
                    };
                    w.Timer1.Tick();
                  },
                  [](Tfrmnocturo& w, FakeApp& app) {
                    // Both halves are needed: the logged dialog shows that the tick started the
                    // count-down, and the cleared flag that the abort got back to the main window.
                    return Opened(app, "frmnocturocount") && !w.Armed;
                  }}),
    [](const auto& info) { return std::string(info.param.event); });

TEST_F(MainWindow, StateIsEmptyBeforeFormCreate) {
  EXPECT_FALSE(form.SysOK);
  EXPECT_EQ(form.OSType, "");
  EXPECT_FALSE(form.Armed);
  EXPECT_FALSE(form.CanPowerOff);
  EXPECT_FALSE(form.CanSuspend);
  EXPECT_FALSE(form.CanHibernate);
  EXPECT_EQ(form.TargetTime, 0.0);
  EXPECT_FALSE(form.InTray);
  // Empty although RB02 is already checked at this point: construction sets the button without
  // running its click handler, and it is that handler which fills in the code and the label.
  EXPECT_EQ(form.ActionCode, "");
  EXPECT_EQ(form.ActionLabel, "");
  EXPECT_EQ(form.IconLarge, kNullHandle);
  EXPECT_EQ(form.IconSmall, kNullHandle);
  EXPECT_EQ(form.CountSec, 0);
  EXPECT_EQ(form.DefCommand, "");
  EXPECT_EQ(form.DefCount, 0);
  EXPECT_EQ(form.DefTime, 0.0);
  EXPECT_EQ(form.DefWakeTime, 0.0);
  EXPECT_EQ(form.DefMode, "");
  EXPECT_EQ(form.DefWakeMode, "");

  // Construction alone asks the system nothing and shows nothing.
  EXPECT_TRUE(os.calls.empty());
  EXPECT_TRUE(app.events.empty());
}

TEST_F(MainWindow, ControlStateBeforeFormCreate) {
  std::string checked;
  // Gathers the names of all checked radio buttons and check boxes into one string, so that
  // comparing it with "RB02" also proves nothing else is checked. A checked Chk01 would make it
  // "RB02Chk01".
  ui::ForEachControl(form, [&](Control& c) {
    EXPECT_TRUE(c.Enabled()) << c.Name();
    if (c.kind() == ControlKind::RadioButton && static_cast<ui::RadioButton&>(c).Checked())
      checked += c.Name();
    if (c.kind() == ControlKind::CheckBox && static_cast<ui::CheckBox&>(c).Checked())
      checked += c.Name();
  });
  // Asked separately because the walk visits the controls inside the form and not the form itself.
  EXPECT_TRUE(form.Enabled());
  EXPECT_EQ(checked, "RB02");
  EXPECT_FALSE(form.RB03.Visible());
  EXPECT_FALSE(form.RB07.Visible());
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval, 1000);
  EXPECT_FALSE(form.TimerWake.Enabled());
  EXPECT_EQ(form.timers, (std::vector<ui::Timer*>{&form.Timer1, &form.TimerWake}));
}

// The two menus are built alike, so one row describes the items at the same place in both. The tag
// is the step in minutes, for example 180 for +3 hours. N101 and N102 both carry 10, so the tag
// alone does not tell which moment an item counts from.
TEST_F(MainWindow, PopupMenus) {
  struct Item {
    const char* name1;
    const char* caption1;
    const char* name2;
    const char* caption2;
    int tag;
  };
  const Item items[] = {
      {"N1", "現在時間にあわせる", "MenuItem1", "シャットダウン時間にあわせる", 0},
      {"N101", "現在+10分", "MenuItem2", "シャットダウン+10分", 10},
      {"N301", "現在+30分", "MenuItem3", "シャットダウン+30分", 30},
      {"N11", "現在+1時間", "MenuItem4", "シャットダウン+1時間", 60},
      {"N21", "現在+3時間", "MenuItem5", "シャットダウン+3時間", 180},
      {"N61", "現在+6時間", "MenuItem6", "シャットダウン+6時間", 360},
      {"N3", "-", "MenuItem7", "-", 0},
      {"N102", "表示+10分", "MenuItem8", "表示+10分", 10},
      {"N302", "表示+30分", "MenuItem9", "表示+30分", 30},
      {"N12", "表示+1時間", "MenuItem10", "表示+1時間", 60},
      {"N31", "表示+3時間", "MenuItem11", "表示+3時間", 180},
      {"N62", "表示+6時間", "MenuItem12", "表示+6時間", 360},
      {"N4", "-", "MenuItem13", "-", 0},
      {"About1", "バージョン情報", "MenuItem14", "バージョン情報", 0},
  };
  EXPECT_EQ(form.PopupTime1.Name(), "PopupTime1");
  EXPECT_EQ(form.PopupTime2.Name(), "PopupTime2");
  EXPECT_EQ(form.popupMenus, (std::vector<ui::PopupMenu*>{&form.PopupTime1, &form.PopupTime2}));
  // The sizes are fatal checks because the loop indexes both menus by the table's length and would
  // read past the end of a shorter one.
  ASSERT_EQ(form.PopupTime1.Items.size(), std::size(items));
  ASSERT_EQ(form.PopupTime2.Items.size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    const Item& want = items[i];
    const ui::MenuItem& a = form.PopupTime1.Items[i];
    const ui::MenuItem& b = form.PopupTime2.Items[i];
    SCOPED_TRACE(want.name1);
    EXPECT_EQ(a.Name, want.name1);
    EXPECT_EQ(a.Caption, want.caption1);
    EXPECT_EQ(a.Tag, want.tag);
    EXPECT_EQ(b.Name, want.name2);
    EXPECT_EQ(b.Caption, want.caption2);
    EXPECT_EQ(b.Tag, want.tag);
    // Separators have no handler, every other item has one.
    const bool separator = std::string(want.caption1) == "-";
    EXPECT_EQ(a.IsSeparator(), separator);
    EXPECT_EQ(b.IsSeparator(), separator);
    EXPECT_EQ(a.OnClick == nullptr, separator);
    EXPECT_EQ(b.OnClick == nullptr, separator);
  }
}

// Counts the radio buttons' click handler runs while still running it.
class MainWindowRadio : public MainWindow {
 protected:
  std::vector<std::string> clicks;  // "button<-sender"

  void SetUp() override {
    for (ui::RadioButton* rb :
         {&form.RB01, &form.RB02, &form.RB03, &form.RB04, &form.RB05, &form.RB06}) {
      // The original handler is copied before it is replaced, and the new one holds that copy by
      // value. Reading rb->OnClick inside the lambda instead would make it call itself without
      // end.
      ui::Event handler = rb->OnClick;
      rb->OnClick = [this, rb, handler](Control& sender) {
        // Records the button whose event fired as well as the sender it passed on, so that a
        // handler called with the wrong sender shows up too.
        clicks.push_back(rb->Name() + "<-" + sender.Name());
        handler(sender);
      };
    }
  }
};

// RB02 is checked from construction on, so neither call changes its state, and the handler runs on
// a change. The action therefore stays empty: checking the button again is no way to get its code
// filled in.
TEST_F(MainWindowRadio, CheckingRB02AgainRunsNoRBClick) {
  form.RB02.SetChecked(true);
  form.RB02.UserClick();
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(form.RB02.Checked());
  EXPECT_EQ(form.ActionCode, "");
  EXPECT_EQ(form.ActionLabel, "");
}

// Checking from the program runs the handler just as a user's click does. The single entry in the
// log also shows that RB02 loses its mark without a call to its own handler.
TEST_F(MainWindowRadio, CheckingRB01RunsRBClickOnceAndUnchecksRB02) {
  form.RB01.SetChecked(true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"RB01<-RB01"}));
  EXPECT_TRUE(form.RB01.Checked());
  EXPECT_FALSE(form.RB02.Checked());
  EXPECT_EQ(form.ActionCode, "logoff");
  EXPECT_EQ(form.ActionLabel, "ログオフ");
}

TEST_F(MainWindowRadio, AUserClickOnAnotherActionRunsRBClickOnce) {
  form.RB04.UserClick();
  form.RB04.UserClick();
  EXPECT_EQ(clicks, (std::vector<std::string>{"RB04<-RB04"}));
  std::string checked;
  // Includes the hidden RB07, which belongs to the same group box, so the result shows that one
  // button alone is checked among all seven.
  for (ui::RadioButton* rb : {&form.RB01, &form.RB02, &form.RB03, &form.RB04, &form.RB05,
                              &form.RB06, &form.RB07})
    if (rb->Checked()) checked += rb->Name();
  EXPECT_EQ(checked, "RB04");
  EXPECT_EQ(form.ActionCode, "reboot");
}

// Disabling a button does not keep the program from checking it: the mark moves and the action
// changes as usual. Code that disables an action must itself take care not to select it.
TEST_F(MainWindowRadio, CheckingADisabledButtonFromTheProgramStillRunsRBClick) {
  form.RB06.SetEnabled(false);
  form.RB06.SetChecked(true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"RB06<-RB06"}));
  EXPECT_FALSE(form.RB02.Checked());
  EXPECT_EQ(form.ActionCode, "hibernation");
}

// Enter and Esc in the main window, with the window hosted but not created.
class MainWindowKeys : public MainWindow {
 protected:
  int okClicks = 0, defClicks = 0;

  // Makes the form the fake app's main window and shows it without running its creation handler.
  // BtnOK and BtnDef get counters in place of their handlers, but BtnCancel keeps its own, because
  // the Esc test follows that click through to app.mainClosed.
  void SetUp() override {
    form.AttachHost(&app);
    app.mainForm = &form;
    form.SetShowing(true);
    // Stand-ins: arming and the defaults dialog are not the point here.
    form.BtnOK.OnClick = [this](Control&) { ++okClicks; };
    form.BtnDef.OnClick = [this](Control&) { ++defClicks; };
  }
};

TEST_F(MainWindowKeys, EnterClicksSetUnlessAnotherButtonHasTheFocus) {
  // The argument is the control that has the focus. With none, Enter goes to the default button,
  // BtnOK; with BtnDef focused it goes there instead, and the count for BtnOK stays at 1.
  form.PressEnter(nullptr);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(defClicks, 0);
  form.PressEnter(&form.BtnDef);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(defClicks, 1);
  EXPECT_FALSE(app.mainClosed);
}

TEST_F(MainWindowKeys, EscClicksQuitAndClosesTheWindow) {
  int asked = 0;
  // The window's own query is copied first and called from the counting wrapper, so its answer
  // still decides whether the window may close.
  auto query = form.OnCloseQuery;
  form.OnCloseQuery = [&](bool& canClose) {
    ++asked;
    query(canClose);
  };
  form.PressEscape();
  // Exactly one question means Esc closes the window by a single path. If it both clicked the
  // button and closed the form by itself, the user could be asked twice.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(app.mainClosed);
  EXPECT_EQ(okClicks, 0);
  EXPECT_EQ(form.modalResult(), ui::ModalResult::None);  // no effect on this window
}

}  // namespace
}  // namespace nocturo
