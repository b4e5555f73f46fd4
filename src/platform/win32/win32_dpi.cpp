#include "platform/win32/win32_dpi.h"

#include "platform/win32/lazy_dll.h"
#include "platform/win32/owned_handle.h"

namespace nocturo::win32 {

Dpi SystemDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  return Dpi{dpi > 0 ? dpi : 96};
}

Dpi WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = FromDll<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow && hwnd)
    if (const UINT dpi = getDpiForWindow(hwnd); dpi > 0) return Dpi{static_cast<int>(dpi)};
  return SystemDpi();
}

void AdjustForDpi(RECT& r, DWORD style, DWORD exStyle, const Dpi& dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = FromDll<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  // FALSE means no menu bar is allowed for in the frame.
  if (!adjust || !adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi.value)))
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

}  // namespace nocturo::win32
