// A combo box (here always a drop-down list).
#pragma once

#include <windows.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class ComboBoxWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  void ResetContent() const { Send(CB_RESETCONTENT, 0, 0); }
  void AddString(const wchar_t* text) const {
    Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // -1: no item selected.
  void SetCurSel(int index) const { Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL, 0, 0)); }
  // The open list at least this wide, in pixels.
  void SetDroppedWidth(int px) const { Send(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(px), 0); }
  // Its list is open.
  bool GetDroppedState() const { return Send(CB_GETDROPPEDSTATE, 0, 0) != 0; }
};

}  // namespace nocturo::win32
