// A drop-down list: the model's items and selection; the user's choice
// reported. While its list is open, it takes Enter, Esc, Tab and the arrow
// keys itself.
#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include <string>

#include "platform/win32/control_windows/combo_box_window.h"
#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

namespace {

ui::ComboBox& ModelOf(const ControlPeer& peer) { return static_cast<ui::ComboBox&>(peer.model); }

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = WC_COMBOBOXW;
  made.style = CBS_DROPDOWNLIST | WS_VSCROLL;
  made.showsCaption = false;
}

void Created(ControlPeer& peer, HFONT) {
  // A list whose items are longer than the box opens wider than it.
  if (const int width = ModelOf(peer).droppedWidth; width > 0)
    ComboBoxWindow{peer.hwnd}.SetDroppedWidth(peer.owner.dpi.Px(width));
  peer.Push(ui::Prop::Items);
}

void PushState(ControlPeer& peer, ui::Prop what) {
  auto& combo = ModelOf(peer);
  const ComboBoxWindow box{peer.hwnd};
  if (what == ui::Prop::Items) {
    box.ResetContent();
    for (const std::string& item : combo.Items()) box.AddString(Widen(item).c_str());
    box.SetCurSel(combo.ItemIndex());
  } else if (what == ui::Prop::ItemIndex) {
    box.SetCurSel(combo.ItemIndex());
  }
}

// A drop-down list's window height includes its open list.
void Fit(ControlPeer& peer, ui::Rect& px) { px.height += peer.owner.dpi.Px(200); }

void Command(ControlPeer& peer, UINT code) {
  if (code == CBN_SELCHANGE)
    ModelOf(peer).UserSelect(ComboBoxWindow{peer.hwnd}.GetCurSel());
}

// An open list takes the keys itself. (An open calendar is a window of its
// own and has the focus: its keys never reach the form.)
bool KeepsKeys(const ControlPeer& peer) { return ComboBoxWindow{peer.hwnd}.GetDroppedState(); }

}  // namespace

const ControlKindPeer kComboBoxPeer{.describeWindow = DescribeWindow,
                                    .created = Created,
                                    .pushState = PushState,
                                    .fit = Fit,
                                    .command = Command,
                                    .keepsKeys = KeepsKeys,
                                    .accessibleRole = ROLE_SYSTEM_COMBOBOX};

}  // namespace nocturo::win32
