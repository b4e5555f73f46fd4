// UTF-8 text in a code page's bytes and back, through its UTF-16 form: the
// tray tip's Shift-JIS and the settings file's.
#include "platform/win32/port/os_port_win32.h"
// Before the system headers: os_port.h names its constants after their macros.

#include <windows.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace nocturo::win32 {

std::string Win32OsPort::Utf8ToCodePage(std::uint32_t codePage, const std::string& text) {
  const std::wstring wide = Widen(text);
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::optional<std::string> Win32OsPort::Utf8ToCodePageExact(std::uint32_t codePage,
                                                            const std::string& text) {
  const std::wstring wide = Widen(text);
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  const int n =
      ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        out.data(), n, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return out;
}

std::string Win32OsPort::CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) {
  if (bytes.empty()) return {};
  const int n =
      ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return Narrow(wide);
}

}  // namespace nocturo::win32
