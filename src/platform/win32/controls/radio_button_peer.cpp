// A radio button. BS_RADIOBUTTON, not the automatic kind: the model checks
// and unchecks; the arrow keys' check is forms/focus.cpp's.
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

ui::RadioButton& ModelOf(const ControlPeer& peer) {
  return static_cast<ui::RadioButton&>(peer.model);
}

void ShowCheck(ControlPeer& peer) {
  SendMessageW(peer.hwnd, BM_SETCHECK, ModelOf(peer).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control* previous) {
  made.windowClass = L"BUTTON";
  made.style = BS_RADIOBUTTON;
  // Radio buttons of one parent, created one after the other, are one group
  // for the arrow keys; Tab stops only at the checked one.
  made.startsGroup = !(previous && previous->kind() == ui::ControlKind::RadioButton &&
                       previous->Parent() == peer.model.Parent());
  made.tabStop = made.tabStop && ModelOf(peer).Checked();
}

void Created(ControlPeer& peer, HFONT) { ShowCheck(peer); }

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Caption) peer.ShowCaption();
  if (what != ui::Prop::Checked) return;
  // Tab reaches a radio group at its checked button.
  const bool checked = ModelOf(peer).Checked();
  LONG_PTR style = GetWindowLongPtrW(peer.hwnd, GWL_STYLE);
  style = checked && peer.model.TabStop() ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  SetWindowLongPtrW(peer.hwnd, GWL_STYLE, style);
  ShowCheck(peer);
}

void Command(ControlPeer& peer, UINT code) {
  if (peer.TakesClick(code)) ModelOf(peer).UserClick();
}

}  // namespace

const ControlKindPeer kRadioButtonPeer{.describeWindow = DescribeWindow,
                                       .created = Created,
                                       .pushState = PushState,
                                       .command = Command};

}  // namespace nocturo::win32
