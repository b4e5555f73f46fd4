// Windows as the shell sees them: a window's place in the z-order and on the
// taskbar, and the reason it gives for holding up a log-off or shutdown.
#include "platform/win32/port/os_port_win32.h"
// Before the system headers: os_port.h names its constants after their macros.

#include <windows.h>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {
namespace {
HWND W(Handle h) { return reinterpret_cast<HWND>(h); }
}  // namespace

bool Win32OsPort::ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) {
  using CreateFn = BOOL(WINAPI*)(HWND, LPCWSTR);
  const auto create = FromDll<CreateFn>(L"user32.dll", "ShutdownBlockReasonCreate");
  return create && create(W(hwnd), Widen(reason).c_str()) != FALSE;
}

bool Win32OsPort::ShutdownBlockReasonDestroy(Handle hwnd) {
  using DestroyFn = BOOL(WINAPI*)(HWND);
  const auto destroy = FromDll<DestroyFn>(L"user32.dll", "ShutdownBlockReasonDestroy");
  return destroy && destroy(W(hwnd)) != FALSE;
}

bool Win32OsPort::SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                               std::uint32_t flags) {
  return ::SetWindowPos(W(hwnd), W(insertAfter), x, y, cx, cy, flags) != FALSE;
}

}  // namespace nocturo::win32
