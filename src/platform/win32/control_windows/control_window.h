// Typed views of the system's controls: one small class per kind over the
// control's window handle, with the messages of that kind as member
// functions. They own nothing and are made on the spot
// (`ComboBoxWindow{hwnd}.SetCurSel(2)`); every message the program sends to
// a control, and its text and style, go through one of them. All inline:
// each call is the one system call it stands for. Left out: the accessible
// object's subclassing of a control (controls/accessible_object.cpp), which
// puts the program's own window procedure in front of the control's and is
// no traffic with the control; and the forms' own windows (forms/).
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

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

  // SetWindowTextW.
  void SetText(const std::wstring& text) const { SetWindowTextW(hwnd_, text.c_str()); }
  // GetWindowTextLengthW, then GetWindowTextW.
  std::wstring Text() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
  }
  // GetWindowLongPtrW and SetWindowLongPtrW of GWL_STYLE.
  LONG_PTR Style() const { return GetWindowLongPtrW(hwnd_, GWL_STYLE); }
  void SetStyle(LONG_PTR style) const { SetWindowLongPtrW(hwnd_, GWL_STYLE, style); }

 protected:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(hwnd_, message, wParam, lParam);
  }

 private:
  HWND hwnd_;
};

}  // namespace nocturo::win32
