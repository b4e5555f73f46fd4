// The fonts of the program's controls, one per face, size and DPI, made on
// first use and kept until the program ends.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/win32/owned_handle.h"
#include "ui/controls.h"

namespace nocturo::win32 {

class Fonts final {
 public:
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The control's font (its own, else its form's) at `dpi`.
  HFONT For(const ui::Control& control, int dpi);

 private:
  std::map<std::tuple<std::string, int, int, bool, int>, OwnedFont> made_;
};

}  // namespace nocturo::win32
