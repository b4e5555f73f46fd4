#include "platform/win32/win32_dpi.h"

namespace nocturo::win32 {
namespace {

// Windows 10's per-monitor calls, looked up by name: older systems lack them.
template <typename Fn>
Fn User32(const char* name) {
  static HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

Dpi SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return Dpi{dpi > 0 ? dpi : 96};
}

Dpi WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow && hwnd)
    if (const UINT dpi = getDpiForWindow(hwnd); dpi > 0) return Dpi{static_cast<int>(dpi)};
  return SystemDpi();
}

void AdjustForDpi(RECT& r, DWORD style, DWORD exStyle, const Dpi& dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = User32<AdjustFn>("AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi.value)))
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

}  // namespace nocturo::win32
