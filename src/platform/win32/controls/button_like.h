// What a check box and a radio button share: a check that the model decides
// and the window shows. Their clicks go the push button's road
// (ClickCommand, control_peer.h), to the form model, which checks or
// unchecks.
#pragma once

#include "platform/win32/control_windows/button_window.h"
#include "platform/win32/controls/control_peer.h"

namespace nocturo::win32::button_like {

// Model: ui::CheckBox or ui::RadioButton.
template <typename Model>
Model& ModelOf(const ControlPeer& peer) {
  return static_cast<Model&>(peer.model);
}

template <typename Model>
void ShowCheck(ControlPeer& peer) {
  ButtonWindow{peer.hwnd}.SetCheck(ModelOf<Model>(peer).Checked());
}

}  // namespace nocturo::win32::button_like
