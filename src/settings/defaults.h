// The six defaults of the settings file: the values the start-up reads into
// the main window and the defaults dialog writes, each with its section, its
// key and the value that stands in for a missing entry or one that does not
// convert. kDefaultEntries is the one place these are stated.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/datetime.h"

namespace nocturo {

class IniFile;

// The sections that hold the six; the settings file has others.
inline constexpr const char* kSectionDefault = "default";
inline constexpr const char* kSectionWakeup = "wakeup";

// The command a file without one stands for: the code of an action of the
// main window's table (main/actions.h) that the defaults dialog offers; a
// test holds the two together.
inline constexpr const char* kDefaultCommand = "shutdown";

// The two modes of a time: a duration counted from now, and a time of day.
// A mode other than kModeAfter counts as a time of day.
inline constexpr const char* kModeAfter = "after";
inline constexpr const char* kModeJust = "just";

// The six values, under the main window's names for its default fields,
// which it takes from here. Zero or empty until they are read.
struct Defaults {
  std::string DefCommand;     // an action code; read as it stands, never checked
  std::int32_t DefCount = 0;  // seconds of count-down
  TDateTime DefTime = 0;      // of the target: a time of day or a duration, after DefMode
  TDateTime DefWakeTime = 0;  // of the wake-up, after DefWakeMode
  std::string DefMode;        // kModeAfter or kModeJust, or whatever the file holds
  std::string DefWakeMode;
  bool operator==(const Defaults&) const = default;
};

// One default in the file. Keys are read in lower case and two are written
// with a capital; names match case-blind, so both meet the same entries.
template <typename Value, typename BuiltIn = Value>
struct DefaultEntry {
  Value Defaults::*field;
  const char* section;
  const char* key;         // as read
  const char* keyWritten;  // as written
  BuiltIn builtIn;
};
using TextDefault = DefaultEntry<std::string, const char*>;
using CountDefault = DefaultEntry<std::int32_t>;
using TimeDefault = DefaultEntry<TDateTime>;

// In the order the defaults dialog writes them, which is their order in a
// file it makes.
inline constexpr std::variant<TextDefault, CountDefault, TimeDefault> kDefaultEntries[] = {
    TextDefault{&Defaults::DefCommand, kSectionDefault, "command", "command", kDefaultCommand},
    CountDefault{&Defaults::DefCount, kSectionDefault, "count", "Count", 15},
    TimeDefault{&Defaults::DefTime, kSectionDefault, "time", "Time",
                30.0 * kMsPerMinute / kMsPerDay},  // 0:30:00
    TextDefault{&Defaults::DefMode, kSectionDefault, "mode", "mode", kModeAfter},
    TimeDefault{&Defaults::DefWakeTime, kSectionWakeup, "time", "Time",
                60.0 * kMsPerMinute / kMsPerDay},  // 1:00:00
    TextDefault{&Defaults::DefWakeMode, kSectionWakeup, "mode", "mode", kModeAfter},
};

// The six built-in values, as a missing file gives them.
Defaults BuiltInDefaults();

// The six values from the file, each its built-in value where the file has
// none that converts.
Defaults ReadDefaults(const IniFile& ini);

// Sets the six entries in the table's order, under the written keys; the
// times as their time of day. The caller writes the file back.
void WriteDefaults(IniFile& ini, const Defaults& values);

}  // namespace nocturo
