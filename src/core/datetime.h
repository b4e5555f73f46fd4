// The program's date-time value: days since 1899-12-30 as a double, the time
// of day in the fraction. Arithmetic on moments is plain double arithmetic;
// conversions go through whole milliseconds so that values round-trip.
#pragma once
#include <cstdint>

namespace nocturo {

using TDateTime = double;

constexpr std::int64_t kMsPerMinute = 60 * 1000;
constexpr std::int64_t kMsPerDay = 24 * 60 * kMsPerMinute;

// Calendar fields of a moment, in the shape of the system's SYSTEMTIME.
struct SystemTime {
  std::uint16_t wYear = 0;
  std::uint16_t wMonth = 0;
  std::uint16_t wDayOfWeek = 0;
  std::uint16_t wDay = 0;
  std::uint16_t wHour = 0;
  std::uint16_t wMinute = 0;
  std::uint16_t wSecond = 0;
  std::uint16_t wMilliseconds = 0;
  bool operator==(const SystemTime&) const = default;
};

// Whole milliseconds since the epoch, rounded to the nearest.
std::int64_t ToMilliseconds(TDateTime value);
TDateTime FromMilliseconds(std::int64_t ms);

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0, int millisecond = 0);
TDateTime EncodeTime(int hour, int minute, int second = 0, int millisecond = 0);
SystemTime DecodeDateTime(TDateTime value);
TDateTime SystemTimeToDateTime(const SystemTime& st);

// The whole-day part (midnight of the value's day) and the time of day.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

}  // namespace nocturo
