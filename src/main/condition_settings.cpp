/*
 * Carries a Condition between the settings file and memory. Reading and writing walk the same
 * table of member pointers for the three ranged values, so each key stays paired with its field,
 * while the kind, the program's name and the rate are handled separately.
 */
#include "main/condition_settings.h"

#include "settings/ini_values.h"

namespace nocturo {
namespace {

// Each kind's value and the key it is kept under.
struct ValueKey {
  ConditionKind kind;
  const char* key;
  std::int32_t Condition::*value;
};
constexpr ValueKey kValueKeys[] = {
    {ConditionKind::UserIdle, kKeyIdle, &Condition::idleMinutes},
    {ConditionKind::NetworkQuiet, kKeyNetQuiet, &Condition::quietMinutes},
    {ConditionKind::BatteryLow, kKeyBattery, &Condition::batteryPercent},
};

// Kept out of line: one copy rather than four, for the exe's size.
[[gnu::noinline]] std::int32_t InRange(const IniFile& ini, const char* key, std::int32_t min,
                                       std::int32_t max, std::int32_t builtIn) {
  const std::int32_t v = ini.ReadInteger(kSectionCondition, key, builtIn);
  // An outlying number is replaced, not clamped: a rate of 0 gives 50, not 1.
  return v >= min && v <= max ? v : builtIn;
}

// Only a name beyond ASCII needs the system's conversion.
bool Ascii(const std::string& s) {
  // Where char is signed, a byte such as 0x83 is negative and would pass for ASCII without the
  // cast.
  for (const char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

}  // namespace

Condition ReadCondition(const IniFile& ini, OsPort& os) {
  Condition c;
  const ConditionKindRow* row = RowOfKey(ini.ReadString(kSectionCondition, kKeyKind, ""));
  c.kind = row ? row->kind : ConditionKind::Moment;
  c.program = ini.ReadString(kSectionCondition, kKeyProgram, "");
  if (!Ascii(c.program)) c.program = os.CodePageToUtf8(kShiftJisCodePage, c.program);
  for (const ValueKey& v : kValueKeys) {
    const ConditionKindRow& of = RowOf(v.kind);
    // The field still holds Condition's initial value here, which makes it the fallback for its
    // own reading.
    c.*v.value = InRange(ini, v.key, of.min, of.max, c.*v.value);
  }
  c.quietKBps = InRange(ini, kKeyRate, 1, kMaxRate, c.quietKBps);
  return c;
}

void WriteCondition(IniFile& ini, const Condition& c, OsPort& os) {
  ini.WriteString(kSectionCondition, kKeyKind, RowOf(c.kind).key);
  if (Ascii(c.program))
    ini.WriteString(kSectionCondition, kKeyProgram, c.program);
  else
    ini.WriteString(kSectionCondition, kKeyProgram,
                    os.Utf8ToCodePage(kShiftJisCodePage, c.program));
  // Values of the kinds not chosen are written too, so a later change of kind finds them.
  for (const ValueKey& v : kValueKeys) ini.WriteInteger(kSectionCondition, v.key, c.*v.value);
}

}  // namespace nocturo
