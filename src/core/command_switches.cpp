/*
 * Turns the split arguments into a request, or into an error naming the argument that did not read
 * and the form expected. One switch beyond the old ones anywhere on the line selects the strict
 * reading, which stops at the first thing it cannot accept; other lines get the old, lenient
 * reading, which reports nothing. The strict reading looks each switch up in a table whose readers
 * take their values through a cursor shared with its loop. Rules between switches are checked once
 * all have been read. A clock time without a date becomes an actual moment only later, against a
 * time the caller gives.
 */
#include "core/command_switches.h"

#include <algorithm>

#include "core/command_line.h"

namespace nocturo {
namespace {

bool Digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number written with `minDigits` to `maxDigits` digits and nothing else.
std::optional<int> Number(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
  // The callers allow four digits at most, so the sum below stays far inside an int.
  if (!Digits(text) || text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// Empty parts are kept: "6::30" gives "6", "" and "30", and an empty text gives one empty part.
// The number readers then refuse them. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it has to be 1 to 12 already; ParseSwitchDate tests that
  // earlier in the same condition.
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// The values after a switch, taken one by one; what was taken goes into
// the message when they do not read.
class SwitchValues {
 public:
  SwitchValues(const std::vector<std::string>& args, std::size_t& next, std::string& taken)
      : args_(args), next_(next), taken_(taken) {}
  // At the end of the line nothing is taken and the message text stays as it was. The view
  // returned points into the argument list, which has to stay alive and unchanged.
  std::optional<std::string_view> Take() {
    if (next_ >= args_.size()) return std::nullopt;
    const std::string& value = args_[next_++];
    taken_ += ' ';
    taken_ += value;
    return std::string_view(value);
  }

 private:
  const std::vector<std::string>& args_;
  // A reference to the position of ParseStrict's loop, so the loop goes on after the last value a
  // reader took.
  std::size_t& next_;
  std::string& taken_;
};

// A time of day, or a date and then a time of day.
std::optional<SwitchMoment> ReadMoment(SwitchValues& values) {
  const auto first = values.Take();
  if (!first) return std::nullopt;
  // A time needs colons and a date needs slashes, so no value reads as both. For "2025/1/5 6:30"
  // the first value fails as a time, reads as a date, and only then is a second value taken. If
  // the first is neither, the next argument stays out of the message.
  if (auto time = ParseSwitchTime(*first)) return time;
  auto date = ParseSwitchDate(*first);
  if (!date) return std::nullopt;
  const auto second = values.Take();
  const auto time = second ? ParseSwitchTime(*second) : std::nullopt;
  if (!time) return std::nullopt;
  date->hour = time->hour;
  date->minute = time->minute;
  date->second = time->second;
  return date;
}

std::optional<std::int32_t> ReadMinutes(SwitchValues& values) {
  const auto text = values.Take();
  return text ? ParseSwitchMinutes(*text) : std::nullopt;
}

// Digits only, from 1 to `max`.
std::optional<std::int32_t> ReadWhole(SwitchValues& values, std::int32_t max) {
  const auto text = values.Take();
  // Ten digits at most keep the 64-bit sum from overflowing, whatever `max` is. The limit counts
  // leading zeros too.
  if (!text || !Digits(*text) || text->size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : *text) value = value * 10 + (c - '0');
  if (value < 1 || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// An image name ("notepad.exe"), or a process id (digits, up to 2^32 - 1);
// not another switch.
std::optional<std::string> ReadProgram(SwitchValues& values) {
  const auto text = values.Take();
  // In "/afterexit /idle 30" the program is missing; without the test for '/', "/idle" would be
  // taken as its name.
  if (!text || text->empty() || text->front() == '/') return std::nullopt;
  if (Digits(*text)) {
    if (text->size() > 10) return std::nullopt;
    // Ten digits can exceed 32 bits, so the id is summed in 64: 4294967295 passes and 4294967296
    // is refused.
    std::int64_t pid = 0;
    for (char c : *text) pid = pid * 10 + (c - '0');
    if (pid < 1 || pid > 0xFFFFFFFFll) return std::nullopt;
  }
  return std::string(*text);
}

// One row per switch that may follow the action: its name, the form the
// message asks for, and the reader that fills the request (false: the
// values did not read). A switch is one row and its reader.
struct SwitchRow {
  const char* name;
  const char* expected;
  // The readers capture nothing, so they convert to plain function pointers and the table can be
  // constexpr.
  bool (*read)(SwitchValues& values, CommandRequest& request);
  // Only the switches of old (/unc) leave the line to the old reading.
  bool old = false;
};

// Each reader stores its result before testing it, so a value that does not read leaves that field
// empty. Names must be in lower case, because they are compared with lower-cased arguments.
constexpr SwitchRow kSwitches[] = {
    {"/unc", "/unc", [](SwitchValues&, CommandRequest& r) { return r.unforced = true; }, true},
    {"/at", "/at H:MM、/at H:MM:SS または /at YYYY/MM/DD H:MM（例: /at 23:30）",
     [](SwitchValues& v, CommandRequest& r) { return (r.at = ReadMoment(v)).has_value(); }},
    {"/in", "/in 分（1～52560000 の整数。例: /in 90）",
     [](SwitchValues& v, CommandRequest& r) { return (r.inMinutes = ReadMinutes(v)).has_value(); }},
    {"/wake", "/wake H:MM または /wake YYYY/MM/DD H:MM（例: /sus /at 23:00 /wake 6:30）",
     [](SwitchValues& v, CommandRequest& r) { return (r.wake = ReadMoment(v)).has_value(); }},
    {"/wakein", "/wakein 分（1～52560000 の整数。予定時刻からの分数）",
     [](SwitchValues& v, CommandRequest& r) {
       return (r.wakeInMinutes = ReadMinutes(v)).has_value();
     }},
    {"/afterexit", "/afterexit イメージ名またはプロセスID（例: /afterexit notepad.exe）",
     [](SwitchValues& v, CommandRequest& r) { return (r.afterExit = ReadProgram(v)).has_value(); }},
    {"/idle", "/idle 分（1～1440 の整数。操作がなくなってからの分数。例: /idle 30）",
     [](SwitchValues& v, CommandRequest& r) {
       return (r.idleMinutes = ReadWhole(v, kMaxConditionMinutes)).has_value();
     }},
    {"/netquiet", "/netquiet 分（1～1440 の整数。ダウンロードが終わってからの分数。例: /netquiet 5）",
     [](SwitchValues& v, CommandRequest& r) {
       return (r.quietMinutes = ReadWhole(v, kMaxConditionMinutes)).has_value();
     }},
    {"/battery", "/battery パーセント（1～99 の整数。例: /battery 10）",
     [](SwitchValues& v, CommandRequest& r) {
       return (r.batteryPercent = ReadWhole(v, kMaxBatteryPercent)).has_value();
     }},
};

constexpr const char* kCancelSwitch = "/cancel";
constexpr const char* kCancelExpected = "/cancel（ほかの引数なしで）";
// These texts are set into the sentence CommandLineErrorMessage builds, which adds the closing
// full stop itself.
constexpr const char* kActionExpected =
    "はじめに /l、/r、/sd、/sus、/h のどれか（例: /sd /at 23:30、/r /in 90）";
constexpr const char* kOneTargetExpected = "/at か /in のどちらか一つ";
constexpr const char* kOneConditionExpected =
    "/at、/in、/afterexit、/idle、/netquiet、/battery のどれか一つ";
constexpr const char* kOneWakeExpected = "/wake か /wakein のどちらか一つ";
constexpr const char* kWakeNeedsTargetExpected = "/wake と /wakein は /at か /in のあと";
constexpr const char* kWakeNeedsSleepExpected = "/wake と /wakein は /sus か /h のあと";

// Returns the row's own address in the static table, which lets ParseStrict recognise a repeated
// switch by comparing pointers.
const SwitchRow* RowOf(std::string_view name) {
  for (const SwitchRow& row : kSwitches)
    if (name == row.name) return &row;
  return nullptr;
}

const ActionSwitchInfo* ActionOf(std::string_view name, std::span<const ActionSwitchInfo> actions) {
  for (const ActionSwitchInfo& a : actions)
    if (name == a.name) return &a;
  return nullptr;
}

// The list of names comes from the table, so a new row appears in this message by itself.
std::string UnknownSwitchExpected() {
  std::string text = std::string(kActionExpected) + "、そのあとに";
  bool first = true;
  for (const SwitchRow& row : kSwitches) {
    text += first ? " " : "、";
    text += row.name;
    first = false;
  }
  return text + "。または " + kCancelSwitch;
}

ParsedCommandLine Fail(CommandRequest request, std::string argument, std::string expected) {
  return {std::move(request), CommandLineError{std::move(argument), std::move(expected)}};
}

// Needs args[1]: ParseCommandLine calls this only after finding a switch at index 1 or later.
ParsedCommandLine ParseStrict(const std::vector<std::string>& args,
                              std::span<const ActionSwitchInfo> actions) {
  CommandRequest request;
  request.strict = true;
  const std::string first = LowerAscii(args[1]);
  if (first == kCancelSwitch) {
    if (args.size() > 2) return Fail(request, args[2], kCancelExpected);
    request.cancel = true;
    return {request, std::nullopt};
  }
  const ActionSwitchInfo* action = ActionOf(first, actions);
  if (!action) return Fail(request, args[1], kActionExpected);
  request.action = first;

  std::vector<const SwitchRow*> seen;
  std::vector<std::string> spelled;  // each seen switch as the line has it
  std::size_t next = 2;
  while (next < args.size()) {
    const std::string name = LowerAscii(args[next]);
    // Starts as the switch in its own spelling and grows with each value taken, so a failed "/at
    // 25:00" is reported whole.
    std::string taken = args[next++];
    if (name == kCancelSwitch) return Fail(request, taken, kCancelExpected);
    const SwitchRow* row = RowOf(name);
    if (!row) return Fail(request, taken, UnknownSwitchExpected());
    // Rows are compared, not spellings, so "/AT" after "/at" counts as a repeat.
    if (std::find(seen.begin(), seen.end(), row) != seen.end())
      return Fail(request, taken, std::string(row->name) + " は一度だけ");
    seen.push_back(row);
    // Copied before the reader adds its values, so `spelled` holds the bare switch, at the same
    // index as its row in `seen`.
    spelled.push_back(taken);
    SwitchValues values(args, next, taken);
    if (!row->read(values, request)) return Fail(request, taken, row->expected);
  }

  if (request.at && request.inMinutes) return Fail(request, "/in", kOneTargetExpected);
  // The first condition named after another target is the one refused.
  if (request.HasCondition()) {
    // A moment counts as the first target, so any condition beside it is refused. With conditions
    // alone, "/idle 30 /battery 10" counts 1 at /idle and 2 at /battery, and the message names
    // /battery.
    int targets = request.HasMoment() ? 1 : 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const std::string_view n = seen[i]->name;
      if (n != "/afterexit" && n != "/idle" && n != "/netquiet" && n != "/battery") continue;
      if (++targets > 1) return Fail(request, spelled[i], kOneConditionExpected);
    }
  }
  if (request.wake && request.wakeInMinutes) return Fail(request, "/wakein", kOneWakeExpected);
  // Both being set was refused just above, so whenever a wake is asked for this names the one
  // given.
  const char* wakeName = request.wake ? "/wake" : "/wakein";
  if (request.Wakes() && !action->wakes) return Fail(request, wakeName, kWakeNeedsSleepExpected);
  if (request.Wakes() && !request.HasMoment())
    return Fail(request, wakeName, kWakeNeedsTargetExpected);
  return {request, std::nullopt};
}

}  // namespace

std::optional<SwitchMoment> ParseSwitchTime(std::string_view text) {
  const auto parts = SplitAt(text, ':');
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  const auto hour = Number(parts[0], 1, 2);
  const auto minute = Number(parts[1], 2, 2);
  // Missing seconds are zero, but seconds that are begun must be complete: "23:30" reads, while
  // "23:30:" has an empty third part and is refused.
  const auto second = parts.size() == 3 ? Number(parts[2], 2, 2) : std::optional<int>(0);
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
    return std::nullopt;
  SwitchMoment m;
  m.hour = *hour;
  m.minute = *minute;
  m.second = *second;
  return m;
}

std::optional<SwitchMoment> ParseSwitchDate(std::string_view text) {
  const auto parts = SplitAt(text, '/');
  if (parts.size() != 3) return std::nullopt;
  // Four digits exactly bound the year at 9999. The month is tested before DaysInMonth is called,
  // and the || stops there if it is out of range. 2024/2/29 is accepted; 1900/2/29 is not, as 1900
  // is no leap year.
  const auto year = Number(parts[0], 4, 4);
  const auto month = Number(parts[1], 1, 2);
  const auto day = Number(parts[2], 1, 2);
  // The date pickers' years.
  if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month))
    return std::nullopt;
  SwitchMoment m;
  m.hasDate = true;
  m.year = *year;
  m.month = *month;
  m.day = *day;
  return m;
}

std::optional<std::int32_t> ParseSwitchMinutes(std::string_view text) {
  if (!Digits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Testing after every digit stops the sum as soon as it passes the limit, so a text of any
    // length cannot overflow it. Leading zeros are harmless: "0090" is 90.
    if (value > kMaxSwitchMinutes) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

TDateTime ResolveSwitchMoment(const SwitchMoment& m, TDateTime after) {
  // A moment with a date is taken as given, even if it lies before `after`.
  if (m.hasDate) return EncodeDateTime(m.year, m.month, m.day, m.hour, m.minute, m.second);
  const std::int64_t day = ToMilliseconds(DateOf(after));
  const std::int64_t same = day + ToMilliseconds(EncodeTime(m.hour, m.minute, m.second));
  // A bare time means its next occurrence, strictly later than `after`. At 23:00, "6:30" is
  // tomorrow morning; at exactly 6:30:00 it is also tomorrow's, not the present moment.
  return FromMilliseconds(same > ToMilliseconds(after) ? same : same + kMsPerDay);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   std::span<const ActionSwitchInfo> actions) {
  bool strict = false;
  // The whole line is scanned before anything is read, so a newer switch in any place makes all of
  // it strict. "/sd /unc" stays with the old reading, and so does a line whose words are all
  // unknown.
  for (std::size_t i = 1; i < args.size() && !strict; ++i) {
    const std::string name = LowerAscii(args[i]);
    const SwitchRow* row = RowOf(name);
    strict = name == kCancelSwitch || (row && !row->old);
  }
  if (strict) return ParseStrict(args, actions);

  // As it always was: only argument 1 chooses an action, only argument 2
  // switches forcing off, everything else is left alone.
  CommandRequest request;
  if (args.size() > 1 && ActionOf(LowerAscii(args[1]), actions))
    request.action = LowerAscii(args[1]);
  // Does not depend on argument 1 having named an action.
  request.unforced = args.size() > 2 && LowerAscii(args[2]) == "/unc";
  return {request, std::nullopt};
}

// The argument may hold a switch together with the values taken after it, as ParseStrict gathered
// them.
std::string CommandLineErrorMessage(const CommandLineError& error) {
  return "コマンドラインの「" + error.argument +
         "」を読み取れませんでした。\n次の形で指定してください: " + error.expected +
         "。\n何も設定せずに終了します。";
}

}  // namespace nocturo
