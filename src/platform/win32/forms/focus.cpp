#include "platform/win32/forms/focus.h"

#include "platform/win32/forms/form_host.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"

namespace nocturo::win32 {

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
  ShowFocusMoves(peer);
}

void NoteUserFocus(FormPeer& peer) {
  if (!peer.alive || g_programMovesFocus) return;
  HWND focus = GetFocus();
  if (!focus || !IsChild(peer.hwnd, focus)) return;
  ControlPeer* cp = peer.ControlOfWindow(focus);
  if (cp && &cp->model != peer.form.ActiveControl()) peer.form.UserFocused(cp->model);
}

void ShowFocusMoves(FormPeer& peer) {
  if (!peer.alive) return;
  const ControlPeer* focused = peer.FocusedControl();
  for (auto& cp : peer.controls)
    if (cp->hwnd) cp->FocusMoved(focused);
}

void NoteArrowMove(FormPeer& peer, HWND before) {
  HWND now = GetFocus();
  if (!peer.alive || !now || now == before) return;
  ControlPeer* from = peer.ControlOfWindow(before);
  ControlPeer* to = peer.ControlOfWindow(now);
  if (!from || !to || to->hwnd != now) return;
  // Outside any window procedure: the model's errors are caught here.
  Guard(peer.host.Application(), [&] { to->ReachedByArrow(*from); });
}

}  // namespace nocturo::win32
