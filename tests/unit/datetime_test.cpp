#include "core/datetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace nocturo {
namespace {

std::string Show(const SystemTime& st) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", st.wYear, st.wMonth,
                st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek);
  return buf;
}

// A calendar moment and the weekday it falls on (Sunday 0).
struct Moment {
  int y, mo, d, h, mi, s, ms;
  int dow;
};

SystemTime Fields(const Moment& m) {
  SystemTime st;
  st.wYear = static_cast<std::uint16_t>(m.y);
  st.wMonth = static_cast<std::uint16_t>(m.mo);
  st.wDayOfWeek = static_cast<std::uint16_t>(m.dow);
  st.wDay = static_cast<std::uint16_t>(m.d);
  st.wHour = static_cast<std::uint16_t>(m.h);
  st.wMinute = static_cast<std::uint16_t>(m.mi);
  st.wSecond = static_cast<std::uint16_t>(m.s);
  st.wMilliseconds = static_cast<std::uint16_t>(m.ms);
  return st;
}

TDateTime Encode(const Moment& m) { return EncodeDateTime(m.y, m.mo, m.d, m.h, m.mi, m.s, m.ms); }

void PrintTo(const Moment& m, std::ostream* out) { *out << Show(Fields(m)); }

class RoundTrip : public ::testing::TestWithParam<Moment> {};

TEST_P(RoundTrip, EncodeDecodeKeepsEveryFieldToTheMillisecond) {
  const Moment& m = GetParam();
  const TDateTime v = Encode(m);
  const SystemTime st = DecodeDateTime(v);
  EXPECT_EQ(Show(st), Show(Fields(m)));
  // Back again gives the very same double, so moments compare as numbers.
  EXPECT_EQ(SystemTimeToDateTime(st), v);
  EXPECT_EQ(FromMilliseconds(ToMilliseconds(v)), v);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RoundTrip,
    ::testing::Values(Moment{1899, 12, 30, 0, 0, 0, 0, 6},       // the epoch, a Saturday
                      Moment{1900, 3, 1, 0, 0, 0, 0, 4},         // 1900 had no 29 February
                      Moment{2000, 2, 29, 6, 0, 0, 1, 2},        // century leap day
                      Moment{2024, 2, 29, 12, 34, 56, 789, 4},   // leap day
                      Moment{2024, 5, 1, 0, 0, 0, 0, 3},         // midnight
                      Moment{2024, 5, 1, 10, 30, 45, 678, 3},    // milliseconds kept
                      Moment{2024, 5, 1, 23, 59, 59, 999, 3},    // last millisecond of a day
                      Moment{2023, 12, 31, 23, 59, 59, 999, 0},  // last millisecond of a year
                      Moment{2025, 1, 1, 0, 0, 0, 0, 3},         // first of the next
                      Moment{2100, 3, 1, 0, 0, 0, 1, 1}));       // 2100 is no leap year

TEST(DateTime, KnownSerialNumbers) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDateTime(1900, 1, 1), 2.0);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
  EXPECT_EQ(EncodeDateTime(2024, 5, 1), 45413.0);
  EXPECT_EQ(EncodeDateTime(2024, 5, 1, 12), 45413.5);
  EXPECT_EQ(EncodeTime(12, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0), 0.25);
  EXPECT_EQ(EncodeTime(0, 0, 0, 1), 1.0 / 86400000.0);
  EXPECT_EQ(ToMilliseconds(EncodeTime(23, 59, 59, 999)), kMsPerDay - 1);
}

// Adding a duration is plain addition; the calendar must roll over with it.
TEST(DateTime, AddingCrossesDayMonthAndYearBoundaries) {
  struct Case {
    Moment from;
    TDateTime add;
    Moment to;
  };
  const Case cases[] = {
      {{2024, 12, 31, 23, 59, 59, 999, 2}, FromMilliseconds(1), {2025, 1, 1, 0, 0, 0, 0, 3}},
      {{2024, 2, 28, 23, 59, 59, 999, 3}, FromMilliseconds(1), {2024, 2, 29, 0, 0, 0, 0, 4}},
      {{2024, 2, 29, 10, 0, 0, 0, 4}, 1.0, {2024, 3, 1, 10, 0, 0, 0, 5}},
      {{2023, 2, 28, 10, 0, 0, 0, 2}, 1.0, {2023, 3, 1, 10, 0, 0, 0, 3}},
      {{2024, 12, 31, 23, 45, 0, 0, 2}, EncodeTime(0, 30), {2025, 1, 1, 0, 15, 0, 0, 3}},
      {{2024, 5, 1, 22, 0, 0, 0, 3}, EncodeTime(6, 0), {2024, 5, 2, 4, 0, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(Fields(c.from)));
    EXPECT_EQ(Show(DecodeDateTime(Encode(c.from) + c.add)), Show(Fields(c.to)));
  }
}

// A value off the millisecond grid decodes as the nearest whole millisecond,
// never as a 1000th millisecond or a 24th hour.
TEST(DateTime, DecodeRoundsToTheNearestMillisecond) {
  const TDateTime ms = 1.0 / static_cast<double>(kMsPerDay);
  const TDateTime ten = EncodeDateTime(2024, 5, 1, 10);
  EXPECT_EQ(Show(DecodeDateTime(ten + 0.4 * ms)), Show(Fields({2024, 5, 1, 10, 0, 0, 0, 3})));
  EXPECT_EQ(Show(DecodeDateTime(ten + 0.6 * ms)), Show(Fields({2024, 5, 1, 10, 0, 0, 1, 3})));
  EXPECT_EQ(Show(DecodeDateTime(ten - 0.6 * ms)),
            Show(Fields({2024, 5, 1, 9, 59, 59, 999, 3})));
  const TDateTime almostNewYear = EncodeDateTime(2025, 1, 1) - 0.4 * ms;
  EXPECT_EQ(Show(DecodeDateTime(almostNewYear)), Show(Fields({2025, 1, 1, 0, 0, 0, 0, 3})));
}

TEST(DateTime, DateOfAndTimeOfSplitAMoment) {
  const Moment moments[] = {
      {2024, 5, 1, 10, 30, 45, 678, 3},
      {2024, 5, 1, 0, 0, 0, 0, 3},
      {2024, 2, 29, 23, 59, 59, 999, 4},
      {2023, 12, 31, 12, 0, 0, 0, 0},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(Show(Fields(m)));
    const TDateTime v = Encode(m);
    EXPECT_EQ(DateOf(v), EncodeDateTime(m.y, m.mo, m.d));
    EXPECT_EQ(TimeOf(v), EncodeTime(m.h, m.mi, m.s, m.ms));
    EXPECT_EQ(DateOf(v) + TimeOf(v), v);
    EXPECT_LT(TimeOf(v), 1.0);
    EXPECT_GE(TimeOf(v), 0.0);
  }
  // A time of day or a duration has no date.
  EXPECT_EQ(DateOf(EncodeTime(10, 30)), 0.0);
  EXPECT_EQ(TimeOf(EncodeTime(10, 30)), EncodeTime(10, 30));
}

TEST(DateTime, DayOfWeek) {
  const struct {
    int y, m, d, dow;
  } days[] = {
      {1899, 12, 30, 6}, {1899, 12, 31, 0}, {1970, 1, 1, 4}, {2000, 1, 1, 6},
      {2024, 2, 29, 4},  {2024, 5, 1, 3},   {2024, 5, 5, 0}, {2024, 5, 11, 6},
  };
  for (const auto& d : days) {
    SCOPED_TRACE(::testing::Message() << d.y << "-" << d.m << "-" << d.d);
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(d.y, d.m, d.d, 23, 59, 59, 999)).wDayOfWeek, d.dow);
  }
}

}  // namespace
}  // namespace nocturo
