// Errors that escape a handler end in the program's error box, never in the
// system's frames (a window procedure, a message loop).
#pragma once

#include <exception>

#include "ui/form.h"

namespace nocturo::win32 {

template <typename Fn>
void Guard(ui::Application& app, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    app.ShowError(e.what());
  } catch (...) {
    app.ShowError("Unknown error");
  }
}

}  // namespace nocturo::win32
