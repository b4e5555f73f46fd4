// The port's opaque handles and the system's, one into the other: SystemHandle
// for a call, PortHandleOf for what a call gave.
#pragma once

#include <windows.h>

#include "platform/os_port.h"

namespace nocturo::win32 {

inline HANDLE SystemHandle(Handle h) { return reinterpret_cast<HANDLE>(h); }
inline Handle PortHandleOf(HANDLE h) { return reinterpret_cast<Handle>(h); }

}  // namespace nocturo::win32
