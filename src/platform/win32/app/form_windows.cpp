/*
 * Owns the peers in a map keyed by form address, so a form must stay at its address while it has
 * an entry.
 */
#include "platform/win32/app/form_windows.h"

namespace nocturo::win32 {

FormWindows::~FormWindows() {
  for (auto& [form, peer] : peers_) {
    // Marked first, because DestroyWindow sends messages before it returns.
    peer->alive = false;
    if (peer->hwnd) DestroyWindow(peer->hwnd);
  }
}

FormPeer* FormWindows::Of(const ui::Form& form) const {
  auto it = peers_.find(&form);
  return it == peers_.end() ? nullptr : it->second.get();
}

FormPeer* FormWindows::OfWindow(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (auto& [form, peer] : peers_)
    if (peer->hwnd == hwnd) return peer.get();
  return nullptr;
}

FormPeer& FormWindows::Add(std::unique_ptr<FormPeer> peer) {
  FormPeer& added = *peer;
  // The form must have no entry yet: emplace would keep the old peer and could leave `added`
  // dangling.
  peers_.emplace(&added.form, std::move(peer));
  return added;
}

void FormWindows::Remove(const ui::Form& form) {
  auto it = peers_.find(&form);
  if (it == peers_.end()) return;
  // Still in the map here, so lookups during the teardown find it.
  it->second->DestroyWindowAndControls();
  peers_.erase(it);
}

void FormWindows::RemoveAll() {
  while (!peers_.empty()) Remove(*peers_.begin()->first);
}

}  // namespace nocturo::win32
