// Text crosses into the system here: the program keeps UTF-8, the W calls
// take UTF-16.
#pragma once

#include <string>

namespace nocturo::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16);

// The same between UTF-16 and any code page's bytes; empty when the system
// cannot convert.
std::wstring FromCodePage(unsigned codePage, const std::string& bytes);
std::string ToCodePage(unsigned codePage, const std::wstring& utf16);

}  // namespace nocturo::win32
