#include "core/datetime.h"

#include <cmath>

namespace nocturo {
namespace {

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

}  // namespace

std::int64_t ToMilliseconds(TDateTime value) {
  return static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
}

TDateTime FromMilliseconds(std::int64_t ms) {
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  return FromMilliseconds(((hour * 60LL + minute) * 60 + second) * 1000 + millisecond);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month),
                                          static_cast<unsigned>(day)) + kEpochOffsetDays;
  return FromMilliseconds(days * kMsPerDay +
                          ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond);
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
  // 1899-12-30 was a Saturday (6); Sunday is 0.
  st.wDayOfWeek = static_cast<std::uint16_t>(((days % 7) + 7 + 6) % 7);
  st.wMilliseconds = static_cast<std::uint16_t>(rest % 1000);
  rest /= 1000;
  st.wSecond = static_cast<std::uint16_t>(rest % 60);
  rest /= 60;
  st.wMinute = static_cast<std::uint16_t>(rest % 60);
  st.wHour = static_cast<std::uint16_t>(rest / 60);
  return st;
}

TDateTime SystemTimeToDateTime(const SystemTime& st) {
  return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                        st.wMilliseconds);
}

TDateTime DateOf(TDateTime value) {
  return FromMilliseconds(FloorDiv(ToMilliseconds(value), kMsPerDay) * kMsPerDay);
}

TDateTime TimeOf(TDateTime value) {
  const std::int64_t ms = ToMilliseconds(value);
  return FromMilliseconds(ms - FloorDiv(ms, kMsPerDay) * kMsPerDay);
}

}  // namespace nocturo
