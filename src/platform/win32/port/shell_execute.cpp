// Opening a file or an address with the user's program for it.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>
// The shell's calls want the Windows types first.
#include <shellapi.h>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

std::uintptr_t Win32OsPort::ShellExecuteW(Handle hwnd, const std::string& operation,
                                          const std::string& file, const std::string* parameters,
                                          const std::string* directory, std::int32_t showCmd) {
  const std::wstring params = parameters ? Widen(*parameters) : std::wstring();
  const std::wstring dir = directory ? Widen(*directory) : std::wstring();
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  const auto shellExecute = FromDll<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
  if (!shellExecute) return 0;
  const HINSTANCE result = shellExecute(reinterpret_cast<HWND>(hwnd), Widen(operation).c_str(),
                                        Widen(file).c_str(), parameters ? params.c_str() : nullptr,
                                        directory ? dir.c_str() : nullptr, showCmd);
  return reinterpret_cast<std::uintptr_t>(result);
}

}  // namespace nocturo::win32
