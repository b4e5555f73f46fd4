// The program's entry: single-instance guard, main window, message loop.
#pragma once

#include "platform/os_port.h"
#include "ui/form.h"

namespace nocturo {

inline constexpr const char* kMutexName = "nocturo";
inline constexpr const char* kAppTitle = "Nocturo";

// The process exit codes, for scripts and Task Scheduler.
inline constexpr int kExitDone = 0;            // ended normally; or /cancel delivered
inline constexpr int kExitNothingWaiting = 1;  // /cancel found no schedule waiting
inline constexpr int kExitBadCommandLine = 2;  // said so, armed nothing
inline constexpr int kExitAlreadyRunning = 3;  // the running copy's window brought back

// Runs the program to its end and gives the process exit code.
int RunNocturo(OsPort& os, ui::Application& app);

}  // namespace nocturo
