// The conditions' table, their words, and the watch that reads, at each tick,
// what each one waits for: a process handle's end, the user's idle time, the
// network's byte counters, the battery.
#include "main/condition.h"

#include <algorithm>

#include "core/command_switches.h"
#include "settings/ini_values.h"

namespace nocturo {
namespace {

constexpr std::int64_t kFileTimeUnitsPerMs = 10000;
constexpr std::int64_t kMillisecondsInMinute = 60 * 1000;
constexpr std::int64_t kNetworkReadMs = 5000;

const std::vector<ConditionKindRow> kKinds = {
    {ConditionKind::Moment, "moment", "予定時間になったら", "", "", 0, 0},
    {ConditionKind::ProgramEnds, "afterexit", "プログラム終了後", "", "終わりを待つプログラム", 0,
     0},
    {ConditionKind::UserIdle, "idle", "操作がなくなったら", "分", "操作がない時間（分）", 1,
     kMaxConditionMinutes},
    {ConditionKind::NetworkQuiet, "netquiet", "ダウンロード終了後", "分",
     "通信が止まってからの時間（分）", 1, kMaxConditionMinutes},
    {ConditionKind::BatteryLow, "battery", "バッテリー低下時", "%", "バッテリー残量（%）", 1,
     kMaxBatteryPercent},
};

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 10 &&
         std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

const std::vector<ConditionKindRow>& ConditionKinds() { return kKinds; }

const ConditionKindRow& RowOf(ConditionKind kind) {
  for (const ConditionKindRow& row : kKinds)
    if (row.kind == kind) return row;
  return kKinds.front();
}

const ConditionKindRow* RowOfKey(const std::string& key) {
  for (const ConditionKindRow& row : kKinds)
    if (ImageNameKey(key) == row.key) return &row;
  return nullptr;
}

std::int32_t* ValueSlot(Condition& c) {
  switch (c.kind) {
    case ConditionKind::UserIdle:
      return &c.idleMinutes;
    case ConditionKind::NetworkQuiet:
      return &c.quietMinutes;
    case ConditionKind::BatteryLow:
      return &c.batteryPercent;
    default:
      return nullptr;
  }
}

std::int32_t ValueOf(const Condition& c) {
  const std::int32_t* v = ValueSlot(const_cast<Condition&>(c));
  return v ? *v : 0;
}

std::string ConditionWords(const Condition& c) {
  const std::string n = std::to_string(ValueOf(c));
  switch (c.kind) {
    case ConditionKind::ProgramEnds:
      return (AllDigits(c.program) ? "プロセス " + c.program : c.program) + " の終了後";
    case ConditionKind::UserIdle:
      return "操作がなくなって" + n + "分後";
    case ConditionKind::NetworkQuiet:
      return "ダウンロードが終わって" + n + "分後";
    case ConditionKind::BatteryLow:
      return "バッテリー残量" + n + "%以下";
    case ConditionKind::Moment:
      break;
  }
  return "";
}

std::optional<std::int32_t> ParseConditionValue(ConditionKind kind, const std::string& text) {
  const ConditionKindRow& row = RowOf(kind);
  // Decimal digits only: a minute or a per cent typed as "$A" is no value.
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (!AllDigits(trimmed)) return std::nullopt;
  const std::optional<std::int32_t> v = ParseInteger(trimmed);
  if (!v || *v < row.min || *v > row.max) return std::nullopt;
  return v;
}

std::string ImageNameKey(const std::string& name) {
  std::string key = name;
  for (char& ch : key)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return key;
}

bool ConditionWatch::OpenProcessesOfName() {
  const PortHandle snapshot(os_, os_.CreateToolhelp32Snapshot(kTh32csSnapProcess, 0));
  if (!snapshot) return false;
  const std::string wanted = ImageNameKey(c_.program);
  ProcessEntry entry;
  for (bool more = os_.Process32FirstW(snapshot.Get(), entry); more;
       more = os_.Process32NextW(snapshot.Get(), entry)) {
    if (ImageNameKey(entry.szExeFile) != wanted) continue;
    if (std::find(processIds_.begin(), processIds_.end(), entry.th32ProcessID) != processIds_.end())
      continue;
    auto process = std::make_unique<PortHandle>(
        os_, os_.OpenProcess(kSynchronize, false, entry.th32ProcessID));
    // One that cannot be waited on (another user's, say) would let the wait
    // end while it still runs.
    if (!*process) return false;
    processes_.push_back(std::move(process));
    processIds_.push_back(entry.th32ProcessID);
  }
  return true;
}

bool ConditionWatch::ProcessesEnded() {
  // A wait of no time on each handle: the process has ended when its handle
  // is signalled. No list of processes is read while any still runs.
  for (const auto& process : processes_)
    if (os_.WaitForSingleObject(process->Get(), 0) != kWaitObject0) return false;
  if (AllDigits(c_.program)) return true;
  // All that ran at arming have ended: one more look, for one of the same
  // name started since (an installer's second stage, a restarted program).
  if (!OpenProcessesOfName()) return false;
  for (const auto& process : processes_)
    if (os_.WaitForSingleObject(process->Get(), 0) != kWaitObject0) return false;
  return true;
}

std::optional<std::string> ConditionWatch::Begin(const Condition& c, std::int64_t utc) {
  End();
  c_ = c;
  switch (c.kind) {
    case ConditionKind::Moment:
      break;
    case ConditionKind::ProgramEnds: {
      if (c.program.empty()) return "終わりを待つプログラムを選んでください。";
      if (AllDigits(c.program)) {
        std::uint64_t digits = 0;
        for (char ch : c.program) digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
        const auto pid = static_cast<std::uint32_t>(digits);
        auto process = std::make_unique<PortHandle>(os_, os_.OpenProcess(kSynchronize, false, pid));
        if (!*process || os_.WaitForSingleObject(process->Get(), 0) == kWaitObject0)
          return "プロセス " + c.program + " は動いていないため、終わりを待てません。";
        processes_.push_back(std::move(process));
        processIds_.push_back(pid);
      } else {
        const bool opened = OpenProcessesOfName();
        if (!opened || processes_.empty()) {
          const std::string why =
              opened ? "は動いていないため" : "の終わりを知ることができないため";
          End();
          return c.program + " " + why + "、終わりを待てません。";
        }
      }
      break;
    }
    case ConditionKind::UserIdle:
      if (!os_.IdleMilliseconds())
        return "最後に操作された時刻を読み取れないため、この条件では設定できません。";
      break;
    case ConditionKind::NetworkQuiet: {
      const std::optional<std::uint64_t> octets = os_.NetworkOctets();
      if (!octets) return "ネットワークの通信量を読み取れないため、この条件では設定できません。";
      lastOctets_ = *octets;
      lastUtc_ = utc;
      busy_ = false;
      quietSince_ = 0;
      break;
    }
    case ConditionKind::BatteryLow: {
      PowerStatus power;
      if (!os_.GetSystemPowerStatus(power))
        return "電源の状態を読み取れないため、この条件では設定できません。";
      if (power.BatteryFlag == kBatteryFlagNoBattery || power.BatteryFlag == kBatteryFlagUnknown ||
          power.BatteryLifePercent == kBatteryPercentUnknown)
        return "このコンピューターにはバッテリーがない（または残量がわからない）ため、この条件では"
               "設定できません。";
      break;
    }
  }
  watching_ = true;
  return std::nullopt;
}

bool ConditionWatch::Met(std::int64_t utc) {
  if (!watching_) return false;
  switch (c_.kind) {
    case ConditionKind::Moment:
      return false;
    case ConditionKind::ProgramEnds:
      return ProcessesEnded();
    case ConditionKind::UserIdle: {
      const std::optional<std::uint32_t> idle = os_.IdleMilliseconds();
      return idle && *idle >= static_cast<std::uint64_t>(c_.idleMinutes) * kMillisecondsInMinute;
    }
    case ConditionKind::NetworkQuiet: {
      // The interface table is the dearest reading (under Wine a walk of
      // every interface through its proxy): once in five seconds is enough
      // for a wait counted in minutes, and the rate is the average over them.
      const std::int64_t elapsedMs = (utc - lastUtc_) / kFileTimeUnitsPerMs;
      if (elapsedMs < kNetworkReadMs) return false;
      const std::optional<std::uint64_t> octets = os_.NetworkOctets();
      if (!octets) return false;
      // A counter that went back (an interface gone) starts the count again.
      const std::uint64_t bytes = *octets >= lastOctets_ ? *octets - lastOctets_ : 0;
      const std::int64_t busyUntil = lastUtc_;
      lastOctets_ = *octets;
      lastUtc_ = utc;
      const std::uint64_t threshold = static_cast<std::uint64_t>(std::max(c_.quietKBps, 1)) * 1024 *
                                      static_cast<std::uint64_t>(elapsedMs) / 1000;
      if (bytes >= threshold) {
        busy_ = true;
        quietSince_ = 0;
        return false;
      }
      // A network quiet from the start is not a download that ended.
      if (!busy_) return false;
      // Quiet from the end of the last busy reading.
      if (quietSince_ == 0) quietSince_ = busyUntil;
      return (utc - quietSince_) / kFileTimeUnitsPerMs >=
             static_cast<std::int64_t>(c_.quietMinutes) * kMillisecondsInMinute;
    }
    case ConditionKind::BatteryLow: {
      PowerStatus power;
      // The mains plugged in again: the battery is no reason to act.
      return os_.GetSystemPowerStatus(power) && power.ACLineStatus == kAcLineOffline &&
             power.BatteryLifePercent != kBatteryPercentUnknown &&
             power.BatteryLifePercent <= c_.batteryPercent;
    }
  }
  return false;
}

void ConditionWatch::End() {
  processes_.clear();
  processIds_.clear();
  watching_ = false;
}

}  // namespace nocturo
