// A STATIC window: a label's text or a picture.
#pragma once

#include <windows.h>

#include "platform/win32/control_windows/control_window.h"

namespace nocturo::win32 {

class StaticWindow final : public ControlWindow {
 public:
  using ControlWindow::ControlWindow;

  // The icon an SS_ICON static shows; the caller keeps it alive.
  void SetIcon(HICON icon) const { Send(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0); }
};

}  // namespace nocturo::win32
