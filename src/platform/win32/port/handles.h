// The port's opaque handles and the system's, one into the other.
#pragma once

#include <windows.h>

#include "platform/os_port.h"

namespace nocturo::win32 {

inline HANDLE H(Handle h) { return reinterpret_cast<HANDLE>(h); }
inline Handle U(HANDLE h) { return reinterpret_cast<Handle>(h); }

}  // namespace nocturo::win32
