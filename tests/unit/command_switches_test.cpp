// Reading the switches after the action: each with good and bad values, the
// old reading of lines that use none of them, and the time a switch names.
#include "core/command_switches.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/command_line.h"

namespace nocturo {
namespace {

// Feeds command lines to the parser and compares the result with a request built by hand, or with
// the error's argument and the start of its expected form. Parse splits and parses each line
// against this action table. The good tables check the fields of the request, and the bad ones
// check that a line stops with an error naming the right argument. The last test turns a parsed
// time into a point in time against a fixed "now". The rows accept a wake switch only after /sus
// and /h, the two actions marked true here.
constexpr ActionSwitchInfo kActions[] = {
    {"/l", false}, {"/sd", false}, {"/r", false}, {"/sus", true}, {"/h", true}};

// Puts a program name in front, because the split line starts with one; an empty line thus still
// gives one argument. Going through SplitCommandLine means that quotes in a row, as in "my
// tool.exe", are read as on a real command line.
ParsedCommandLine Parse(const std::string& line) {
  return ParseCommandLine(SplitCommandLine("nocturo.exe " + line), kActions);
}

// Leaves the date fields at their defaults, so an expected value built here also requires that the
// parser set no date.
SwitchMoment Time(int h, int m, int s = 0) {
  SwitchMoment t;
  t.hour = h;
  t.minute = m;
  t.second = s;
  return t;
}

// Builds on Time with no seconds given, so the expected second is 0.
SwitchMoment DateTime(int y, int mo, int d, int h, int m) {
  SwitchMoment t = Time(h, m);
  t.hasDate = true;
  t.year = y;
  t.month = mo;
  t.day = d;
  return t;
}

struct GoodCase {
  const char* line;
  CommandRequest want;
};

// strict is true by default, the reading that lines with a newer switch or /cancel get. Rows for
// the old, lenient reading pass false.
CommandRequest Req(const char* action, bool strict = true) {
  CommandRequest r;
  r.action = action;
  r.strict = strict;
  return r;
}

// Takes the request by value, so f edits a private copy and the edited copy is returned. This lets
// a table row say in one expression which fields differ from Req's.
template <class F>
CommandRequest With(CommandRequest r, F f) {
  f(r);
  return r;
}

// Compares the fields of the moment, wake, /unc and /cancel switches. It does not look at the
// condition fields (afterExit, idleMinutes and the like), which have a test of their own below. A
// new field in the request needs a line here before these rows can notice it.
void ExpectSame(const CommandRequest& got, const CommandRequest& want, const char* line) {
  EXPECT_EQ(got.strict, want.strict) << line;
  EXPECT_EQ(got.action, want.action) << line;
  EXPECT_EQ(got.unforced, want.unforced) << line;
  EXPECT_EQ(got.cancel, want.cancel) << line;
  EXPECT_EQ(got.at, want.at) << line;
  EXPECT_EQ(got.inMinutes, want.inMinutes) << line;
  EXPECT_EQ(got.wake, want.wake) << line;
  EXPECT_EQ(got.wakeInMinutes, want.wakeInMinutes) << line;
}

TEST(CommandSwitches, GoodLinesReadIntoTheRequest) {
  // In the old reading /unc counts only directly after the first argument: "x /unc" sets unforced,
  // "/r x /unc" does not. Names must match whole, so /sdx is no action and /unc2 is ignored. In
  // the new reading a leading zero is allowed: 052560000 is read as 52560000, the largest value
  // taken, which is 36500 days of 1440 minutes.
  const GoodCase cases[] = {
      // Lines without a newer switch keep the old reading, leniency included.
      {"", Req("", false)},
      {"/sd", Req("/sd", false)},
      {"/SD /UNC", With(Req("/sd", false), [](auto& r) { r.unforced = true; })},
      {"/r x /unc", Req("/r", false)},
      {"/r /unc2", Req("/r", false)},
      {"/sdx", Req("", false)},
      {"x /unc", With(Req("", false), [](auto& r) { r.unforced = true; })},
      // The newer switches, after an action.
      {"/sd /at 23:30", With(Req("/sd"), [](auto& r) { r.at = Time(23, 30); })},
      {"/SD /AT 0:05", With(Req("/sd"), [](auto& r) { r.at = Time(0, 5); })},
      {"/sd /at 7:05:09", With(Req("/sd"), [](auto& r) { r.at = Time(7, 5, 9); })},
      {"/sd /at 23:59:59", With(Req("/sd"), [](auto& r) { r.at = Time(23, 59, 59); })},
      {"/sd /at 2027/01/05 23:30",
       With(Req("/sd"), [](auto& r) { r.at = DateTime(2027, 1, 5, 23, 30); })},
      {"/sd /at 2028/2/29 1:00",
       With(Req("/sd"), [](auto& r) { r.at = DateTime(2028, 2, 29, 1, 0); })},
      {"/r /in 90", With(Req("/r"), [](auto& r) { r.inMinutes = 90; })},
      {"/r /in 1", With(Req("/r"), [](auto& r) { r.inMinutes = 1; })},
      {"/r /in 052560000", With(Req("/r"), [](auto& r) { r.inMinutes = 52560000; })},
      {"/r /in 5 /unc", With(Req("/r"),
                             [](auto& r) {
                               // In the strict reading /unc may stand after another switch and its
                               // value; the next row has it before /at. Both must set the same
                               // flag.
                               r.inMinutes = 5;
                               r.unforced = true;
                             })},
      {"/l /unc /at 1:00", With(Req("/l"),
                                [](auto& r) {
                                  r.unforced = true;
                                  r.at = Time(1, 0);
                                })},
      {"/sus /at 23:00 /wake 6:30", With(Req("/sus"),
                                         [](auto& r) {
                                           r.at = Time(23, 0);
                                           r.wake = Time(6, 30);
                                         })},
      {"/h /in 10 /wakein 480", With(Req("/h"),
                                     [](auto& r) {
                                       r.inMinutes = 10;
                                       r.wakeInMinutes = 480;
                                     })},
      {"/h /wake 2027/01/06 6:00 /at 23:00", With(Req("/h"),
                                                  [](auto& r) {
                                                    // The switches come in the other order here, and the
                                                    // date makes /wake take two arguments, "2027/01/06"
                                                    // and "6:00". If only one were taken, "6:00" would
                                                    // be left over as an unknown argument.
                                                    r.at = Time(23, 0);
                                                    r.wake = DateTime(2027, 1, 6, 6, 0);
                                                  })},
      {"/cancel", With(Req(""), [](auto& r) { r.cancel = true; })},
      {"/CANCEL", With(Req(""), [](auto& r) { r.cancel = true; })},
  };
  for (const GoodCase& c : cases) {
    const ParsedCommandLine parsed = Parse(c.line);
    // The text after << is built only when the expectation fails, that is, when error holds a
    // value, so the dereference does not touch an empty optional.
    EXPECT_FALSE(parsed.error) << c.line << ": " << parsed.error->argument;
    ExpectSame(parsed.request, c.want, c.line);
  }
}

struct BadCase {
  const char* line;
  const char* argument;  // what the message names
  // Only the beginning of the expected form, enough to tell which rule refused the line.
  const char* expectedStart;
};

TEST(CommandSwitches, BadLinesNameTheArgumentAndTheForm) {
  // A value is quoted with its switch as far as it was read: a bad date gives "/at 2027/02/29"
  // without the time, while a good date with 24:00 gives both. A switch that needs a value takes
  // the next argument even if it looks like a switch, hence "/in /unc". When two switches clash,
  // the name stands alone without its value.
  const BadCase cases[] = {
      {"/sd /at 25:00", "/at 25:00", "/at H:MM"},
      {"/sd /at 23:60", "/at 23:60", "/at H:MM"},
      {"/sd /at 23:5", "/at 23:5", "/at H:MM"},
      {"/sd /at 123:00", "/at 123:00", "/at H:MM"},
      {"/sd /at 23:00:60", "/at 23:00:60", "/at H:MM"},
      {"/sd /at 23", "/at 23", "/at H:MM"},
      {"/sd /at -1:00", "/at -1:00", "/at H:MM"},
      {"/sd /at 23:00:00:00", "/at 23:00:00:00", "/at H:MM"},
      {"/sd /at", "/at", "/at H:MM"},
      {"/sd /at 2027/02/29 1:00", "/at 2027/02/29", "/at H:MM"},
      {"/sd /at 2027/13/01 1:00", "/at 2027/13/01", "/at H:MM"},
      {"/sd /at 27/01/05 1:00", "/at 27/01/05", "/at H:MM"},
      {"/sd /at 2027/01/05", "/at 2027/01/05", "/at H:MM"},
      {"/sd /at 2027/01/05 24:00", "/at 2027/01/05 24:00", "/at H:MM"},
      {"/sd /in 0", "/in 0", "/in 分"},
      {"/sd /in 52560001", "/in 52560001", "/in 分"},
      {"/sd /in 99999999999999999999", "/in 99999999999999999999", "/in 分"},
      {"/sd /in -5", "/in -5", "/in 分"},
      {"/sd /in 1.5", "/in 1.5", "/in 分"},
      {"/sd /in 90m", "/in 90m", "/in 分"},
      {"/sd /in", "/in", "/in 分"},
      {"/sd /in /unc", "/in /unc", "/in 分"},
      {"/sus /at 23:00 /wake 6:61", "/wake 6:61", "/wake H:MM"},
      {"/sus /at 23:00 /wakein 0", "/wakein 0", "/wakein 分"},
      // Rules between switches.
      {"/sd /at 1:00 /in 5", "/in", "/at か /in"},
      {"/sd /at 1:00 /at 2:00", "/at", "/at は一度だけ"},
      {"/sd /in 5 /unc /unc", "/unc", "/unc は一度だけ"},
      {"/sus /at 1:00 /wake 6:00 /wakein 5", "/wakein", "/wake か /wakein"},
      {"/sd /at 23:00 /wake 6:30", "/wake", "/wake と /wakein は /sus か /h"},
      {"/r /in 5 /wakein 5", "/wakein", "/wake と /wakein は /sus か /h"},
      {"/sus /wake 6:30", "/wake", "/wake と /wakein は /at か /in"},
      {"/sus /in 5 /wake", "/wake", "/wake H:MM"},
      // An unknown switch or no action first, once a newer switch is there.
      {"/sd /in 5 /unknown", "/unknown", "はじめに"},
      {"/sd /in 5 extra", "extra", "はじめに"},
      {"/in 90", "/in", "はじめに"},
      {"/x /at 1:00", "/x", "はじめに"},
      {"/sdx /in 5", "/sdx", "はじめに"},
      {"/unc /in 5", "/unc", "はじめに"},
      {"/cancel /sd", "/sd", "/cancel"},
      {"/sd /cancel", "/cancel", "/cancel"},
      {"/sd /in 5 /cancel", "/cancel", "/cancel"},
  };
  for (const BadCase& c : cases) {
    const ParsedCommandLine parsed = Parse(c.line);
    // Must be ASSERT: the lines below dereference error, which is empty if the line was wrongly
    // accepted.
    ASSERT_TRUE(parsed.error) << c.line;
    EXPECT_EQ(parsed.error->argument, c.argument) << c.line;
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(parsed.error->expected.rfind(c.expectedStart, 0), 0u)
        << c.line << ": " << parsed.error->expected;
  }
}

TEST(CommandSwitches, TheMessageNamesTheArgumentAndTheForm) {
  const ParsedCommandLine parsed = Parse("/sd /at 25:00");
  ASSERT_TRUE(parsed.error);
  const std::string message = CommandLineErrorMessage(*parsed.error);
  EXPECT_NE(message.find("「/at 25:00」"), std::string::npos) << message;
  EXPECT_NE(message.find("/at H:MM"), std::string::npos) << message;
  // An unknown switch's form lists every switch the table has.
  const ParsedCommandLine unknown = Parse("/sd /in 5 /x");
  ASSERT_TRUE(unknown.error);
  for (const char* name : {"/unc", "/at", "/in", "/wake", "/wakein", "/cancel"})
    EXPECT_NE(unknown.error->expected.find(name), std::string::npos) << name;
}

// The conditions' switches: one of them in place of /at or /in.
TEST(CommandSwitches, TheConditionsSwitchesReadTheirValues) {
  // An empty {} means the field must be absent, so each row also proves that its switch set none
  // of the other conditions. A process id stays text in afterExit, and a name keeps the case it
  // was typed in.
  const struct {
    const char* line;
    std::optional<std::string> afterExit;
    std::optional<std::int32_t> idle, quiet, battery;
  } good[] = {
      {"/sd /afterexit notepad.exe", "notepad.exe", {}, {}, {}},
      {"/SD /AFTEREXIT Setup.EXE", "Setup.EXE", {}, {}, {}},
      {"/sd /afterexit 1234", "1234", {}, {}, {}},
      {"/sd /afterexit 4294967295", "4294967295", {}, {}, {}},
      {"/sd /afterexit \"my tool.exe\"", "my tool.exe", {}, {}, {}},
      {"/l /idle 1", {}, 1, {}, {}},
      {"/l /idle 1440 /unc", {}, 1440, {}, {}},
      {"/sus /netquiet 5", {}, {}, 5, {}},
      {"/h /battery 10", {}, {}, {}, 10},
      {"/h /battery 99", {}, {}, {}, 99},
  };
  for (const auto& c : good) {
    const ParsedCommandLine parsed = Parse(c.line);
    // Leaves the test at the first bad row, before the fields of a request that was not read are
    // compared.
    ASSERT_FALSE(parsed.error) << c.line << ": " << parsed.error->argument;
    EXPECT_TRUE(parsed.request.strict) << c.line;
    // A condition arms the program just as a moment does, but it has no time to count towards;
    // both answers are needed to tell the two apart.
    EXPECT_TRUE(parsed.request.Arms()) << c.line;
    EXPECT_FALSE(parsed.request.HasMoment()) << c.line;
    EXPECT_EQ(parsed.request.afterExit, c.afterExit) << c.line;
    EXPECT_EQ(parsed.request.idleMinutes, c.idle) << c.line;
    EXPECT_EQ(parsed.request.quietMinutes, c.quiet) << c.line;
    EXPECT_EQ(parsed.request.batteryPercent, c.battery) << c.line;
  }

  // The limits are tried one step outside: 1441 minutes is a day and one minute, and 4294967296 is
  // one more than a 32-bit process id can hold. An empty quoted name is still an argument, so the
  // message holds "/afterexit " with its trailing space. When a moment and a condition clash, the
  // condition is named whatever the order; of two conditions, the later one is.
  const BadCase bad[] = {
      {"/sd /afterexit", "/afterexit", "/afterexit イメージ名"},
      {"/sd /afterexit /unc", "/afterexit /unc", "/afterexit イメージ名"},
      {"/sd /afterexit 0", "/afterexit 0", "/afterexit イメージ名"},
      {"/sd /afterexit 4294967296", "/afterexit 4294967296", "/afterexit イメージ名"},
      {"/sd /afterexit \"\"", "/afterexit ", "/afterexit イメージ名"},
      {"/sd /idle", "/idle", "/idle 分"},
      {"/sd /idle 0", "/idle 0", "/idle 分"},
      {"/sd /idle 1441", "/idle 1441", "/idle 分"},
      {"/sd /idle -1", "/idle -1", "/idle 分"},
      {"/sd /idle 5m", "/idle 5m", "/idle 分"},
      {"/sd /idle $A", "/idle $A", "/idle 分"},
      {"/sd /idle 99999999999999999999", "/idle 99999999999999999999", "/idle 分"},
      {"/sd /netquiet 0", "/netquiet 0", "/netquiet 分"},
      {"/sd /netquiet 1.5", "/netquiet 1.5", "/netquiet 分"},
      {"/sd /battery 0", "/battery 0", "/battery パーセント"},
      {"/sd /battery 100", "/battery 100", "/battery パーセント"},
      {"/sd /battery 10%", "/battery 10%", "/battery パーセント"},
      // One target: a moment or one condition.
      {"/sd /at 1:00 /idle 5", "/idle", "/at、/in、/afterexit"},
      {"/sd /idle 5 /in 5", "/idle", "/at、/in、/afterexit"},
      {"/sd /idle 5 /battery 10", "/battery", "/at、/in、/afterexit"},
      {"/sd /afterexit a.exe /netquiet 5", "/netquiet", "/at、/in、/afterexit"},
      {"/sd /idle 5 /idle 6", "/idle", "/idle は一度だけ"},
      // A wake needs a moment.
      {"/sus /idle 5 /wakein 30", "/wakein", "/wake と /wakein は /at か /in"},
      {"/idle 5", "/idle", "はじめに"},
  };
  for (const BadCase& c : bad) {
    const ParsedCommandLine parsed = Parse(c.line);
    ASSERT_TRUE(parsed.error) << c.line;
    EXPECT_EQ(parsed.error->argument, c.argument) << c.line;
    EXPECT_EQ(parsed.error->expected.rfind(c.expectedStart, 0), 0u)
        << c.line << ": " << parsed.error->expected;
  }
}

// Times are compared as text to the second, so tiny rounding differences in the day fraction do
// not matter and a failure shows a readable date.
std::string Text(TDateTime t) {
  const SystemTime st = DecodeDateTime(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", st.wYear, st.wMonth, st.wDay,
                st.wHour, st.wMinute, st.wSecond);
  return buf;
}

TEST(CommandSwitches, ATimeOfDayIsItsNextShowingADateIsThatMoment) {
  // The 30 seconds matter: they put now between 22:00:00 and 22:00:31, so the cases below can fall
  // just before, exactly on and just after it.
  const TDateTime now = EncodeDateTime(2027, 1, 2, 22, 0, 30);
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(23, 0), now)), "2027-01-02 23:00:00");
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(22, 0, 31), now)), "2027-01-02 22:00:31");
  // The clock shows it now, or showed it already today: tomorrow.
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(22, 0, 30), now)), "2027-01-03 22:00:30");
  // No seconds given means 22:00:00, which passed 30 seconds ago, so the result is the next day
  // although hour and minute are the same as now's.
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(22, 0), now)), "2027-01-03 22:00:00");
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(0, 0), now)), "2027-01-03 00:00:00");
  // Over the year's end.
  EXPECT_EQ(Text(ResolveSwitchMoment(Time(1, 0), EncodeDateTime(2027, 12, 31, 23, 0))),
            "2028-01-01 01:00:00");
  // A date is taken as it is, even when it has passed.
  EXPECT_EQ(Text(ResolveSwitchMoment(DateTime(2026, 12, 31, 23, 30), now)), "2026-12-31 23:30:00");
}

}  // namespace
}  // namespace nocturo
