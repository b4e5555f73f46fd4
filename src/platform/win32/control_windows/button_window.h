// A BUTTON window: a push button, a check box or a radio button (a group
// box is one too, and takes none of these).
#pragma once

#include <windows.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class ButtonWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  // A check box's or a radio button's check (BM_SETCHECK, BM_GETCHECK).
  void SetCheck(bool checked) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }
  bool IsChecked() const { return Send(BM_GETCHECK, 0, 0) == BST_CHECKED; }

  // A push button drawn as the default one (BS_DEFPUSHBUTTON) or not.
  bool IsDefaultPushButton() const {
    return (GetWindowLongPtrW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }
  // BM_SETSTYLE, drawn anew.
  void SetDefaultPushButton(bool isDefault) const {
    Send(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
};

}  // namespace nocturo::win32
