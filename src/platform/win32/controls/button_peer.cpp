// A push button. The OK kind is made the default push button; as the focus
// moves, the button with the focus looks like the default one.
#include "platform/win32/control_windows/button_window.h"
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

ui::Button& ModelOf(const ControlPeer& peer) { return static_cast<ui::Button&>(peer.model); }

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"BUTTON";
  made.style = ModelOf(peer).buttonKind() == ui::ButtonKind::OK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The push button with the focus looks like the default button; with the
// focus elsewhere, the form's OK button does. Only the look: Enter is routed
// by the form model.
void FocusMoved(ControlPeer& peer, const ControlPeer* focused) {
  const bool onButton = focused && focused->model.kind() == ui::ControlKind::Button;
  const bool isDefault =
      onButton ? &peer == focused : ModelOf(peer).buttonKind() == ui::ButtonKind::OK;
  const ButtonWindow button{peer.hwnd};
  if (button.IsDefaultPushButton() != isDefault) button.SetDefaultPushButton(isDefault);
}

}  // namespace

const ControlKindPeer kButtonPeer{.describeWindow = DescribeWindow,
                                  .onCommand = ClickCommand,
                                  .focusMoved = FocusMoved,
                                  .accessibleRole = ROLE_SYSTEM_PUSHBUTTON};

}  // namespace nocturo::win32
