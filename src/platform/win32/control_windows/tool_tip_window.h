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

  // Shows `text` over `rect` of `parent`'s client area, from the mouse
  // messages `parent` itself gets (TTF_SUBCLASS on it): those over a
  // disabled child window, which the system gives to the parent. `id` names
  // the tool among the parent's.
  void AddAreaTool(HWND parent, UINT_PTR id, const RECT& rect, wchar_t* text) const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = parent;
    ti.uId = id;
    ti.rect = rect;
    ti.lpszText = text;
    Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // The area tool moved (the control was placed anew, or at another DPI).
  void MoveAreaTool(HWND parent, UINT_PTR id, const RECT& rect) const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = parent;
    ti.uId = id;
    ti.rect = rect;
    Send(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
};

}  // namespace nocturo::win32
