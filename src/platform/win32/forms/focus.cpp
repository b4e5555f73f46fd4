#include "platform/win32/forms/focus.h"

#include "platform/win32/controls/control_peer.h"
#include "platform/win32/forms/form_host.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"

namespace nocturo::win32 {

using ui::ControlKind;

namespace {

bool g_programMovesFocus = false;

void FocusWindow(HWND target) {
  const bool was = g_programMovesFocus;
  g_programMovesFocus = true;
  SetFocus(target);
  g_programMovesFocus = was;
}

}  // namespace

bool ProgramMovesFocus() { return g_programMovesFocus; }

void ApplyFocus(FormPeer& peer) {
  // Setting the focus in a window that is not the active one would activate
  // it: the model's choice waits for the next activation instead.
  if (!peer.alive || !peer.hwnd || GetActiveWindow() != peer.hwnd || IsIconic(peer.hwnd)) return;
  const ui::Control* target = peer.form.ActiveControl();
  ControlPeer* cp = target ? peer.PeerOf(*target) : nullptr;
  if (cp && cp->hwnd) {
    HWND focus = GetFocus();
    if (focus != cp->hwnd && !IsChild(cp->hwnd, focus)) {
      cp->FocusArriving();
      FocusWindow(cp->hwnd);
    }
  }
  ShowDefaultButton(peer);
}

void NoteUserFocus(FormPeer& peer) {
  if (!peer.alive || g_programMovesFocus) return;
  HWND focus = GetFocus();
  if (!focus || !IsChild(peer.hwnd, focus)) return;
  ControlPeer* cp = peer.ControlOfWindow(focus);
  if (cp && &cp->model != peer.form.ActiveControl()) peer.form.UserFocused(cp->model);
}

void ShowDefaultButton(FormPeer& peer) {
  // Only the look: Enter is routed by the form model.
  if (!peer.alive) return;
  ControlPeer* focused = peer.FocusedControl();
  const bool onButton = focused && focused->model.kind() == ControlKind::Button;
  for (auto& cp : peer.controls) {
    if (!cp->hwnd || cp->model.kind() != ControlKind::Button) continue;
    const bool isDefault =
        onButton ? cp.get() == focused
                 : static_cast<ui::Button&>(cp->model).buttonKind() == ui::ButtonKind::OK;
    const LONG_PTR type = GetWindowLongPtrW(cp->hwnd, GWL_STYLE) & BS_TYPEMASK;
    if ((type == BS_DEFPUSHBUTTON) != isDefault)
      SendMessageW(cp->hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void CheckRadioReachedByArrow(FormPeer& peer, HWND before) {
  // Windows' own radio buttons do this by themselves, Wine's do not; a
  // second check changes nothing.
  HWND now = GetFocus();
  if (!peer.alive || !now || now == before) return;
  ControlPeer* from = peer.ControlOfWindow(before);
  ControlPeer* to = peer.ControlOfWindow(now);
  if (!from || !to || to->hwnd != now || from->model.kind() != ControlKind::RadioButton ||
      to->model.kind() != ControlKind::RadioButton)
    return;
  auto& radio = static_cast<ui::RadioButton&>(to->model);
  if (!radio.Checked()) Guard(peer.host.Application(), [&] { radio.UserClick(); });
}

}  // namespace nocturo::win32
