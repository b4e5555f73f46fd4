// A tool tip window of the common controls, shared by the controls of a form.
#pragma once

#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class ToolTipWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  // Shows `text` over the child window `tool` of `parent`, following the
  // mouse over it by itself (TTF_SUBCLASS). The tip keeps the pointer to
  // `text`, which must live as long as the tool.
  void AddTool(HWND parent, HWND tool, wchar_t* text) const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = text;
    Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
};

}  // namespace nocturo::win32
