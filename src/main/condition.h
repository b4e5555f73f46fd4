// The conditions besides the moment: what the user chose the schedule to
// wait for, and the watch that tells, at each tick of the waiting schedule,
// whether it has come. Portable: every reading comes through the port.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os_port.h"
#include "platform/port_handle.h"

namespace nocturo {

enum class ConditionKind { Moment, ProgramEnds, UserIdle, NetworkQuiet, BatteryLow };

struct Condition {
  ConditionKind kind = ConditionKind::Moment;
  // ProgramEnds: an image name ("notepad.exe", any letter case), or a
  // process id in decimal for that one process.
  std::string program;
  std::int32_t idleMinutes = 10;
  std::int32_t quietMinutes = 5;
  std::int32_t batteryPercent = 10;
  // NetworkQuiet: below this many KB (1024 bytes) a second the network is
  // quiet; the settings file may set it.
  std::int32_t quietKBps = 50;
  bool operator==(const Condition&) const = default;
};

// The one table of the kinds: the settings file's word, the main window's
// item, the unit beside the value, what a screen reader calls the value,
// and the value's range. Moment first, in the order of the window's list.
struct ConditionKindRow {
  ConditionKind kind;
  const char* key;        // "moment", "afterexit", "idle", "netquiet", "battery"
  const char* item;       // the list's words
  const char* unit;       // beside the value box; "" when there is none
  const char* valueName;  // the value box's name for a screen reader
  std::int32_t min, max;  // of the value; 0, 0 when it has none
};
const std::vector<ConditionKindRow>& ConditionKinds();
const ConditionKindRow& RowOf(ConditionKind kind);
const ConditionKindRow* RowOfKey(const std::string& key);

// The condition's value in minutes or per cent, as the window and the
// switches set it; nothing for the moment and a program.
std::int32_t* ValueSlot(Condition& c);
std::int32_t ValueOf(const Condition& c);

// The words for the condition in the tip and the messages, after the action
// ("notepad.exe の終了後", "操作がなくなって10分後").
std::string ConditionWords(const Condition& c);

// A value as typed: a whole number in the kind's range, or nothing.
std::optional<std::int32_t> ParseConditionValue(ConditionKind kind, const std::string& text);

// The program's image name as a user compares it: ASCII letters lower-cased.
std::string ImageNameKey(const std::string& name);

class ConditionWatch {
 public:
  explicit ConditionWatch(OsPort& os) : os_(os) {}
  ConditionWatch(const ConditionWatch&) = delete;
  ConditionWatch& operator=(const ConditionWatch&) = delete;

  // Takes what the wait starts from (the program's processes, the counters);
  // nothing when it can wait, otherwise why it cannot, for the user, with
  // nothing held. `utc` is the UTC clock in FILETIME units.
  std::optional<std::string> Begin(const Condition& c, std::int64_t utc);
  // At a tick: whether the condition has come.
  bool Met(std::int64_t utc);
  // Lets go of what Begin took.
  void End();
  bool Watching() const { return watching_; }

 private:
  // The processes of the program's name now running, opened to wait on;
  // false when one of them cannot be.
  bool OpenProcessesOfName();
  bool ProcessesEnded();

  OsPort& os_;
  Condition c_;
  bool watching_ = false;
  std::vector<std::unique_ptr<PortHandle>> processes_;
  std::vector<std::uint32_t> processIds_;
  // NetworkQuiet: the last reading, whether the network has been busy since
  // arming, and since when it has been quiet (0: not quiet).
  std::uint64_t lastOctets_ = 0;
  std::int64_t lastUtc_ = 0;
  bool busy_ = false;
  std::int64_t quietSince_ = 0;
};

}  // namespace nocturo
