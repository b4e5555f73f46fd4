// The fake's date and time forms: the Japanese or the American ones.
#include <cstdio>
#include <string>

#include "fake_os.h"

namespace nocturo::testing {

std::string FakeOs::GetDateFormatW(std::uint32_t flags, const SystemTime& st) {
  if (dateForm) return dateForm(st);
  char buf[32];
  if (americanForms)
    std::snprintf(buf, sizeof buf, "%u/%u/%04u", st.wMonth, st.wDay, st.wYear);
  else
    std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", st.wYear, st.wMonth, st.wDay);
  return flags == kDateShortDate ? buf : "?";
}

// The flags GetTimeFormatW takes, with the system's values.
constexpr std::uint32_t kTimeNoMinutesOrSeconds = 0x1;
// kTimeNoSeconds (0x2): the port's.
constexpr std::uint32_t kTimeNoTimeMarker = 0x4;
constexpr std::uint32_t kTimeForce24HourFormat = 0x8;

// The user's long time form, cut down as the flags ask; a flag the system
// does not know fails the call, as the system's does.
std::string FakeOs::GetTimeFormatW(std::uint32_t flags, const SystemTime& st) {
  constexpr std::uint32_t known =
      kTimeNoMinutesOrSeconds | kTimeNoSeconds | kTimeNoTimeMarker | kTimeForce24HourFormat;
  if (flags & ~known) return {};
  const bool twelveHour = americanForms && !(flags & kTimeForce24HourFormat);
  std::string text =
      std::to_string(twelveHour ? (st.wHour % 12 == 0 ? 12 : st.wHour % 12) : st.wHour);
  char part[8];
  if (!(flags & kTimeNoMinutesOrSeconds)) {
    std::snprintf(part, sizeof part, ":%02u", st.wMinute);
    text += part;
    if (!(flags & kTimeNoSeconds)) {
      std::snprintf(part, sizeof part, ":%02u", st.wSecond);
      text += part;
    }
  }
  if (americanForms && !(flags & kTimeNoTimeMarker)) text += st.wHour < 12 ? " AM" : " PM";
  return text;
}

}  // namespace nocturo::testing
