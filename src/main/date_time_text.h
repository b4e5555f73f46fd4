// A moment as the program writes it to the user (the tray tip, the shutdown
// reason, the messages about the target and the wake).
#pragma once

#include <string>

#include "core/datetime.h"
#include "platform/os_port.h"

namespace nocturo {

// The user's short date, then the long time unless the moment is a midnight.
std::string DateTimeText(OsPort& os, TDateTime moment);

}  // namespace nocturo
