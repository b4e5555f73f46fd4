// A menu of the program's own at a point of the screen (the tray icon's):
// the shell's rules for such menus, so that it closes on a click elsewhere
// and opens again at the next click.
#include <windows.h>

#include "platform/win32/app/application.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

void Win32Application::ShowPopupMenu(ui::Form& owner, ui::PopupMenu& menu, int x, int y) {
  FormPeer* peer = windows_.Of(owner);
  if (!peer) return;
  const OwnedMenu popup(CreatePopupMenu());
  if (!popup.Get()) return;
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const ui::MenuItem& item = menu.Items[i];
    if (item.IsSeparator()) {
      AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(popup.Get(), MF_STRING, i + 1, Widen(item.Caption).c_str());
    if (item.Default) SetMenuDefaultItem(popup.Get(), static_cast<UINT>(i + 1), FALSE);
  }
  // The window that owns the menu must be in front, or the menu stays open
  // when the user clicks elsewhere; the posted WM_NULL lets the next click on
  // the icon open it again (the hidden window has nothing else to do with it).
  SetForegroundWindow(peer->hwnd);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_BOTTOMALIGN,
      x, y, 0, peer->hwnd, nullptr));
  PostMessageW(peer->hwnd, WM_NULL, 0, 0);
  if (chosen >= 1 && chosen <= menu.Items.size()) menu.Click(menu.Items[chosen - 1]);
}

}  // namespace nocturo::win32
