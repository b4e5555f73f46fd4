// A drop-down list: the model's items and selection; the user's choice
// reported. Whether its list is open matters to Enter, Esc and the arrow
// keys (app/message_loop.cpp).
#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include <string>

#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

namespace {

ui::ComboBox& ModelOf(const ControlPeer& peer) { return static_cast<ui::ComboBox&>(peer.model); }

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = WC_COMBOBOXW;
  made.style = CBS_DROPDOWNLIST | WS_VSCROLL;
  made.showsCaption = false;
}

void Created(ControlPeer& peer, HFONT) { peer.Push(ui::Prop::Items); }

void PushState(ControlPeer& peer, ui::Prop what) {
  auto& combo = ModelOf(peer);
  if (what == ui::Prop::Items) {
    SendMessageW(peer.hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : combo.Items())
      SendMessageW(peer.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    SendMessageW(peer.hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
  } else if (what == ui::Prop::ItemIndex) {
    SendMessageW(peer.hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
  }
}

// A drop-down list's window height includes its open list.
void Fit(ControlPeer& peer, ui::Rect& px) { px.height += peer.owner.dpi.Px(200); }

void Command(ControlPeer& peer, UINT code) {
  if (code == CBN_SELCHANGE)
    ModelOf(peer).UserSelect(static_cast<int>(SendMessageW(peer.hwnd, CB_GETCURSEL, 0, 0)));
}

}  // namespace

const ControlKindPeer kComboBoxPeer{.describeWindow = DescribeWindow,
                                    .created = Created,
                                    .pushState = PushState,
                                    .fit = Fit,
                                    .command = Command,
                                    .accessibleRole = ROLE_SYSTEM_COMBOBOX};

}  // namespace nocturo::win32
