// What the command line asks for beyond the program's path: an action switch
// and the switches that may follow it, read by one table (a row per switch
// with the reader of its values), so that every bad argument takes the same
// road: one message naming it and the expected form, nothing armed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"

namespace nocturo {

// The longest wait a switch takes in minutes: a hundred years of 365 days.
inline constexpr std::int32_t kMaxSwitchMinutes = 52'560'000;
// The conditions' values: minutes of no input or of a quiet network (up to a
// day), and the battery's per cent. The main window's table of the kinds
// takes its ranges from here.
inline constexpr std::int32_t kMaxConditionMinutes = 1440;
inline constexpr std::int32_t kMaxBatteryPercent = 99;

// A moment as the command line gives it: a time of day, with or without a
// date. Without one it is the next time the clock shows that time.
struct SwitchMoment {
  bool hasDate = false;
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const SwitchMoment&) const = default;
};

// An action switch as the program's table of actions knows it: its text
// ("/sd") and whether the action can set a wake timer.
struct ActionSwitchInfo {
  std::string_view name;
  bool wakes = false;
};

struct CommandRequest {
  // The line uses a switch that came after the first ones (/at, /in, /wake,
  // /wakein, /cancel): it is read whole and strictly. Otherwise it is read
  // as it always was: argument 1 an action or ignored, argument 2 "/unc" or
  // ignored, the rest ignored.
  bool strict = false;
  std::string action;  // the action switch, lower-cased; "" for none
  bool unforced = false;
  bool cancel = false;
  std::optional<SwitchMoment> at;
  std::optional<std::int32_t> inMinutes;
  std::optional<SwitchMoment> wake;
  std::optional<std::int32_t> wakeInMinutes;
  // A condition instead of a moment (/afterexit, /idle, /netquiet,
  // /battery): at most one of them, and neither /at nor /in with it.
  std::optional<std::string> afterExit;  // an image name or a process id, as given
  std::optional<std::int32_t> idleMinutes;
  std::optional<std::int32_t> quietMinutes;
  std::optional<std::int32_t> batteryPercent;

  bool HasMoment() const { return at.has_value() || inMinutes.has_value(); }
  bool HasCondition() const {
    return afterExit.has_value() || idleMinutes.has_value() || quietMinutes.has_value() ||
           batteryPercent.has_value();
  }
  // A schedule is armed at start, without the count-down.
  bool Arms() const { return HasMoment() || HasCondition(); }
  bool Wakes() const { return wake.has_value() || wakeInMinutes.has_value(); }
};

// The argument that could not be read, as it stood ("/at 25:00", or the
// switch alone when its value is missing), and the form it should have.
struct CommandLineError {
  std::string argument;
  std::string expected;
  bool operator==(const CommandLineError&) const = default;
};

struct ParsedCommandLine {
  CommandRequest request;
  std::optional<CommandLineError> error;
};

// Reads the arguments after the program's own (args[0] is skipped). Switch
// names compare with the ASCII letters lower-cased.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   std::span<const ActionSwitchInfo> actions);

// The message the program shows for a bad command line.
std::string CommandLineErrorMessage(const CommandLineError& error);

// "H:MM" or "H:MM:SS" (hours 0 to 23, minutes and seconds of two digits).
std::optional<SwitchMoment> ParseSwitchTime(std::string_view text);
// "YYYY/MM/DD" (the month and day of one or two digits), a real day.
std::optional<SwitchMoment> ParseSwitchDate(std::string_view text);
// Whole minutes, 1 to kMaxSwitchMinutes, digits only.
std::optional<std::int32_t> ParseSwitchMinutes(std::string_view text);

// The moment a SwitchMoment names: with a date, that date and time; without,
// the first time strictly after `after` at which the clock shows it.
TDateTime ResolveSwitchMoment(const SwitchMoment& moment, TDateTime after);

}  // namespace nocturo
