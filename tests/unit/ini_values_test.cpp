// The text forms of the settings file's integers and times.
#include "settings/ini_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "locale_forms.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

TEST(IniMinuteList, WholeMinutesLongestFirstOrNothing) {
  const struct {
    const char* text;
    std::optional<std::vector<std::int32_t>> minutes;  // nullopt: not such a list
  } cases[] = {
      {"5,1", std::vector<std::int32_t>{5, 1}},
      {"10", std::vector<std::int32_t>{10}},
      {"", std::vector<std::int32_t>{}},
      {"  ", std::vector<std::int32_t>{}},
      {"0", std::vector<std::int32_t>{}},
      {" 1 , 5 ,\t15", std::vector<std::int32_t>{15, 5, 1}},  // blanks, any order
      {"1,5,1", std::vector<std::int32_t>{5, 1}},              // each once
      {"1440", std::vector<std::int32_t>{1440}},               // a day
      {"1441", std::nullopt},
      {"5,0", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"5,,1", std::nullopt},
      {"5,", std::nullopt},
      {"5;1", std::nullopt},
      {"0x5", std::nullopt},
      {"5 1", std::nullopt},
      {"99999999999", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMinuteList(c.text), c.minutes) << c.text;
}

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value;  // nullopt: not an integer
};

TEST(IniInteger, DecimalSignedIn32BitsOrAHexPatternOfAtMostEightDigits) {
  const IntegerCase cases[] = {
      {"20", 20},
      {"+20", 20},
      {"-5", -5},
      {"007", 7},
      {"   42", 42},  // blanks before the number
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0x1E", 30},
      {"0X1e", 30},  // the file's "0X" counts as "$" too
      {"$1E", 30},
      {"x1E", 30},
      {"X1E", 30},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},  // eight digits: a 32-bit pattern
      {"$80000000", -2147483647 - 1},
      {"0xffffffff", -1},
      {"$00000001", 1},
      {"$123456789", std::nullopt},  // nine digits
      {"$000000001", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"-$10", std::nullopt},  // no sign before a hex number
      {"+x10", std::nullopt},
      {"$1G", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"12 ", std::nullopt},  // the whole text must be used
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"0 x1E", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseIniInteger(c.text), c.value);
  }
}

TEST(IniInteger, TypedCountKnowsLowerCase0xButNotTheFilesCapital0X) {
  // The count the user types is read without the file's "0X" step.
  EXPECT_EQ(ParseInteger("0x1E"), 30);
  EXPECT_EQ(ParseInteger("0X1E"), std::nullopt);
  EXPECT_EQ(ParseInteger("$1E"), 30);
  EXPECT_EQ(ParseInteger("-5"), -5);
}

struct TimeCase {
  const char* text;
  const char* value;  // "hh:mm:ss.mmm" of the day, or nullptr: not a time
};

std::string Shown(std::optional<TDateTime> t) {
  if (!t) return "(none)";
  return Text(*t).substr(11);
}

void ExpectTimes(const LocaleFormat& locale, const std::vector<TimeCase>& cases) {
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(Shown(ParseTime(c.text, locale)), c.value ? c.value : "(none)");
  }
}

TEST(IniTime, ReferenceForm) {
  ExpectTimes(ReferenceForm(),
              {
                  {"0:30:00", "00:30:00.000"},
                  {"0:45", "00:45:00.000"},
                  {"1:30:15.250", "01:30:15.250"},
                  {"1:30:15.25", "01:30:15.025"},  // milliseconds are a number
                  {"23:59:59.999", "23:59:59.999"},
                  {"07:05", "07:05:00.000"},
                  {" 1 : 2 : 3 . 4", "01:02:03.004"},  // blanks before each part
                  {"7", nullptr},                      // no separator after the hour
                  {"7:", nullptr},
                  {":30", nullptr},
                  {"24:00", nullptr},
                  {"0:60", nullptr},
                  {"0:00:60", nullptr},
                  {"0:00:00.1000", nullptr},
                  {"1:30.5", nullptr},  // milliseconds only after seconds
                  {"1:30:", nullptr},
                  {"1:30:15.", nullptr},
                  {"1:30x", nullptr},
                  {"1:30:15:10", nullptr},
                  {"-1:30", nullptr},
                  {"", nullptr},
                  {"1\t:30", nullptr},  // only spaces are blanks
              });
}

TEST(IniTime, DesignatorsBeforeOrAfterInAnyCase) {
  // "AM" and "PM" are known in every locale, besides the locale's own.
  const std::vector<TimeCase> common = {
      {"1:30 PM", "13:30:00.000"},
      {"1:30pm", "13:30:00.000"},
      {"PM 1:30", "13:30:00.000"},
      {"pM1:30:15", "13:30:15.000"},
      {"12:00 AM", "00:00:00.000"},
      {"12:00 PM", "12:00:00.000"},
      {"12:59:59.999 am", "00:59:59.999"},
      {"11:59 PM", "23:59:00.000"},
      {"0:30 AM", nullptr},  // with a designator the hour is 1 to 12
      {"13:00 PM", nullptr},
      {"AM 1:30 PM", nullptr},  // one designator only
      {"1:30 PM AM", nullptr},
      {"1 PM", nullptr},
      {"1:30 P", nullptr},
      {"1:30 PMX", nullptr},
  };
  ExpectTimes(ReferenceForm(), common);
  ExpectTimes(TwelveHourAfter(), common);
  ExpectTimes(Japanese(true), common);
  ExpectTimes(Japanese(false), common);
}

TEST(IniTime, TheLocalesOwnDesignatorsInItsCodePage) {
  const std::string gogo130 = kGogo + " 1:30";
  const std::string gozen1230 = "12:30" + kGozen;
  const std::vector<TimeCase> japanese = {
      {gogo130.c_str(), "13:30:00.000"},
      {gozen1230.c_str(), "00:30:00.000"},
  };
  ExpectTimes(Japanese(false), japanese);
  ExpectTimes(Japanese(true), japanese);
  // Under another locale those bytes are no designator.
  ExpectTimes(TwelveHourAfter(), {{gogo130.c_str(), nullptr}, {gozen1230.c_str(), nullptr}});
}

TEST(IniTime, TheLocalesSeparators) {
  LocaleFormat dotted;
  dotted.timeSeparator = ".";
  dotted.decimalSeparator = ",";
  ExpectTimes(dotted, {
                          {"1.30.15,250", "01:30:15.250"},
                          {"1.30", "01:30:00.000"},
                          {"1:30", nullptr},
                          {"1.30.15.250", nullptr},
                      });
}

struct FormatCase {
  TDateTime value;
  const char* reference;    // H:mm:ss
  const char* twelveAfter;  // h:mm:ss tt
  std::string japanese12;   // tt hh:mm:ss
};

TEST(IniTime, WrittenInTheLocalesLongTimeFormat) {
  const FormatCase cases[] = {
      {EncodeTime(0, 30, 0), "0:30:00", "12:30:00 AM", kGozen + " 12:30:00"},
      {EncodeTime(1, 0, 0), "1:00:00", "1:00:00 AM", kGozen + " 01:00:00"},
      {EncodeTime(12, 5, 9), "12:05:09", "12:05:09 PM", kGogo + " 12:05:09"},
      {EncodeTime(23, 59, 59, 999), "23:59:59", "11:59:59 PM", kGogo + " 11:59:59"},
      // Only the time of day counts; milliseconds are dropped.
      {At(2024, 5, 1, 6, 45, 30, 500), "6:45:30", "6:45:30 AM", kGozen + " 06:45:30"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(FormatTime(c.value, ReferenceForm()), c.reference);
    EXPECT_EQ(FormatTime(c.value, Japanese(false)), c.reference);
    EXPECT_EQ(FormatTime(c.value, TwelveHourAfter()), c.twelveAfter);
    EXPECT_EQ(FormatTime(c.value, Japanese(true)), c.japanese12);
  }
  LocaleFormat zero;
  zero.hourLeadingZero = true;
  EXPECT_EQ(FormatTime(EncodeTime(7, 5, 0), zero), "07:05:00");
}

// Where a half of the day has no designator, its times are written as on a
// 24-hour clock in the same picture; "12:30:00" alone would read as past
// noon.
TEST(IniTime, ATwelveHourClockWithoutADesignatorWritesThatHalfInTwentyFourHours) {
  LocaleFormat none = TwelveHourWithoutDesignators();
  LocaleFormat noneTwoDigits = none;
  noneTwoDigits.hourLeadingZero = true;
  LocaleFormat noMorning = TwelveHourAfter();
  noMorning.timeAMString = "";
  const struct {
    TDateTime value;
    const char* none;
    const char* noneTwoDigits;
    const char* noMorning;
  } cases[] = {
      {EncodeTime(0, 30, 0), "0:30:00", "00:30:00", "0:30:00"},
      {EncodeTime(11, 59, 59), "11:59:59", "11:59:59", "11:59:59"},
      {EncodeTime(12, 5, 9), "12:05:09", "12:05:09", "12:05:09 PM"},
      {EncodeTime(13, 30, 0), "13:30:00", "13:30:00", "1:30:00 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.none);
    EXPECT_EQ(FormatTime(c.value, none), c.none);
    EXPECT_EQ(FormatTime(c.value, noneTwoDigits), c.noneTwoDigits);
    EXPECT_EQ(FormatTime(c.value, noMorning), c.noMorning);
  }
  // Both forms read: the 24-hour one, and a 12-hour one with "AM" or "PM".
  ExpectTimes(none, {{"0:30:00", "00:30:00.000"},
                     {"12:30:00 AM", "00:30:00.000"},
                     {"13:30:00", "13:30:00.000"},
                     {"1:30:00 PM", "13:30:00.000"}});
}

TEST(IniTime, WhatIsWrittenReadsBackAsTheSameSecond) {
  LocaleFormat noMorning = Japanese(true);
  noMorning.timeAMString = "";
  for (const LocaleFormat& locale : {ReferenceForm(), TwelveHourAfter(), Japanese(false),
                                     Japanese(true), TwelveHourWithoutDesignators(), noMorning}) {
    for (int minute = 0; minute < 24 * 60; minute += 7) {
      const TDateTime t = EncodeTime(minute / 60, minute % 60, minute % 60);
      const std::string text = FormatTime(t, locale);
      SCOPED_TRACE(text);
      ASSERT_EQ(Shown(ParseTime(text, locale)), Shown(t));
    }
  }
}

}  // namespace
}  // namespace nocturo::testing
