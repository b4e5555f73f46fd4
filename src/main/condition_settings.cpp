#include "main/condition_settings.h"

#include "defaults/ini_values.h"

namespace nocturo {
namespace {

std::int32_t InRange(const IniFile& ini, const char* key, std::int32_t min, std::int32_t max,
                     std::int32_t builtIn) {
  const std::int32_t v = ini.ReadInteger(kSectionCondition, key, builtIn);
  return v >= min && v <= max ? v : builtIn;
}

}  // namespace

Condition ReadCondition(const IniFile& ini) {
  Condition c;
  const ConditionKindRow* row = RowOfKey(ini.ReadString(kSectionCondition, kKeyKind, ""));
  c.kind = row ? row->kind : ConditionKind::Moment;
  c.program = ini.ReadString(kSectionCondition, kKeyProgram, "");
  const ConditionKindRow& idle = RowOf(ConditionKind::UserIdle);
  const ConditionKindRow& quiet = RowOf(ConditionKind::NetworkQuiet);
  const ConditionKindRow& battery = RowOf(ConditionKind::BatteryLow);
  c.idleMinutes = InRange(ini, kKeyIdle, idle.min, idle.max, c.idleMinutes);
  c.quietMinutes = InRange(ini, kKeyNetQuiet, quiet.min, quiet.max, c.quietMinutes);
  c.batteryPercent = InRange(ini, kKeyBattery, battery.min, battery.max, c.batteryPercent);
  c.quietKBps = InRange(ini, kKeyRate, 1, kMaxRate, c.quietKBps);
  return c;
}

void WriteCondition(IniFile& ini, const Condition& c) {
  ini.WriteString(kSectionCondition, kKeyKind, RowOf(c.kind).key);
  ini.WriteString(kSectionCondition, kKeyProgram, c.program);
  ini.WriteInteger(kSectionCondition, kKeyIdle, c.idleMinutes);
  ini.WriteInteger(kSectionCondition, kKeyNetQuiet, c.quietMinutes);
  ini.WriteInteger(kSectionCondition, kKeyBattery, c.batteryPercent);
}

}  // namespace nocturo
