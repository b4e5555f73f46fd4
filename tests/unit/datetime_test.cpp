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

// The hand-written civil-calendar arithmetic the conversions were first
// built on, kept as the reference that the library's calendar is checked
// against, field by field.
namespace reference {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr std::int64_t kEpochOffsetDays = 25569;  // 1899-12-30 .. 1970-01-01

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0) {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kEpochOffsetDays;
  return FromMilliseconds(days * kMsPerDay + ((hour * 60LL + minute) * 60 + second) * 1000 +
                          millisecond);
}

SystemTime DecodeDateTime(TDateTime value) {
  const std::int64_t ms = ToMilliseconds(value);
  const std::int64_t days = FloorDiv(ms, kMsPerDay);
  std::int64_t rest = ms - days * kMsPerDay;
  int y;
  unsigned m, d;
  CivilFromDays(days - kEpochOffsetDays, y, m, d);
  SystemTime st;
  st.wYear = static_cast<std::uint16_t>(y);
  st.wMonth = static_cast<std::uint16_t>(m);
  st.wDay = static_cast<std::uint16_t>(d);
  st.wDayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 6) % 7);
  st.wMilliseconds = static_cast<std::uint16_t>(rest % 1000);
  rest /= 1000;
  st.wSecond = static_cast<std::uint16_t>(rest % 60);
  rest /= 60;
  st.wMinute = static_cast<std::uint16_t>(rest % 60);
  st.wHour = static_cast<std::uint16_t>(rest / 60);
  return st;
}

TDateTime DateOf(TDateTime value) {
  return FromMilliseconds(FloorDiv(ToMilliseconds(value), kMsPerDay) * kMsPerDay);
}

TDateTime TimeOf(TDateTime value) {
  const std::int64_t ms = ToMilliseconds(value);
  return FromMilliseconds(ms - FloorDiv(ms, kMsPerDay) * kMsPerDay);
}

}  // namespace reference

// Every day a picker can hold, at its first and its last millisecond: the
// serial number, the fields with the weekday, and the split into date and
// time agree with the reference. The loop walks the calendar with the
// reference alone, so a fault in the library's calendar cannot hide itself.
TEST(DateTime, AgreesWithTheReferenceCalendarOnEveryPickerDay) {
  const std::int64_t first = reference::DaysFromCivil(1752, 9, 14);
  const std::int64_t last = reference::DaysFromCivil(9999, 12, 31);
  int mismatches = 0;
  for (std::int64_t day = first; day <= last && mismatches < 10; ++day) {
    int y;
    unsigned m, d;
    reference::CivilFromDays(day, y, m, d);
    const int mo = static_cast<int>(m), dd = static_cast<int>(d);
    const TDateTime midnight = EncodeDateTime(y, mo, dd);
    const TDateTime lastMs = EncodeDateTime(y, mo, dd, 23, 59, 59, 999);
    const bool same = midnight == reference::EncodeDateTime(y, mo, dd) &&
                      lastMs == reference::EncodeDateTime(y, mo, dd, 23, 59, 59, 999) &&
                      DecodeDateTime(midnight) == reference::DecodeDateTime(midnight) &&
                      DecodeDateTime(lastMs) == reference::DecodeDateTime(lastMs) &&
                      DateOf(lastMs) == reference::DateOf(lastMs) &&
                      TimeOf(lastMs) == reference::TimeOf(lastMs);
    if (!same) {
      ADD_FAILURE() << y << "-" << m << "-" << d << ": " << Show(DecodeDateTime(lastMs))
                    << " against " << Show(reference::DecodeDateTime(lastMs));
      ++mismatches;
    }
  }
}

// The moments where a field rolls over, the ends of the picker's range and
// the epoch (values just below zero are the day before it), each with the
// milliseconds on either side.
TEST(DateTime, AgreesWithTheReferenceCalendarAroundEveryRollOver) {
  const Moment moments[] = {
      {1752, 9, 14, 0, 0, 0, 0, 4},       {9999, 12, 31, 23, 59, 59, 999, 5},
      {1899, 12, 30, 0, 0, 0, 0, 6},      {1900, 2, 28, 23, 59, 59, 999, 3},
      {1900, 3, 1, 0, 0, 0, 0, 4},        {2000, 2, 29, 0, 0, 0, 0, 2},
      {2000, 3, 1, 0, 0, 0, 0, 3},        {2024, 2, 29, 23, 59, 59, 999, 4},
      {2024, 12, 31, 23, 59, 59, 999, 2}, {2025, 1, 1, 0, 0, 0, 0, 3},
      {2025, 4, 30, 23, 59, 59, 999, 3},  {2100, 2, 28, 23, 59, 59, 999, 0},
      {1600, 2, 29, 12, 0, 0, 0, 2},      {1, 1, 1, 0, 0, 0, 0, 1},
  };
  const TDateTime ms = FromMilliseconds(1);
  for (const Moment& m : moments) {
    SCOPED_TRACE(Show(Fields(m)));
    const TDateTime v = Encode(m);
    EXPECT_EQ(v, reference::EncodeDateTime(m.y, m.mo, m.d, m.h, m.mi, m.s, m.ms));
    EXPECT_EQ(Show(DecodeDateTime(v)), Show(Fields(m)));
    for (const TDateTime near : {v - ms, v, v + ms}) {
      EXPECT_EQ(Show(DecodeDateTime(near)), Show(reference::DecodeDateTime(near)));
      EXPECT_EQ(DateOf(near), reference::DateOf(near));
      EXPECT_EQ(TimeOf(near), reference::TimeOf(near));
    }
  }
  // A month or day past its end counts on into the next, as the reference
  // does (the 32nd of December is the 1st of January, the 13th month the
  // next year's first, the 0th day the last of the month before).
  const struct {
    int y, m, d;
  } spills[] = {{2024, 12, 32}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 15}, {2024, 3, 0}};
  for (const auto& s : spills) {
    SCOPED_TRACE(::testing::Message() << s.y << "-" << s.m << "-" << s.d);
    EXPECT_EQ(EncodeDateTime(s.y, s.m, s.d, 12), reference::EncodeDateTime(s.y, s.m, s.d, 12));
  }
}

}  // namespace
}  // namespace nocturo
