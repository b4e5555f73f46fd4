// The ways of each kind of control, each in its own file.
#pragma once

#include "platform/win32/controls/accessible_object.h"
#include "platform/win32/controls/control_peer.h"

namespace nocturo::win32 {

extern const ControlKindPeer kGroupBoxPeer;
extern const ControlKindPeer kLabelPeer;
extern const ControlKindPeer kButtonPeer;
extern const ControlKindPeer kCheckBoxPeer;
extern const ControlKindPeer kRadioButtonPeer;
extern const ControlKindPeer kDatePickerPeer;
extern const ControlKindPeer kEditPeer;
extern const ControlKindPeer kComboBoxPeer;
extern const ControlKindPeer kImagePeer;
// A panel: no window, nothing of its own.
extern const ControlKindPeer kPanelPeer;

// The table for a model's kind.
const ControlKindPeer& KindPeerFor(ui::ControlKind kind);

}  // namespace nocturo::win32
