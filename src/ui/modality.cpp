#include "ui/modality.h"

#include <algorithm>
#include <iterator>

namespace nocturo::ui {

std::vector<WindowId> ModalWindows::Open(WindowId modal, const std::vector<TopWindow>& windows,
                                         WindowId leftToSystem) {
  std::vector<WindowId> disable;
  for (const TopWindow& w : windows)
    if (w.enabled && w.id != modal && w.id != leftToSystem) disable.push_back(w.id);
  open_.emplace_back(modal, disable);
  return disable;
}

std::vector<WindowId> ModalWindows::Close(WindowId modal) {
  auto it = std::find_if(open_.rbegin(), open_.rend(),
                         [&](const auto& entry) { return entry.first == modal; });
  if (it == open_.rend()) return {};
  const bool newest = it == open_.rbegin();
  std::vector<WindowId> enable = std::move(it->second);
  open_.erase(std::next(it).base());
  if (newest) return enable;
  // Closed while a modal window opened after it is still up (loops that
  // unwind out of order as the program ends): its windows stay off until
  // that one closes.
  auto& heir = open_.back().second;
  heir.insert(heir.end(), enable.begin(), enable.end());
  return {};
}

}  // namespace nocturo::ui
