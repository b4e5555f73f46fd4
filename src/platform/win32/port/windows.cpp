// Windows as the shell sees them: a window's place in the z-order and on the
// taskbar, the reason it gives for holding up a log-off or shutdown, and the
// running copy's windows that a second start calls back.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/program_windows.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {
namespace {

HWND HwndOf(Handle h) { return reinterpret_cast<HWND>(h); }

struct RunningCopy {
  DWORD self = 0;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectRunningCopy(HWND hwnd, LPARAM param) {
  auto& copy = *reinterpret_cast<RunningCopy*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  wchar_t cls[32] = {};
  if (process != copy.self && GetClassNameW(hwnd, cls, 32) &&
      std::wcscmp(cls, kFormWindowClass) == 0)
    copy.windows.push_back(hwnd);
  return TRUE;
}

}  // namespace

void Win32OsPort::ShowRunningCopy() {
  const UINT message = RegisterWindowMessageW(kStartedAgainMessage);
  if (!message) return;
  RunningCopy copy{GetCurrentProcessId(), {}};
  EnumWindows(&CollectRunningCopy, reinterpret_cast<LPARAM>(&copy));
  for (HWND hwnd : copy.windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    // This process was started by the user and may take the foreground;
    // the running copy may not, unless this one hands it on.
    AllowSetForegroundWindow(process);
    PostMessageW(hwnd, message, 0, 0);
  }
}

bool Win32OsPort::CancelRunningCopy() {
  const UINT message = RegisterWindowMessageW(kCancelMessage);
  if (!message) return false;
  RunningCopy copy{GetCurrentProcessId(), {}};
  EnumWindows(&CollectRunningCopy, reinterpret_cast<LPARAM>(&copy));
  bool stopped = false;
  for (HWND hwnd : copy.windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    // Its window comes back as after 停止, to the front.
    AllowSetForegroundWindow(process);
    // A copy that hangs does not hold this one, nor the script behind it.
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(hwnd, message, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer) && answer == 1)
      stopped = true;
  }
  return stopped;
}

bool Win32OsPort::ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) {
  using CreateFn = BOOL(WINAPI*)(HWND, LPCWSTR);
  const auto create = FromDll<CreateFn>(L"user32.dll", "ShutdownBlockReasonCreate");
  return create && create(HwndOf(hwnd), Widen(reason).c_str()) != FALSE;
}

bool Win32OsPort::ShutdownBlockReasonDestroy(Handle hwnd) {
  using DestroyFn = BOOL(WINAPI*)(HWND);
  const auto destroy = FromDll<DestroyFn>(L"user32.dll", "ShutdownBlockReasonDestroy");
  return destroy && destroy(HwndOf(hwnd)) != FALSE;
}

void Win32OsPort::TurnDisplayOff(Handle hwnd) {
  ::SendMessageW(HwndOf(hwnd), WM_SYSCOMMAND, SC_MONITORPOWER, kMonitorPowerOff);
}

bool Win32OsPort::SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                               std::uint32_t flags) {
  return ::SetWindowPos(HwndOf(hwnd), HwndOf(insertAfter), x, y, cx, cy, flags) != FALSE;
}

}  // namespace nocturo::win32
