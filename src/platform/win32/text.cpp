/*
 * Converts between UTF-16 and a code page's bytes in two system calls, one to measure and one to
 * fill a buffer of that size; the UTF-8 functions only fix the code page.
 */
#include "platform/win32/text.h"

#include <windows.h>

#include <cwchar>

namespace nocturo::win32 {

std::wstring FromCodePage(unsigned codePage, const std::string& bytes) {
  if (bytes.empty()) return {};
  // The explicit length keeps embedded nulls and leaves a terminator out of n: UTF-8 bytes C3 A9
  // give n = 1.
  const int n =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string ToCodePage(unsigned codePage, const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n = WideCharToMultiByte(codePage, 0, utf16.data(), static_cast<int>(utf16.size()),
                                    nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring Widen(const std::string& utf8) { return FromCodePage(CP_UTF8, utf8); }

std::string Narrow(const std::wstring& utf16) { return ToCodePage(CP_UTF8, utf16); }

// Null is caught here, before the wstring constructor would read through it.
std::string Narrow(const wchar_t* utf16) { return utf16 ? Narrow(std::wstring(utf16)) : std::string(); }

}  // namespace nocturo::win32
