// Typed views of the system's controls: one small class per kind over the
// control's window handle, with the messages of that kind as member
// functions. They own nothing and are made on the spot
// (`ComboBoxWindow{hwnd}.SetCurSel(2)`); every message the program sends to
// a control goes through one of them. All inline: each call is the one
// SendMessageW it stands for.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

// What every control takes.
class ControlWindow {
 public:
  explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}

  HWND Handle() const { return hwnd_; }

  // WM_SETFONT; `redraw` draws the control anew at once.
  void SetFont(HFONT font, bool redraw) const {
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
  }

 protected:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(hwnd_, message, wParam, lParam);
  }

 private:
  HWND hwnd_;
};

}  // namespace nocturo::win32
