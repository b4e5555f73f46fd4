// A push button. The OK kind is made the default push button; which button
// looks like the default one as the focus moves is forms/focus.cpp's.
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

ui::Button& ModelOf(const ControlPeer& peer) { return static_cast<ui::Button&>(peer.model); }

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"BUTTON";
  made.style = ModelOf(peer).buttonKind() == ui::ButtonKind::OK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void Command(ControlPeer& peer, UINT code) {
  if (peer.TakesClick(code)) ModelOf(peer).Click();
}

}  // namespace

const ControlKindPeer kButtonPeer{
    .describeWindow = DescribeWindow, .command = Command, .accessibleRole = ROLE_SYSTEM_PUSHBUTTON};

}  // namespace nocturo::win32
