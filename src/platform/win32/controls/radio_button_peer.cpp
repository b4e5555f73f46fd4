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

// Tab stops at one button of a group, the one the model says.
bool TabStopHere(const ControlPeer& peer) {
  return peer.model.TabStop() && ModelOf(peer).TakesGroupTabStop();
}

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control* previous) {
  made.windowClass = L"BUTTON";
  made.style = BS_RADIOBUTTON;
  // Radio buttons of one parent, created one after the other, are one group
  // for the arrow keys.
  made.startsGroup = !(previous && previous->kind() == ui::ControlKind::RadioButton &&
                       previous->Parent() == peer.model.Parent());
  made.tabStop = TabStopHere(peer);
}

void ShowTabStop(ControlPeer& peer) {
  const LONG_PTR style = GetWindowLongPtrW(peer.hwnd, GWL_STYLE);
  const LONG_PTR wanted = TabStopHere(peer) ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  if (wanted != style) SetWindowLongPtrW(peer.hwnd, GWL_STYLE, wanted);
}

// BM_SETCHECK gives a radio button WS_TABSTOP when it checks it and takes it
// away when it unchecks it: the model's tab stop is shown after every check.
// (A change of the check reaches every radio button's ShowTabStop anyway.)
void Created(ControlPeer& peer, HFONT) {
  ShowCheck(peer);
  ShowTabStop(peer);
}

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Caption) peer.ShowCaption();
  if (what == ui::Prop::Checked) ShowCheck(peer);
}

void Command(ControlPeer& peer, UINT code) {
  if (peer.TakesClick(code)) ModelOf(peer).UserClick();
}

}  // namespace

const ControlKindPeer kRadioButtonPeer{.describeWindow = DescribeWindow,
                                       .created = Created,
                                       .pushState = PushState,
                                       .command = Command,
                                       .tabStopsMayMove = ShowTabStop,
                                       .accessibleRole = ROLE_SYSTEM_RADIOBUTTON};

}  // namespace nocturo::win32
