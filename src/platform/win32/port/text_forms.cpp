// A moment in the user's own short date and long time forms, as the tray tip
// and the balloons show it.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include "platform/win32/system_time.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

std::string Win32OsPort::GetDateFormatW(std::uint32_t flags, const SystemTime& st) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  wchar_t buf[128] = {};
  if (!::GetDateFormatW(LOCALE_USER_DEFAULT, flags, &s, nullptr, buf, 128)) return {};
  return Narrow(buf);
}

std::string Win32OsPort::GetTimeFormatW(std::uint32_t flags, const SystemTime& st) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  wchar_t buf[128] = {};
  if (!::GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &s, nullptr, buf, 128)) return {};
  return Narrow(buf);
}

}  // namespace nocturo::win32
