// Locale records for the tests: the reference form, a 12-hour form with the
// designator after the time (en-US), and a Japanese one with Shift-JIS
// designators before the time; the last two in their code page's bytes.
#pragma once

#include <string>

#include "core/locale_format.h"

namespace nocturo::testing {

// 午前 and 午後 in code page 932.
inline const std::string kGozen = "\x8C\xDF\x91\x4F";
inline const std::string kGogo = "\x8C\xDF\x8C\xE3";

inline LocaleFormat ReferenceForm() { return {}; }

// "h:mm:ss tt" in code page 1252.
inline LocaleFormat TwelveHourAfter() {
  LocaleFormat f;
  f.twelveHour = true;
  return f;
}

// "h:mm:ss" with empty morning and afternoon designators, as a user may set
// it: a 12-hour picture with nothing to tell the halves of the day apart.
inline LocaleFormat TwelveHourWithoutDesignators() {
  LocaleFormat f;
  f.twelveHour = true;
  f.timeAMString = "";
  f.timePMString = "";
  return f;
}

// Code page 932: its lead bytes, and with `twelveHour` the picture
// "tt hh:mm:ss" (designator before, two-digit hour); otherwise "H:mm:ss".
inline LocaleFormat Japanese(bool twelveHour) {
  LocaleFormat f;
  f.timeAMString = kGozen;
  f.timePMString = kGogo;
  f.twelveHour = twelveHour;
  f.designatorBefore = twelveHour;
  f.hourLeadingZero = twelveHour;
  for (int b = 0x81; b <= 0x9F; ++b) f.leadByte[b] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) f.leadByte[b] = true;
  return f;
}

}  // namespace nocturo::testing
