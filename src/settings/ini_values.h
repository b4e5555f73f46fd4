// The text forms of the settings file's integers and times: how a value is
// read (failing as a whole on anything left over) and how it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/locale_format.h"

namespace nocturo {

// Blanks, then either an optional sign and decimal digits that fit a signed
// 32-bit integer, or, without a sign, at most eight hexadecimal digits after
// "$", "x", "X" or "0x", taken as a 32-bit pattern ("$FFFFFFFF" is -1). The
// whole text must be used. Also the check of a count typed by the user.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// An integer as the settings file holds it: "0x" or "0X" at the start of a
// text longer than two characters counts as "$".
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// A list of whole minutes, e.g. "5,1": decimal numbers from 1 to 1440 (a
// day) with commas between them and blanks around each; longest first, each
// once. An empty text and "0" are the empty list. Nothing when the text is
// not such a list.
std::optional<std::vector<std::int32_t>> ParseMinuteList(std::string_view text);

// A time of day: hour, the locale's time separator, minutes, optionally the
// separator and seconds, after the seconds optionally the decimal separator
// and milliseconds; blanks before each part; a morning or afternoon
// designator (the locale's or "AM"/"PM", either case) before the hour or
// after the last number. The fraction of a day, or nothing when the text is
// not such a time or a part is out of range.
std::optional<TDateTime> ParseTime(std::string_view text, const LocaleFormat& locale);

// The time of day of a value (its date ignored, milliseconds dropped) in the
// locale's long time format, e.g. "0:30:00" or "12:30:00 AM". Under a
// 12-hour clock whose designator for that half of the day is empty, the
// hour is written as on a 24-hour clock, so that it reads back the same.
std::string FormatTime(TDateTime value, const LocaleFormat& locale);

}  // namespace nocturo
