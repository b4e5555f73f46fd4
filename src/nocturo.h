// The program's entry: single-instance guard, main window, message loop.
#pragma once

#include "platform/os_port.h"
#include "ui/form.h"

namespace nocturo {

inline constexpr const char* kMutexName = "nocturo";
inline constexpr const char* kAppTitle = "Nocturo";

// Runs the program to its end and gives the process exit code (always 0).
int RunNocturo(OsPort& os, ui::Application& app);

}  // namespace nocturo
