// The settings file: where it lies, its sections, keys and built-in values
// beyond the six defaults (defaults/defaults.h), and the in-memory INI object
// on it that the start-up reads and the defaults dialog writes.
//
// Writing, as the defaults dialog does it:
//   MemIniFile ini(os, SettingsPath(os.ModuleFileName()));  // loads; may throw
//   WriteDefaults(ini, values);
//   ini.UpdateFile();                                        // may throw
// Both throws are SettingsFileError, whose what() is the message for the user.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "defaults/ini_file.h"
#include "platform/os_port.h"

namespace nocturo {

// The warnings before the target; not in the defaults dialog, which keeps
// whatever the file holds there.
inline constexpr const char* kSectionNotice = "notice";
inline constexpr const char* kKeyMinutes = "minutes";  // ParseMinuteList
inline constexpr const char* kBuiltInNoticeMinutes = "5,1";

// The executable's path with its extension replaced by ".ini"; the
// extension starts at the last "." after the last "\" or ":", and a name
// without one gets ".ini" appended.
std::string SettingsPath(std::string_view exePath);

// The file exists but cannot be read, or cannot be written; the message
// names its full path, and why where the system says why.
class SettingsFileError : public std::runtime_error {
 public:
  static SettingsFileError CannotOpen(const std::string& path);
  // `reason`: the system's words for what failed, on a line of their own
  // after the message; none when empty.
  static SettingsFileError CannotCreate(const std::string& path, const std::string& reason = {});
  // The file is marked read-only, which says the user wants it as it is.
  static SettingsFileError ReadOnly(const std::string& path);

 private:
  explicit SettingsFileError(const std::string& message) : std::runtime_error(message) {}
};

// The INI object on a file, with the user's time format and the system's
// conversions of code page 932 for a file in Unicode.
class MemIniFile : public IniFile {
 public:
  // Loads the whole file; no file gives no sections. Throws CannotOpen when
  // the file is there but cannot be read.
  MemIniFile(OsPort& os, std::string path);

  // Writes the whole content back. The file is never left cut short: the
  // bytes go to a temporary file of a name of its own beside it, which then
  // takes the file's place in one step; the file keeps its attributes,
  // security and creation time. A read-only file is not written (ReadOnly).
  // When anything else fails, the file keeps what it held, the temporary
  // file is removed, and CannotCreate is thrown with the system's reason.
  void UpdateFile();

  const std::string& FileName() const { return path_; }

 private:
  class SystemCodePage : public CodePage {
   public:
    explicit SystemCodePage(OsPort& os) : os_(os) {}
    std::optional<std::string> FromUnicode(std::string_view utf8) override;
    std::string ToUnicode(std::string_view bytes) override;

   private:
    OsPort& os_;
  };

  OsPort& os_;
  std::string path_;
  SystemCodePage codePage_;
  bool existed_ = false;
};

}  // namespace nocturo
