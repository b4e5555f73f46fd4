// The six defaults and the warning minutes from the settings file beside the
// executable.
#include "main/Untnocturo.h"
#include "main/condition_settings.h"
#include "settings/defaults.h"
#include "settings/ini_values.h"
#include "settings/settings_file.h"

namespace nocturo {
namespace {
std::vector<std::int32_t> BuiltInNoticeMinutes() { return *ParseMinuteList(kBuiltInNoticeMinutes); }
}  // namespace

void Tfrmnocturo::IniRead() {
  // Loading throws before any field is set when the file cannot be read.
  const MemIniFile ini(os_, SettingsPath(os_.ModuleFileName()));
  Defaults& defaults = *this;
  defaults = ReadDefaults(ini);
  // A list that cannot be read is a slip of the user's: the usual warnings,
  // rather than none.
  NoticeMinutes =
      ParseMinuteList(ini.ReadString(kSectionNotice, kKeyMinutes, kBuiltInNoticeMinutes))
          .value_or(BuiltInNoticeMinutes());
  // What the schedule waits for by default; the window shows it.
  DefCondition = ReadCondition(ini, os_);
  WaitCondition = DefCondition;
  ShowCondition();
  if (WaitCondition.kind == ConditionKind::ProgramEnds) FillProgramList();
  // The last save stopped part-way: what is shown is what the file held
  // before it, and the user should know that.
  if (ini.ReadFromBackup()) app_.ShowMessage(BackupReadNotice(ini.FileName()));
}

void Tfrmnocturo::UseBuiltInDefaults() {
  Defaults& defaults = *this;
  defaults = BuiltInDefaults();
  NoticeMinutes = BuiltInNoticeMinutes();
  DefCondition = WaitCondition = Condition{};
  ShowCondition();
}

}  // namespace nocturo
