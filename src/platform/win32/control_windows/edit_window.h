// An edit box.
#pragma once

#include <windows.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class EditWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  // EM_SETSEL from `start` to `end` (-1: the end of the text).
  void SetSel(int start, int end) const {
    Send(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  }
  void SelectAll() const { SetSel(0, -1); }
};

}  // namespace nocturo::win32
