// Modality: while a modal window of the program is up (a dialog shown
// modally, a message box), every other window of the program takes no input;
// when it closes, exactly the windows it disabled take input again. Modal
// windows nest: a box opened from a dialog, or a dialog opened from a box's
// message loop by a timer tick, which must then disable that box too.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace nocturo::ui {

using WindowId = std::uintptr_t;

// A top-level window of the program and whether it takes input now.
struct TopWindow {
  WindowId id = 0;
  bool enabled = true;
};

class ModalWindows {
 public:
  // `modal` comes up over `windows` (the program's top-level windows at this
  // moment). Gives the windows to disable: every enabled one but the modal
  // window itself and `leftToSystem` (the owner that a system message box
  // disables and enables again by itself).
  std::vector<WindowId> Open(WindowId modal, const std::vector<TopWindow>& windows,
                             WindowId leftToSystem = 0);
  // `modal` has closed: gives the windows it disabled, to be enabled again.
  std::vector<WindowId> Close(WindowId modal);
  // How many modal windows are up.
  std::size_t Depth() const { return open_.size(); }

 private:
  std::vector<std::pair<WindowId, std::vector<WindowId>>> open_;
};

}  // namespace nocturo::ui
