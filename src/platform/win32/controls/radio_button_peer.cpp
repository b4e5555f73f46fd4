// A radio button. BS_RADIOBUTTON, not the automatic kind: the model checks
// and unchecks, also when an arrow key reaches the button.
#include "platform/win32/controls/button_like.h"
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

constexpr auto ModelOf = button_like::ModelOf<ui::RadioButton>;
constexpr auto ShowCheck = button_like::ShowCheck<ui::RadioButton>;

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
  const ButtonWindow button{peer.hwnd};
  const LONG_PTR style = button.Style();
  const LONG_PTR wanted = TabStopHere(peer) ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  if (wanted != style) button.SetStyle(wanted);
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

// An arrow key from another button of the group checks the one it reached,
// as a click would. Windows' own radio buttons do this by themselves, Wine's
// do not; a second check changes nothing.
void ReachedByArrow(ControlPeer& peer, const ControlPeer& from) {
  if (from.model.kind() != ui::ControlKind::RadioButton) return;
  auto& radio = ModelOf(peer);
  if (!radio.Checked()) radio.UserClick();
}

}  // namespace

const ControlKindPeer kRadioButtonPeer{.describeWindow = DescribeWindow,
                                       .created = Created,
                                       .pushState = PushState,
                                       .onCommand = ClickCommand,
                                       .reachedByArrow = ReachedByArrow,
                                       .tabStopsMayMove = ShowTabStop,
                                       .accessibleRole = ROLE_SYSTEM_RADIOBUTTON};

}  // namespace nocturo::win32
