// What a check box and a radio button share: a check that the model decides
// and the window shows, and a click reported to the model, which checks or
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

template <typename Model>
void Command(ControlPeer& peer, UINT code) {
  if (peer.TakesClick(code)) ModelOf<Model>(peer).UserClick();
}

}  // namespace nocturo::win32::button_like
