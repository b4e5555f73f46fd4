// The target and wake moments: MInowClick from the defaults, the preset
// menus, and the picker pairs kept in step.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "window_fixture.h"

namespace nocturo::testing {
namespace {

// ------------------------------------------------------------ initial times

struct InitialRow {
  const char* name;
  // The clock the test fixes before the click. Rows put it just before, on or after a boundary
  // such as the target minute, midnight or the year's end.
  TDateTime now;
  // Decides how defTime is read: exactly "after" makes it a length of time added to now, and other
  // text makes it a time of day. wakeMode does the same for defWakeTime.
  const char* mode;
  TDateTime defTime;
  const char* wakeMode;
  TDateTime defWakeTime;
  // The expected moment in full. TargetTime and both target pickers are compared with this one
  // string, so the date picker must also hold the right time and the time picker the right date.
  const char* target;
  const char* wake;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const InitialRow& r, std::ostream* os) { *os << r.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that WindowTest already has.
class InitialTimes : public WindowTest, public ::testing::WithParamInterface<InitialRow> {};

TEST_P(InitialTimes, TargetAndWakeFromTheDefaults) {
  const InitialRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = "NT";
  // Has to come before MInowClick, which works out the day of a time of day and the start of a
  // duration from the current time.
  SetNow(row.now);
  w.DefCommand = "shutdown";
  w.DefMode = row.mode;
  w.DefTime = row.defTime;
  w.DefWakeMode = row.wakeMode;
  w.DefWakeTime = row.defWakeTime;

  w.MInowClick();

  EXPECT_EQ(Text(w.TargetTime), row.target);
  EXPECT_EQ(Text(w.DTPDate.Value()), row.target);
  EXPECT_EQ(Text(w.DTPTime.Value()), row.target);
  EXPECT_EQ(Text(w.DTPWakeDate.Value()), row.wake);
  EXPECT_EQ(Text(w.DTPWakeTime.Value()), row.wake);
}

// For a time of day the minute decides: at 12:30:40 a target of 12:30 goes to 2 May, at 12:29:59
// it stays on 1 May. A duration starts from now without its seconds, so 12:30:40 plus 1:00 gives
// 13:30:00. A wake time of day is placed after the target, not after now: at 23:59:59.999 on 1 May
// a target of 0:00 falls on 2 May, and a wake time of 0:00 therefore on 3 May.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialTimes,
    ::testing::Values(
        // A time of day that is the current minute has passed: tomorrow.
        InitialRow{"JustSameMinuteGoesToTomorrow", At(2024, 5, 1, 12, 30, 40), "just",
                   EncodeTime(12, 30), "after", EncodeTime(1, 0), "2024-05-02 12:30:00.000",
                   "2024-05-01 13:30:00.000"},
        InitialRow{"JustStillAheadIsToday", At(2024, 5, 1, 12, 29, 59), "just", EncodeTime(12, 30),
                   "after", EncodeTime(1, 0), "2024-05-01 12:30:00.000", "2024-05-01 13:29:00.000"},
        InitialRow{"JustMidnightIsAlwaysTomorrow", At(2024, 5, 1, 0, 0, 0), "just",
                   EncodeTime(0, 0), "after", EncodeTime(1, 0), "2024-05-02 00:00:00.000",
                   "2024-05-01 01:00:00.000"},
        InitialRow{"JustMidnightLateInTheDay", At(2024, 5, 1, 23, 59, 59, 999), "just",
                   EncodeTime(0, 0), "just", EncodeTime(0, 0), "2024-05-02 00:00:00.000",
                   "2024-05-03 00:00:00.000"},
        // Seconds dropped, date rolled over.
        InitialRow{"AfterCrossesMidnight", At(2024, 5, 1, 23, 45, 10), "after", EncodeTime(0, 30),
                   "after", EncodeTime(1, 0), "2024-05-02 00:15:00.000", "2024-05-02 00:45:00.000"},
        InitialRow{"AfterCrossesTheYear", At(2024, 12, 31, 23, 50, 20, 500), "after",
                   EncodeTime(0, 30), "after", EncodeTime(1, 0), "2025-01-01 00:20:00.000",
                   "2025-01-01 00:50:00.000"},
        InitialRow{"JustCrossesTheYear", At(2024, 12, 31, 22, 0), "just", EncodeTime(8, 0), "just",
                   EncodeTime(6, 0), "2025-01-01 08:00:00.000", "2025-01-02 06:00:00.000"},
        InitialRow{"BuiltInDefaults", At(2024, 5, 1, 10, 7, 35), "after", EncodeTime(0, 30),
                   "after", EncodeTime(1, 0), "2024-05-01 10:37:00.000", "2024-05-01 11:07:00.000"},
        // A wake time of day equal to the target's is a whole day later.
        InitialRow{"WakeAtTargetTimeOfDayIsNextDay", At(2024, 5, 1, 10, 7, 35), "just",
                   EncodeTime(22, 0), "just", EncodeTime(22, 0), "2024-05-01 22:00:00.000",
                   "2024-05-02 22:00:00.000"},
        InitialRow{"WakeOnTheTargetsDay", At(2024, 5, 1, 10, 7, 35), "just", EncodeTime(1, 0),
                   "just", EncodeTime(6, 0), "2024-05-02 01:00:00.000", "2024-05-02 06:00:00.000"},
        InitialRow{"WakeEarlierInTheDayIsDayAfterTarget", At(2024, 5, 1, 10, 7, 35), "just",
                   EncodeTime(22, 0), "just", EncodeTime(6, 0), "2024-05-01 22:00:00.000",
                   "2024-05-02 06:00:00.000"},
        // A wake duration counts from now, not from the target; nothing corrects it.
        InitialRow{"WakeAfterCountsFromNow", At(2024, 5, 1, 10, 7, 35), "just", EncodeTime(22, 0),
                   "after", EncodeTime(1, 0), "2024-05-01 22:00:00.000", "2024-05-01 11:07:00.000"},
        // Only "after" exactly is a duration.
        InitialRow{"ModeOtherThanAfterIsTimeOfDay", At(2024, 5, 1, 10, 7, 35), "After",
                   EncodeTime(0, 30), "", EncodeTime(1, 0), "2024-05-02 00:30:00.000",
                   "2024-05-02 01:00:00.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ default action

struct DefaultRow {
  const char* defCommand;
  // The whole result of CheckedRadios, so a second radio button left checked would fail the
  // comparison too.
  const char* checked;
  const char* code;  // "" when no click handler ran
};
// The quotes make the empty code and the leading space of " logoff" visible in a failure message.
void PrintTo(const DefaultRow& r, std::ostream* os) { *os << '"' << r.defCommand << '"'; }

class DefaultAction : public WindowTest, public ::testing::WithParamInterface<DefaultRow> {};

TEST_P(DefaultAction, ChecksTheRadioOfAnExactCode) {
  const DefaultRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = "NT";
  w.DefCommand = row.defCommand;
  // The modes and times have no part in what is checked here, so the clock and the default times
  // are left as the fixture and the window set them.
  w.DefMode = w.DefWakeMode = "after";

  w.MInowClick();

  EXPECT_EQ(CheckedRadios(w), row.checked);
  // The code is written by the click handler of a radio button, not by MInowClick itself. "reboot"
  // moves the check to RB04 and so runs its handler. "shutdown" finds RB02 checked already, no
  // handler runs and the code stays empty.
  EXPECT_EQ(w.ActionCode, row.code);
}

// Codes are matched whole, with case and spaces counting: "Shutdown", "SUSPEND" and " logoff" are
// as unknown as "alarm", and an unknown code leaves RB02 checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultAction,
    ::testing::Values(DefaultRow{"logoff", "RB01", "logoff"},
                      // Checked already as the form comes up: no click.
                      DefaultRow{"shutdown", "RB02", ""}, DefaultRow{"reboot", "RB04", "reboot"},
                      DefaultRow{"suspend", "RB05", "suspend"},
                      DefaultRow{"hibernation", "RB06", "hibernation"},
                      DefaultRow{"poweroff", "RB02", ""}, DefaultRow{"alarm", "RB02", ""},
                      DefaultRow{"", "RB02", ""}, DefaultRow{"Shutdown", "RB02", ""},
                      DefaultRow{"SUSPEND", "RB02", ""}, DefaultRow{" logoff", "RB02", ""}),
    [](const auto& info) {
      // GoogleTest wants unique test names made of letters, digits and underscores. The prefix
      // keeps the empty code from giving an empty name, and the replaced space gives "Def__logoff"
      // beside "Def_logoff".
      std::string n;
      // The cast matters because isalnum is undefined for negative values other than EOF, which a
      // plain char can hold.
      for (char c : std::string(info.param.defCommand))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return "Def_" + n;
    });

using ScheduleTimes = WindowTest;

// A default that the system cannot offer is still taken over: the button is checked and its
// handler sets the code although the user could not click it. The ASSERT ends the test early if
// RB06 is enabled, since the rest would then show nothing about a disabled button.
TEST_F(ScheduleTimes, DisabledDefaultRadioIsCheckedAllTheSame) {
  On9x();
  Tfrmnocturo& w = Constructed();
  w.SystemCheck();
  ASSERT_FALSE(w.RB06.Enabled());
  w.DefCommand = "hibernation";
  w.MInowClick();
  EXPECT_EQ(CheckedRadios(w), "RB06");
  EXPECT_EQ(w.ActionCode, "hibernation");
}

// ------------------------------------------------------------ preset menus

struct PresetRow {
  const char* name;
  const char* menu;  // "PopupTime1" or "PopupTime2"
  const char* item;
  // Counts only for the items that start from the clock. The other rows set it well away from the
  // value they start from, so an item that read the clock by mistake would give another result.
  TDateTime now;
  TDateTime target;  // TargetTime and the target pickers before
  TDateTime wake;    // the wake pickers before
  // Stated even for the wake menu, where it repeats the starting target: that is how a row proves
  // that the other pair was left alone.
  const char* targetAfter;
  const char* wakeAfter;
};
void PrintTo(const PresetRow& r, std::ostream* os) { *os << r.name; }

class Presets : public WindowTest, public ::testing::WithParamInterface<PresetRow> {};

TEST_P(Presets, MoveOnlyTheirOwnPair) {
  const PresetRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  w.OSType = "NT";
  SetNow(row.now);
  w.TargetTime = row.target;
  w.DTPDate.SetValue(row.target);
  w.DTPTime.SetValue(row.target);
  w.DTPWakeDate.SetValue(row.wake);
  w.DTPWakeTime.SetValue(row.wake);

  // Any name other than "PopupTime1" selects PopupTime2. An item missing from the chosen menu ends
  // the test at the ASSERT, before the pointer is dereferenced.
  ui::PopupMenu& menu = std::string(row.menu) == "PopupTime1" ? w.PopupTime1 : w.PopupTime2;
  ui::MenuItem* item = menu.Find(row.item);
  ASSERT_NE(item, nullptr);
  menu.Click(*item);

  EXPECT_EQ(Text(w.TargetTime), row.targetAfter);
  EXPECT_EQ(Text(w.DTPDate.Value()), row.targetAfter);
  EXPECT_EQ(Text(w.DTPTime.Value()), row.targetAfter);
  EXPECT_EQ(Text(w.DTPWakeDate.Value()), row.wakeAfter);
  EXPECT_EQ(Text(w.DTPWakeTime.Value()), row.wakeAfter);
}

// NowPlus10 starts at 10:15:42.250 and gives 10:25:42.250, whatever the pickers showed (10:37).
// WakeShutdownPlus6h takes the target of 22:00 and gives 04:00 the next day, dropping the old wake
// value of 11:07. WakeShownPlus10 goes from 11:07:30 to 11:17:30 although the target is 10:37.
INSTANTIATE_TEST_SUITE_P(
    Cases, Presets,
    ::testing::Values(
        // "現在": from the clock, seconds and milliseconds kept.
        PresetRow{"NowPlus10", "PopupTime1", "N101", At(2024, 5, 1, 10, 15, 42, 250),
                  At(2024, 5, 1, 10, 37), At(2024, 5, 1, 11, 7), "2024-05-01 10:25:42.250",
                  "2024-05-01 11:07:00.000"},
        PresetRow{"SetToNow", "PopupTime1", "N1", At(2024, 5, 1, 10, 15, 42, 250),
                  At(2024, 5, 3, 8, 0), At(2024, 5, 1, 11, 7), "2024-05-01 10:15:42.250",
                  "2024-05-01 11:07:00.000"},
        PresetRow{"NowPlus6IntoLeapDay", "PopupTime1", "N61", At(2024, 2, 28, 22, 0, 1),
                  At(2024, 5, 1, 10, 37), At(2024, 5, 1, 11, 7), "2024-02-29 04:00:01.000",
                  "2024-05-01 11:07:00.000"},
        // "表示": from the shown value, whatever the clock says.
        PresetRow{"ShownPlus1hCrossesTheYear", "PopupTime1", "N12", At(2024, 5, 1, 10, 7),
                  At(2024, 12, 31, 23, 30), At(2024, 5, 1, 11, 7), "2025-01-01 00:30:00.000",
                  "2024-05-01 11:07:00.000"},
        PresetRow{"ShownPlus3hKeepsSeconds", "PopupTime1", "N31", At(2024, 5, 1, 10, 7),
                  At(2024, 5, 1, 22, 0, 15, 500), At(2024, 5, 1, 11, 7), "2024-05-02 01:00:15.500",
                  "2024-05-01 11:07:00.000"},
        // "シャットダウン": from the target, which does not move.
        PresetRow{"WakeSetToShutdownTime", "PopupTime2", "MenuItem1", At(2024, 5, 1, 9, 0),
                  At(2024, 5, 1, 10, 37, 12, 345), At(2024, 5, 1, 11, 7), "2024-05-01 10:37:12.345",
                  "2024-05-01 10:37:12.345"},
        PresetRow{"WakeShutdownPlus1hCrossesTheYear", "PopupTime2", "MenuItem4",
                  At(2024, 5, 1, 9, 0), At(2024, 12, 31, 23, 30), At(2024, 5, 1, 11, 7),
                  "2024-12-31 23:30:00.000", "2025-01-01 00:30:00.000"},
        PresetRow{"WakeShutdownPlus6h", "PopupTime2", "MenuItem6", At(2024, 5, 1, 9, 0),
                  At(2024, 5, 1, 22, 0), At(2024, 5, 1, 11, 7), "2024-05-01 22:00:00.000",
                  "2024-05-02 04:00:00.000"},
        // "表示" of the wake menu: from the wake value, never the target.
        PresetRow{"WakeShownPlus10", "PopupTime2", "MenuItem8", At(2024, 5, 1, 9, 0),
                  At(2024, 5, 1, 10, 37), At(2024, 5, 1, 11, 7, 30), "2024-05-01 10:37:00.000",
                  "2024-05-01 11:17:30.000"},
        PresetRow{"WakeShownPlus6h", "PopupTime2", "MenuItem12", At(2024, 5, 1, 9, 0),
                  At(2024, 5, 1, 10, 37), At(2024, 5, 1, 20, 0), "2024-05-01 10:37:00.000",
                  "2024-05-02 02:00:00.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the values themselves instead of their text, so a difference that the printed
// milliseconds would not show fails as well.
TEST_F(ScheduleTimes, SetToShutdownTimeCopiesTargetExactly) {
  Tfrmnocturo& w = Constructed();
  w.TargetTime = At(2024, 5, 1, 10, 37, 12, 345);
  w.PopupTime2.Click(*w.PopupTime2.Find("MenuItem1"));
  EXPECT_EQ(w.DTPWakeDate.Value(), w.TargetTime);
  EXPECT_EQ(w.DTPWakeTime.Value(), w.TargetTime);
}

// ------------------------------------------------------------ user edits

struct EditRow {
  const char* name;
  // Must name a DateTimePicker of the window, because the test dereferences and casts the control
  // it finds without checking.
  const char* picker;
  TDateTime shown;  // what the user set the control to
  const char* target;
  const char* wake;
};
void PrintTo(const EditRow& r, std::ostream* os) { *os << r.name; }

class PickerEdits : public WindowTest, public ::testing::WithParamInterface<EditRow> {};

TEST_P(PickerEdits, KeepEachPairInStep) {
  const EditRow& row = GetParam();
  Tfrmnocturo& w = Constructed();
  // The seconds and milliseconds are there to be lost: an edit that rebuilt the moment from the
  // visible hour and minute alone would show up in the expected text. The two pairs differ, so a
  // value copied into the wrong pair shows too.
  w.TargetTime = At(2024, 5, 1, 10, 30, 20, 125);
  w.DTPDate.SetValue(w.TargetTime);
  w.DTPTime.SetValue(w.TargetTime);
  w.DTPWakeDate.SetValue(At(2024, 5, 1, 11, 0, 40));
  w.DTPWakeTime.SetValue(At(2024, 5, 1, 11, 0, 40));

  // Goes in as an edit by the user, unlike the SetValue calls above, which only prepare the
  // starting state.
  static_cast<ui::DateTimePicker&>(*ui::FindControl(w, row.picker)).UserEdit(row.shown);

  EXPECT_EQ(Text(w.TargetTime), row.target);
  EXPECT_EQ(Text(w.DTPDate.Value()), row.target);
  EXPECT_EQ(Text(w.DTPTime.Value()), row.target);
  EXPECT_EQ(Text(w.DTPWakeDate.Value()), row.wake);
  EXPECT_EQ(Text(w.DTPWakeTime.Value()), row.wake);
}

// A date edit takes only the day: 3 May 07:45:10 over 1 May 10:30:20.125 gives 3 May 10:30:20.125.
// A time edit takes only hour and minute: 11:15:59 gives 11:15:20.125 on the old day. The wake
// time may end up before the target, as 06:45:40 does here. At the limits the whole moment is held
// in range: 1752-09-14 keeps its 10:30:20.125, but a date in 1601 becomes 1752-09-14 00:00:00,
// losing the 11:00:40.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickerEdits,
    ::testing::Values(EditRow{"TargetDate", "DTPDate", At(2024, 5, 3, 7, 45, 10),
                              "2024-05-03 10:30:20.125", "2024-05-01 11:00:40.000"},
                      EditRow{"TargetTime", "DTPTime", At(2024, 6, 9, 11, 15, 59),
                              "2024-05-01 11:15:20.125", "2024-05-01 11:00:40.000"},
                      EditRow{"WakeDate", "DTPWakeDate", At(2024, 5, 4, 23, 0),
                              "2024-05-01 10:30:20.125", "2024-05-04 11:00:40.000"},
                      EditRow{"WakeTime", "DTPWakeTime", At(2024, 5, 9, 6, 45),
                              "2024-05-01 10:30:20.125", "2024-05-01 06:45:40.000"},
                      // The last day a picker can show begins at its last
                      // moment: the pair meets there, not a day apart.
                      EditRow{"TargetDateToTheLastDay", "DTPDate", At(9999, 12, 31, 7, 45),
                              "9999-12-31 00:00:00.000", "2024-05-01 11:00:40.000"},
                      EditRow{"WakeDateToTheLastDay", "DTPWakeDate", At(9999, 12, 31),
                              "2024-05-01 10:30:20.125", "9999-12-31 00:00:00.000"},
                      EditRow{"TargetDateToTheFirstDay", "DTPDate", At(1752, 9, 14),
                              "1752-09-14 10:30:20.125", "2024-05-01 11:00:40.000"},
                      EditRow{"WakeDateBeforeTheFirstDay", "DTPWakeDate", At(1601, 1, 1, 12),
                              "2024-05-01 10:30:20.125", "1752-09-14 00:00:00.000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nocturo::testing
