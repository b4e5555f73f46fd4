// Text crosses into the system here: the program keeps UTF-8, the W calls
// take UTF-16.
#pragma once

#include <string>

namespace nocturo::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16);

}  // namespace nocturo::win32
