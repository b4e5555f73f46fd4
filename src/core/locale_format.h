// The user's conventions for writing times, as the system states them. The
// texts are bytes of the system's ANSI code page, the encoding of the
// settings file, so that they compare with the file's bytes as they are.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nocturo {

// A default-constructed record is the form used where the system says
// nothing: a 24-hour clock, no leading zero on the hour, ":" between the
// parts, "." before milliseconds.
struct LocaleFormat {
  std::string timeSeparator = ":";
  std::string decimalSeparator = ".";
  std::string timeAMString = "AM";  // morning designator
  std::string timePMString = "PM";  // afternoon designator
  // The long time format: a 12-hour clock with a designator (before the time
  // or after it), and whether the hour always has two digits.
  bool twelveHour = false;
  bool designatorBefore = false;
  bool hourLeadingZero = false;
  // The bytes that begin a double-byte character in the ANSI code page.
  std::array<bool, 256> leadByte{};
};

// The text with the ASCII letters a to z upper-cased and every other byte as
// it was; the second byte of a double-byte character is never taken for a
// letter.
std::string UpperAscii(std::string_view text, const LocaleFormat& locale);

// Whether two texts are equal once upper-cased so.
bool SameTextAscii(std::string_view a, std::string_view b, const LocaleFormat& locale);

}  // namespace nocturo
