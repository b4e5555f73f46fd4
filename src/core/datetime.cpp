#include "core/datetime.h"

#include <chrono>
#include <cmath>

namespace nocturo {
namespace {

namespace chr = std::chrono;

// Day 0 of a TDateTime.
constexpr chr::sys_days kEpoch = chr::sys_days{chr::year{1899} / chr::December / 30};

// A month or a day past its end is not refused but carries into the next
// (the 13th month is the next year's first, the 0th day the last of the
// month before): the calendar is reached through the first of the month, and
// the rest are plain counts from there.
chr::sys_days DayOf(int year, int month, int day) {
  const chr::year_month first = chr::year{year} / chr::January + chr::months{month - 1};
  return chr::sys_days{first / 1} + chr::days{day - 1};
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
  const chr::milliseconds midnight = DayOf(year, month, day) - kEpoch;
  return FromMilliseconds(midnight.count() + ((hour * 60LL + minute) * 60 + second) * 1000 +
                          millisecond);
}

SystemTime DecodeDateTime(TDateTime value) {
  const chr::milliseconds ms{ToMilliseconds(value)};
  const chr::days days = chr::floor<chr::days>(ms);
  const chr::sys_days day = kEpoch + days;
  const chr::year_month_day date{day};
  const chr::hh_mm_ss<chr::milliseconds> time{ms - days};
  SystemTime st;
  st.wYear = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  st.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
  st.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
  st.wDayOfWeek = static_cast<std::uint16_t>(chr::weekday{day}.c_encoding());
  st.wHour = static_cast<std::uint16_t>(time.hours().count());
  st.wMinute = static_cast<std::uint16_t>(time.minutes().count());
  st.wSecond = static_cast<std::uint16_t>(time.seconds().count());
  st.wMilliseconds = static_cast<std::uint16_t>(time.subseconds().count());
  return st;
}

TDateTime SystemTimeToDateTime(const SystemTime& st) {
  return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                        st.wMilliseconds);
}

TDateTime DateOf(TDateTime value) {
  const chr::milliseconds ms{ToMilliseconds(value)};
  return FromMilliseconds(chr::milliseconds{chr::floor<chr::days>(ms)}.count());
}

TDateTime TimeOf(TDateTime value) {
  const chr::milliseconds ms{ToMilliseconds(value)};
  return FromMilliseconds((ms - chr::floor<chr::days>(ms)).count());
}

}  // namespace nocturo
