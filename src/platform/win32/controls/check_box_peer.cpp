// A check box. BS_CHECKBOX, not the automatic kind: a click changes nothing
// by itself, the model decides and the peer shows it.
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

ui::CheckBox& ModelOf(const ControlPeer& peer) { return static_cast<ui::CheckBox&>(peer.model); }

void ShowCheck(ControlPeer& peer) {
  SendMessageW(peer.hwnd, BM_SETCHECK, ModelOf(peer).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"BUTTON";
  made.style = BS_CHECKBOX;
}

void Created(ControlPeer& peer, HFONT) { ShowCheck(peer); }

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Checked) ShowCheck(peer);
  if (what == ui::Prop::Caption) peer.ShowCaption();
}

void Command(ControlPeer& peer, UINT code) {
  if (peer.TakesClick(code)) ModelOf(peer).UserClick();
}

}  // namespace

const ControlKindPeer kCheckBoxPeer{.describeWindow = DescribeWindow,
                                    .created = Created,
                                    .pushState = PushState,
                                    .command = Command,
                                    .accessibleRole = ROLE_SYSTEM_CHECKBUTTON};

}  // namespace nocturo::win32
