// The process: the clock, its command line, its exe, errors, mutexes and handles, a
// pause, and the program's icons.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include <string>

#include "platform/win32/owned_handle.h"
#include "platform/win32/port/handles.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/system_time.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

SystemTime Win32OsPort::GetLocalTime() {
  SYSTEMTIME s;
  ::GetLocalTime(&s);
  return FromSYSTEMTIME(s);
}

std::int64_t Win32OsPort::GetSystemTimeAsFileTime() {
  FILETIME f{};
  ::GetSystemTimeAsFileTime(&f);
  return static_cast<std::int64_t>((std::uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime);
}

// The program splits the line itself: CommandLineToArgvW's backslash rules
// are not the ones its switches are read by.
std::string Win32OsPort::CommandLine() { return Narrow(::GetCommandLineW()); }

std::string Win32OsPort::ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::uint32_t Win32OsPort::GetLastError() { return ::GetLastError(); }

std::string Win32OsPort::ErrorText(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const OwnedLocal<wchar_t> owned(buffer);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  return Narrow(text);
}

Handle Win32OsPort::OpenMutexA(std::uint32_t desiredAccess, bool inheritHandle,
                               const std::string& name) {
  return PortHandleOf(::OpenMutexA(desiredAccess, inheritHandle, name.c_str()));
}

Handle Win32OsPort::CreateMutexA(bool initialOwner, const std::string& name) {
  return PortHandleOf(::CreateMutexA(nullptr, initialOwner, name.c_str()));
}

bool Win32OsPort::ReleaseMutex(Handle mutex) { return ::ReleaseMutex(SystemHandle(mutex)) != 0; }

bool Win32OsPort::CloseHandle(Handle handle) { return ::CloseHandle(SystemHandle(handle)) != 0; }

void Win32OsPort::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32OsPort::ProgramIcons(Handle& large, Handle& small) {
  large = reinterpret_cast<Handle>(icons_.Large());
  small = reinterpret_cast<Handle>(icons_.Small());
}

}  // namespace nocturo::win32
