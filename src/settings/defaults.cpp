#include "settings/defaults.h"

#include "settings/ini_file.h"

namespace nocturo {
namespace {

std::string ReadEntry(const IniFile& ini, const TextDefault& e) {
  return ini.ReadString(e.section, e.key, e.builtIn);
}
std::int32_t ReadEntry(const IniFile& ini, const CountDefault& e) {
  return ini.ReadInteger(e.section, e.key, e.builtIn);
}
TDateTime ReadEntry(const IniFile& ini, const TimeDefault& e) {
  return ini.ReadTime(e.section, e.key, e.builtIn);
}

void WriteEntry(IniFile& ini, const TextDefault& e, const std::string& value) {
  ini.WriteString(e.section, e.keyWritten, value);
}
void WriteEntry(IniFile& ini, const CountDefault& e, std::int32_t value) {
  ini.WriteInteger(e.section, e.keyWritten, value);
}
void WriteEntry(IniFile& ini, const TimeDefault& e, TDateTime value) {
  ini.WriteTime(e.section, e.keyWritten, value);
}

}  // namespace

Defaults BuiltInDefaults() {
  Defaults values;
  for (const auto& entry : kDefaultEntries)
    std::visit([&](const auto& e) { values.*e.field = e.builtIn; }, entry);
  return values;
}

Defaults ReadDefaults(const IniFile& ini) {
  Defaults values;
  for (const auto& entry : kDefaultEntries)
    std::visit([&](const auto& e) { values.*e.field = ReadEntry(ini, e); }, entry);
  return values;
}

void WriteDefaults(IniFile& ini, const Defaults& values) {
  for (const auto& entry : kDefaultEntries)
    std::visit([&](const auto& e) { WriteEntry(ini, e, values.*e.field); }, entry);
}

}  // namespace nocturo
