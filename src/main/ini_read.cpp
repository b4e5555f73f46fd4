// The six defaults from the settings file beside the executable.
#include "defaults/settings_file.h"
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::IniRead() {
  // Loading throws before any field is set when the file cannot be read.
  const MemIniFile ini(os_, SettingsPath(os_.ModuleFileName()));
  DefCommand = ini.ReadString(kSectionDefault, kKeyCommand, kBuiltInCommand);
  DefCount = ini.ReadInteger(kSectionDefault, kKeyCount, kBuiltInCount);
  DefTime = ini.ReadTime(kSectionDefault, kKeyTime, kBuiltInTime);
  DefWakeTime = ini.ReadTime(kSectionWakeup, kKeyTime, kBuiltInWakeTime);
  DefMode = ini.ReadString(kSectionDefault, kKeyMode, kBuiltInMode);
  DefWakeMode = ini.ReadString(kSectionWakeup, kKeyMode, kBuiltInMode);
}

void Tfrmnocturo::UseBuiltInDefaults() {
  DefCommand = kBuiltInCommand;
  DefCount = kBuiltInCount;
  DefTime = kBuiltInTime;
  DefWakeTime = kBuiltInWakeTime;
  DefMode = kBuiltInMode;
  DefWakeMode = kBuiltInMode;
}

}  // namespace nocturo
