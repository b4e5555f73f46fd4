// The main window's notification-area icon: its id. Its mouse events come
// as kTrayMessage (platform/os_port.h), with the port's other values.
#pragma once

#include <cstdint>

namespace nocturo {

inline constexpr std::uint32_t kTrayIconId = 1;

}  // namespace nocturo
