// The settings file's section for what the schedule waits for by default:
// the kind and each kind's value, and the rate below which the network is
// quiet (read only; the defaults dialog keeps what the file holds there).
#pragma once

#include "main/condition.h"
#include "platform/os_port.h"
#include "settings/ini_file.h"

namespace nocturo {

inline constexpr const char* kSectionCondition = "condition";
inline constexpr const char* kKeyKind = "kind";
inline constexpr const char* kKeyProgram = "program";
inline constexpr const char* kKeyIdle = "idle";
inline constexpr const char* kKeyNetQuiet = "netquiet";
inline constexpr const char* kKeyBattery = "battery";
inline constexpr const char* kKeyRate = "rate";  // KB a second
inline constexpr std::int32_t kMaxRate = 1024 * 1024;

// The section's values; a value missing, out of its range or not a number
// is the built-in one (Condition's), an unknown kind the moment. The
// program's name is held in UTF-8, as the process list gives it and the user
// types it; the file holds it in code page 932, as its other text (`os`
// converts).
Condition ReadCondition(const IniFile& ini, OsPort& os);
// Sets the kind, the program and the three values; the rate stays as the
// file holds it. A character of the name that code page 932 lacks is
// written as the system writes one ("?"). The caller writes the file back.
void WriteCondition(IniFile& ini, const Condition& c, OsPort& os);

}  // namespace nocturo
