// The native side of the control models, shared by the files of the Win32
// application object. Not for the portable core.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/win32/win32_app.h"
#include "platform/win32/win32_dpi.h"

#include <windows.h>

namespace nocturo::win32 {

// The native side of one control model. Panels have no window of their own:
// their children stand directly on the form.
struct ControlPeer final : ui::ControlObserver {
  ControlPeer(FormPeer& owner, ui::Control& model, int id) : owner(owner), model(model), id(id) {}
  void Changed(ui::Control& control, ui::Prop what) override;

  FormPeer& owner;
  ui::Control& model;
  int id;
  HWND hwnd = nullptr;
  // Set while the program writes to the control, so that the control's echo
  // of that write (EN_CHANGE) is not taken for typing.
  bool pushing = false;
  std::wstring hint;  // the tool tip keeps a pointer to it
};

// The native side of one form: its window, its controls and its timers.
struct FormPeer final : ui::ControlObserver {
  FormPeer(Win32Application& app, ui::Form& form) : app(app), form(form) {}
  void Changed(ui::Control&, ui::Prop what) override { app.PushForm(*this, what); }

  Win32Application& app;
  ui::Form& form;
  HWND hwnd = nullptr;
  HWND tooltip = nullptr;
  // Cleared before the window is torn down: from then on no message reaches
  // the model (a control losing the focus while it is destroyed, say).
  bool alive = true;
  bool shownOnce = false;
  Dpi dpi;  // the window's; its layout is made at 96
  std::vector<std::unique_ptr<ControlPeer>> controls;
};

// Errors that escape a handler end in the error box, never in the system's
// frames.
template <typename Fn>
void Win32Application::Guard(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowError(e.what());
  } catch (...) {
    ShowError("Unknown error");
  }
}

}  // namespace nocturo::win32
