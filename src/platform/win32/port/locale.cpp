// The user's time format for the settings file's times. The texts come from
// the wide locale calls and are handed on in the ANSI code page, the
// encoding of the file they are compared with and written into.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include <string>

#include "core/time_picture.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {
namespace {

std::wstring LocaleText(LCTYPE type) {
  wchar_t buffer[128] = {};
  const int n = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
  return n > 0 ? std::wstring(buffer) : std::wstring();
}

std::string Ansi(const std::wstring& text) { return ToCodePage(CP_ACP, text); }

}  // namespace

LocaleFormat Win32OsPort::GetLocaleFormat() {
  LocaleFormat locale;
  if (std::string s = Ansi(LocaleText(LOCALE_STIME)); !s.empty()) locale.timeSeparator = s;
  if (std::string s = Ansi(LocaleText(LOCALE_SDECIMAL)); !s.empty()) locale.decimalSeparator = s;
  locale.timeAMString = Ansi(LocaleText(LOCALE_S1159));
  locale.timePMString = Ansi(LocaleText(LOCALE_S2359));
  // The time format picture is what the user sets and what the system
  // formats times with; the single settings are derived from it and kept
  // only for older systems.
  if (!ReadTimePicture(LocaleText(LOCALE_STIMEFORMAT), locale)) {
    locale.twelveHour = LocaleText(LOCALE_ITIME) == L"0";
    locale.hourLeadingZero = LocaleText(LOCALE_ITLZERO) == L"1";
    locale.designatorBefore = LocaleText(LOCALE_ITIMEMARKPOSN) == L"1";
  }
  for (int byte = 0; byte < 256; ++byte)
    locale.leadByte[static_cast<std::size_t>(byte)] = ::IsDBCSLeadByte(static_cast<BYTE>(byte));
  return locale;
}

}  // namespace nocturo::win32
