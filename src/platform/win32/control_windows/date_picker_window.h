// A date-time picker of the common controls.
#pragma once

#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class DatePickerWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  // The display format (DTM_SETFORMATW); the picker keeps no copy of it.
  void SetFormat(const wchar_t* format) const {
    Send(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format));
  }
  // The earliest and the latest moment it takes.
  void SetRange(const SYSTEMTIME& min, const SYSTEMTIME& max) const {
    SYSTEMTIME range[2] = {min, max};
    Send(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  }
  // The moment shown (DTM_SETSYSTEMTIME); sends no notification.
  void SetTime(const SYSTEMTIME& time) const {
    Send(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
  }
  // The font of its drop-down calendar, used from the next opening.
  void SetMonthCalFont(HFONT font) const {
    Send(DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
};

}  // namespace nocturo::win32
