// A control's pop-up menu, at the mouse or (from the keyboard) below the
// control.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

struct FormPeer;

// WM_CONTEXTMENU on `target`: false when it has no menu of the program's.
bool ShowContextMenu(FormPeer& form, HWND target, LPARAM where);

}  // namespace nocturo::win32
