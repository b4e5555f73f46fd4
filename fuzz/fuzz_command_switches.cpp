// Reading the switches after the action never fails on any line, and keeps
// its promises: a refused line names one of its own arguments (with the
// values taken after it) and a form; an accepted one holds only values in
// their ranges, never both /at and /in, a wake only with a sleeping action
// and a target, /cancel alone; and the moment a time of day names comes
// after the moment it is reckoned from, within a day.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/command_switches.h"
#include "fuzz_check.h"

namespace {

using nocturo::fuzz::Escaped;

constexpr nocturo::ActionSwitchInfo kActions[] = {
    {"/l", false}, {"/sd", false}, {"/r", false}, {"/sus", true}, {"/h", true}};

bool ValidTime(const nocturo::SwitchMoment& m) {
  return m.hour >= 0 && m.hour < 24 && m.minute >= 0 && m.minute < 60 && m.second >= 0 &&
         m.second < 60;
}

bool ValidMinutes(std::int32_t n) { return n >= 1 && n <= nocturo::kMaxSwitchMinutes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = "nocturo.exe " + std::string(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = nocturo::SplitCommandLine(line);
  const nocturo::ParsedCommandLine parsed = nocturo::ParseCommandLine(args, kActions);
  const auto context = [&] { return "line \"" + Escaped(line) + "\""; };
  const nocturo::CommandRequest& r = parsed.request;

  if (parsed.error) {
    FUZZ_CHECK(r.strict, context() + ": a refusal of a line read the old way");
    FUZZ_CHECK(!parsed.error->expected.empty(), context());
    // The argument named starts with one of the line's own arguments.
    bool own = false;
    for (std::size_t i = 1; i < args.size() && !own; ++i)
      own = parsed.error->argument.rfind(args[i], 0) == 0 || parsed.error->argument == "/in" ||
            parsed.error->argument == "/wake" || parsed.error->argument == "/wakein";
    FUZZ_CHECK(own, context() + " names \"" + Escaped(parsed.error->argument) + "\"");
    FUZZ_CHECK(!nocturo::CommandLineErrorMessage(*parsed.error).empty(), context());
    return 0;
  }

  FUZZ_CHECK(!(r.at && r.inMinutes), context() + ": both /at and /in");
  FUZZ_CHECK(!(r.wake && r.wakeInMinutes), context() + ": both /wake and /wakein");
  if (r.inMinutes) FUZZ_CHECK(ValidMinutes(*r.inMinutes), context());
  if (r.wakeInMinutes) FUZZ_CHECK(ValidMinutes(*r.wakeInMinutes), context());
  if (r.Wakes()) FUZZ_CHECK(r.Arms() && (r.action == "/sus" || r.action == "/h"), context());
  if (r.cancel) FUZZ_CHECK(r.action.empty() && !r.Arms() && args.size() == 2, context());
  if (!r.strict) FUZZ_CHECK(!r.Arms() && !r.Wakes() && !r.cancel, context());
  // One target: a moment or one condition, each value in its range; a wake
  // only with a moment.
  const int targets = (r.HasMoment() ? 1 : 0) + (r.afterExit ? 1 : 0) + (r.idleMinutes ? 1 : 0) +
                      (r.quietMinutes ? 1 : 0) + (r.batteryPercent ? 1 : 0);
  FUZZ_CHECK(targets <= 1, context() + ": more than one target");
  if (r.Wakes()) FUZZ_CHECK(r.HasMoment(), context());
  for (const auto& v : {r.idleMinutes, r.quietMinutes})
    if (v) FUZZ_CHECK(*v >= 1 && *v <= nocturo::kMaxConditionMinutes, context());
  if (r.batteryPercent)
    FUZZ_CHECK(*r.batteryPercent >= 1 && *r.batteryPercent <= nocturo::kMaxBatteryPercent,
               context());
  if (r.afterExit) FUZZ_CHECK(!r.afterExit->empty() && r.afterExit->front() != '/', context());

  const nocturo::TDateTime from = nocturo::EncodeDateTime(2027, 1, 2, 22, 0, 30);
  for (const auto* m : {r.at ? &*r.at : nullptr, r.wake ? &*r.wake : nullptr}) {
    if (!m) continue;
    FUZZ_CHECK(ValidTime(*m), context());
    if (m->hasDate) continue;
    const std::int64_t ahead = nocturo::ToMilliseconds(nocturo::ResolveSwitchMoment(*m, from)) -
                               nocturo::ToMilliseconds(from);
    FUZZ_CHECK(ahead > 0 && ahead <= nocturo::kMsPerDay, context());
  }
  return 0;
}
