/*
 * Walks a locale's time picture once, noting where the first unquoted hour letter and the first
 * unquoted t stand, then derives the clock's settings from those two positions.
 */
#include "core/time_picture.h"

namespace nocturo {

bool ReadTimePicture(std::wstring_view picture, LocaleFormat& locale) {
  constexpr std::size_t kNone = std::wstring_view::npos;
  std::size_t hour = kNone, marker = kNone;
  bool quoted = false;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const wchar_t c = picture[i];
    // A doubled quote flips the state twice and so leaves it unchanged.
    if (c == L'\'') quoted = !quoted;
    if (quoted) continue;
    if ((c == L'h' || c == L'H') && hour == kNone) hour = i;
    if (c == L't' && marker == kNone) marker = i;
  }
  if (hour == kNone) return false;
  locale.twelveHour = picture[hour] == L'h';
  locale.hourLeadingZero = hour + 1 < picture.size() && picture[hour + 1] == picture[hour];
  locale.designatorBefore = marker != kNone && marker < hour;
  return true;
}

}  // namespace nocturo
