// The clock that a locale's time format picture ("h:mm:ss tt", "H:mm:ss",
// "tt hh:mm:ss") describes. No system headers: the rule can be checked
// anywhere.
#pragma once

#include <string_view>

#include "core/locale_format.h"

namespace nocturo {

// Sets the 12-hour clock ("h" rather than "H"), the two-digit hour ("hh",
// "HH") and the designator's place ("tt" before the hour) from the picture;
// text in single quotes is literal. False, and nothing set, when the picture
// names no hour.
bool ReadTimePicture(std::wstring_view picture, LocaleFormat& locale);

}  // namespace nocturo
