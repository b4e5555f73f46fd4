// The native side of one form: its top-level window, the peers of its
// controls and its timers. Made and owned by the application object
// (app/form_windows.h) through the little it needs of it (form_host.h);
// the form model reaches it as its observer, its controls' peers as their
// host (controls/control_host.h).
#pragma once

#include <windows.h>

#include "platform/win32/controls/control_peer.h"
#include "platform/win32/program_windows.h"
#include "platform/win32/win32_dpi.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo::win32 {

class FormHost;

struct FormPeer final : ui::ControlObserver, ControlHost {
  FormPeer(FormHost& host, ui::Form& form);
  ~FormPeer() override;
  FormPeer(const FormPeer&) = delete;
  FormPeer& operator=(const FormPeer&) = delete;

  void Changed(ui::Control&, ui::Prop what) override { Push(what); }

  // --- The window (form_window.cpp) ---
  // Makes the window at the form's client size and the screen's DPI, owned
  // by `owner`, its controls and its timers. Throws when the system makes no
  // window.
  void CreateWindowAndControls(HWND owner);
  // Lets go of the models (no message reaches them from now on) and destroys
  // the window, with its timers and tool tip.
  void DestroyWindowAndControls();
  // The form's state that the model changed (caption, enabled, focus, close
  // box), onto the window.
  void Push(ui::Prop what);
  // A timer of the form started, stopped or changed its interval.
  void SyncTimer(ui::Timer& timer);

  // --- What its controls ask of it (ControlHost; form_window.cpp) ---
  HINSTANCE Instance() const override;
  HFONT FontOf(const ui::Control& control) override;
  HICON ProgramIcon() override;
  bool ProgramMovesFocus() const override;

  // --- Place and size (form_placement.cpp) ---
  // Centred on `area` (screen coordinates), its caption kept on the screen.
  void CentreOn(const RECT& area);
  void CentreOnScreen();
  // Centred on the restored place of `window` (also while it is minimized),
  // or on the screen when there is none to centre on.
  void CentreOnWindow(HWND window);
  // The window's restored place, also while it is minimized.
  ui::Rect RestoredBounds() const;
  // The model laid out for a client area of `width` x `height` pixels, and
  // the controls moved to match.
  void Relayout(int width, int height);
  // No smaller than the aligned controls' minimum sizes allow.
  void LimitTrackSize(MINMAXINFO& info) const;
  // Moved to a screen of another DPI: fonts, frame and layout at the new
  // scale, in the place the system suggests.
  void ChangeDpi(int dpi, const RECT& suggested);

  // --- Messages (form_messages.cpp) ---
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  // The form's model, window, DPI and controls' peers are ControlHost's.
  FormHost& host;
  bool shownOnce = false;
  // A restore that came before the first showing has asked for it.
  bool firstShowingPosted = false;
  // Its taskbar button flashes until the user brings it to the front.
  bool flashing = false;

 private:
  void CreateControls();
};

}  // namespace nocturo::win32
