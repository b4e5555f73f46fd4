// The program's message loop: one message at a time, with the keys routed
// as in a dialog (Tab and the arrows between controls) except Enter and Esc,
// which the form model routes to its default and cancel buttons.
#pragma once

#include <windows.h>

#include "ui/form.h"

namespace nocturo::win32 {

class FormWindows;

class MessageLoop final {
 public:
  MessageLoop(const FormWindows& windows, ui::Application& app) : windows_(windows), app_(app) {}

  // Waits for one message and delivers it; false when WM_QUIT arrived.
  bool PumpOne();
  // WM_QUIT's exit code, for a loop inside this one to post it again.
  WPARAM QuitCode() const { return quitCode_; }

 private:
  void Dispatch(MSG& msg);
  bool RouteEnterOrEscape(const MSG& msg);
  void AfterInput(HWND root);

  const FormWindows& windows_;
  ui::Application& app_;
  WPARAM quitCode_ = 0;
};

}  // namespace nocturo::win32
