// The program's own icon, in the system's large and small sizes, loaded once
// from the exe's resources and shared by everything that shows it: the
// window class (title bar, taskbar, Alt+Tab), the About picture and the
// notification area. Released when the owner goes, at the end of the program.
#pragma once

#include <windows.h>

#include "platform/win32/owned_handle.h"

namespace nocturo::win32 {

class ProgramIcons final {
 public:
  explicit ProgramIcons(HINSTANCE instance) : instance_(instance) {}
  ProgramIcons(const ProgramIcons&) = delete;
  ProgramIcons& operator=(const ProgramIcons&) = delete;

  // Loaded on first use; null when the resource cannot be read. Nobody else
  // destroys them.
  HICON Large();
  HICON Small();

 private:
  HICON Load(int widthMetric, int heightMetric) const;

  HINSTANCE instance_;
  bool largeTried_ = false;
  bool smallTried_ = false;
  OwnedIcon large_;
  OwnedIcon small_;
};

}  // namespace nocturo::win32
