// A file's version block and its values. The wide calls: a maker's name in
// Japanese then reads right whatever the system's code page is.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {
namespace {

// version.dll is not a known DLL, and the one most often planted beside
// downloaded programs: loaded from System32 when the About dialog first asks.
// Without it the block reads as missing, and the dialog leaves its labels
// empty.
template <typename Fn>
Fn FromVersionDll(const char* name) {
  return FromDll<Fn>(L"version.dll", name);
}

}  // namespace

std::uint32_t Win32OsPort::GetFileVersionInfoSizeW(const std::string& filename,
                                                   std::uint32_t& handle) {
  const auto sizeOf =
      FromVersionDll<decltype(&::GetFileVersionInfoSizeW)>("GetFileVersionInfoSizeW");
  if (!sizeOf) return 0;
  DWORD h = 0;
  const DWORD size = sizeOf(Widen(filename).c_str(), &h);
  handle = h;
  return size;
}

bool Win32OsPort::GetFileVersionInfoW(const std::string& filename, std::uint32_t handle,
                                      std::uint32_t len, void* data) {
  const auto read = FromVersionDll<decltype(&::GetFileVersionInfoW)>("GetFileVersionInfoW");
  return read && read(Widen(filename).c_str(), handle, len, data) != 0;
}

bool Win32OsPort::VerQueryValueW(const void* block, const std::string& subBlock,
                                 std::string& value) {
  const auto query = FromVersionDll<decltype(&::VerQueryValueW)>("VerQueryValueW");
  void* found = nullptr;
  UINT length = 0;
  if (!query || !query(block, Widen(subBlock).c_str(), &found, &length) || !found) return false;
  // A text value's length counts characters, its NUL included or not.
  const auto* text = static_cast<const wchar_t*>(found);
  value = Narrow(std::wstring(text, wcsnlen(text, length)));
  return true;
}

}  // namespace nocturo::win32
