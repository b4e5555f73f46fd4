// Screen DPI. The layouts of the program's windows are made at 96 DPI; a
// window shows them scaled to its own DPI, fonts included, and scales them
// anew when it is moved to a screen of another DPI.
#pragma once

#include <windows.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

#include "ui/controls.h"

namespace nocturo::win32 {

struct Dpi {
  int value = 96;
  int Px(int units) const { return MulDiv(units, value, 96); }
  int Units(int px) const { return MulDiv(px, 96, value); }
  ui::Rect Px(const ui::Rect& r) const {
    return ui::Rect{Px(r.left), Px(r.top), Px(r.width), Px(r.height)};
  }
};

// The DPI windows are made at: the system's, from the screen.
Dpi SystemDpi();
// A window's own DPI (per monitor where the system knows it).
Dpi WindowDpi(HWND hwnd);
// AdjustWindowRectEx for that DPI where the system has it.
void AdjustForDpi(RECT& r, DWORD style, DWORD exStyle, const Dpi& dpi);

}  // namespace nocturo::win32
