// What a control's peer asks of the form it stands on: the form's model and
// window, its DPI, its controls' peers and tool tip, and the few resources
// shared through the application object. The form's peer
// (forms/form_peer.h) is one; controls/ knows no more of forms/ than this.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/win32/win32_dpi.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo::win32 {

class ControlPeer;

class ControlHost {
 public:
  explicit ControlHost(ui::Form& form) : form(form) {}
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;

  // The module the controls' windows are made by.
  virtual HINSTANCE Instance() const = 0;
  // The control's font (its own, else the form's) at the form's DPI.
  virtual HFONT FontOf(const ui::Control& control) = 0;
  // The program's own icon, at the size of a large icon.
  virtual HICON ProgramIcon() = 0;
  // The program is moving the focus right now: a click that comes with it
  // (a radio button getting the focus reports one) is not the user's.
  virtual bool ProgramMovesFocus() const = 0;

  // The peer of a window of the form: a control's, or one of its parts'
  // (a picker's spin buttons, a combo box's edit).
  ControlPeer* ControlOfWindow(HWND window) const;
  // The peer of one of the form's controls.
  ControlPeer* PeerOf(const ui::Control& model) const;
  // The peer of the control that has the keyboard focus, if it is one of
  // the form's.
  ControlPeer* FocusedControl() const { return ControlOfWindow(GetFocus()); }

  ui::Form& form;
  HWND hwnd = nullptr;  // the form's window, every control's parent
  // The form's tool tip, made with the first control that has a hint.
  HWND tooltip = nullptr;
  // Cleared before the window is torn down: from then on no message reaches
  // the model (a control losing the focus while it is destroyed, say).
  bool alive = true;
  Dpi dpi;  // the window's; its layout is made at 96
  std::vector<std::unique_ptr<ControlPeer>> controls;

 protected:
  ~ControlHost();
};

}  // namespace nocturo::win32
