#include "platform/win32/app/message_loop.h"

#include "platform/win32/app/form_windows.h"
#include "platform/win32/controls/control_peer.h"
#include "platform/win32/forms/focus.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"

namespace nocturo::win32 {

namespace {

bool ModifierDown() {
  return (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000) ||
         (GetKeyState(VK_MENU) & 0x8000);
}

// The focused control takes the keys itself just now (a drop-down list
// showing its list).
bool FocusedKeepsKeys(const FormPeer& peer) {
  const ControlPeer* focused = peer.FocusedControl();
  return focused && focused->KeepsKeys();
}

}  // namespace

bool MessageLoop::PumpOne() {
  MSG msg;
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0) {
    quitCode_ = msg.wParam;
    return false;
  }
  if (got == -1) return false;
  Dispatch(msg);
  return true;
}

bool MessageLoop::RouteEnterOrEscape(const MSG& msg) {
  FormPeer* peer = windows_.OfWindow(GetAncestor(msg.hwnd, GA_ROOT));
  if (!peer || !peer->alive || !IsWindowEnabled(peer->hwnd)) return false;
  if (FocusedKeepsKeys(*peer)) return false;
  ControlPeer* focused = peer->FocusedControl();
  ui::Button* button = focused && focused->model.kind() == ui::ControlKind::Button
                           ? static_cast<ui::Button*>(&focused->model)
                           : nullptr;
  ui::Form& form = peer->form;
  Guard(app_, [&] {
    if (msg.wParam == VK_RETURN)
      form.PressEnter(button);
    else
      form.PressEscape();
  });
  return true;
}

void MessageLoop::Dispatch(MSG& msg) {
  // Enter and Esc belong to the form model (default and cancel buttons), not
  // to the dialog manager.
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
      !ModifierDown() && RouteEnterOrEscape(msg))
    return;
  // Tab and the arrow keys move between the controls as in a dialog.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (FormPeer* peer = windows_.OfWindow(root); peer && !FocusedKeepsKeys(*peer)) {
    const bool arrow =
        msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN ||
                                      msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT);
    HWND before = arrow ? GetFocus() : nullptr;
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP ||
                       msg.message == WM_RBUTTONDOWN;
    if (IsDialogMessageW(root, &msg)) {
      if (arrow) NoteArrowMove(*peer, before);
      if (input) AfterInput(root);
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (input) AfterInput(root);
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void MessageLoop::AfterInput(HWND root) {
  // The form may be gone by now (a button that closed its dialog).
  if (FormPeer* peer = windows_.OfWindow(root); peer && peer->alive) {
    NoteUserFocus(*peer);
    ShowFocusMoves(*peer);
  }
}

}  // namespace nocturo::win32
