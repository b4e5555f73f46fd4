/*
 * Builds a native menu from the model's items for a single showing, waits for the user's pick and
 * passes it back to the model as a click.
 */
#include "platform/win32/forms/context_menu.h"

#include <windows.h>
// GET_X_LPARAM and GET_Y_LPARAM.
#include <windowsx.h>

#include "platform/win32/controls/control_peer.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

bool ShowContextMenu(FormPeer& peer, HWND target, LPARAM where) {
  ControlPeer* cp = peer.ControlOfWindow(target);
  // On false the window procedure leaves the message to DefWindowProcW.
  if (!cp || !cp->model.popupMenu) return false;
  ui::PopupMenu& menu = *cp->model.popupMenu;
  POINT pt{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {  // from the keyboard: below the control
    RECT r;
    GetWindowRect(cp->hwnd, &r);
    pt = POINT{r.left, r.bottom};
  }
  HMENU popup = CreatePopupMenu();
  // Ids are index + 1, since 0 means nothing was picked. Separators use up an index too: in {Open,
  // separator, Exit}, Exit gets id 3 and is found again at Items[2].
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const ui::MenuItem& item = menu.Items[i];
    if (item.IsSeparator())
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(popup, MF_STRING, i + 1, Widen(item.Caption).c_str());
  }
  // TPM_RETURNCMD makes the pick the return value; HandleMessage ignores a WM_COMMAND that comes
  // from a menu.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, pt.x,
                     pt.y, 0, peer.hwnd, nullptr));
  DestroyMenu(popup);
  if (chosen >= 1 && chosen <= menu.Items.size()) menu.Click(menu.Items[chosen - 1]);
  return true;
}

}  // namespace nocturo::win32
