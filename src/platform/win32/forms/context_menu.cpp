#include "platform/win32/forms/context_menu.h"

#include <windows.h>
// GET_X_LPARAM and GET_Y_LPARAM.
#include <windowsx.h>

#include "platform/win32/forms/form_peer.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

namespace {

// The item chosen from the menu (1 for the first), 0 for none. The menu is
// gone before the choice acts, which may open a dialog of its own.
UINT Choose(const ui::PopupMenu& menu, POINT pt, HWND owner) {
  const OwnedMenu popup(CreatePopupMenu());
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const ui::MenuItem& item = menu.Items[i];
    if (item.IsSeparator())
      AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(popup.Get(), MF_STRING, i + 1, Widen(item.Caption).c_str());
  }
  return static_cast<UINT>(
      TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                     pt.x, pt.y, 0, owner, nullptr));
}

}  // namespace

bool ShowContextMenu(FormPeer& peer, HWND target, LPARAM where) {
  ControlPeer* cp = peer.ControlOfWindow(target);
  if (!cp || !cp->model.popupMenu) return false;
  ui::PopupMenu& menu = *cp->model.popupMenu;
  POINT pt{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {  // from the keyboard: below the control
    RECT r;
    GetWindowRect(cp->hwnd, &r);
    pt = POINT{r.left, r.bottom};
  }
  const UINT chosen = Choose(menu, pt, peer.hwnd);
  if (chosen >= 1 && chosen <= menu.Items.size()) menu.Click(menu.Items[chosen - 1]);
  return true;
}

}  // namespace nocturo::win32
