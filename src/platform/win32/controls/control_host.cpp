#include "platform/win32/controls/control_host.h"

#include "platform/win32/controls/control_peer.h"

namespace nocturo::win32 {

ControlHost::~ControlHost() = default;

ControlPeer* ControlHost::ControlOfWindow(HWND window) const {
  // A picker's spin buttons and a combo box's parts are windows of their own:
  // walk up to the control the program knows.
  for (HWND h = window; h && h != hwnd; h = GetParent(h))
    for (auto& c : controls)
      if (c->hwnd == h) return c.get();
  return nullptr;
}

ControlPeer* ControlHost::PeerOf(const ui::Control& model) const {
  for (auto& c : controls)
    if (&c->model == &model) return c.get();
  return nullptr;
}

}  // namespace nocturo::win32
