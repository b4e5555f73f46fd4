// The settings file: where it lies, its sections, keys and built-in values
// beyond the six defaults (settings/defaults.h), and the in-memory INI object
// on it that the start-up reads and the defaults dialog writes.
//
// Writing, as the defaults dialog does it:
//   MemIniFile ini(os, SettingsPath(os.ModuleFileName()));  // loads; may throw
//   WriteDefaults(ini, values);
//   ini.UpdateFile();                                        // may throw
// Both throws are SettingsFileError, whose what() is the message for the user.
//
// A file with more than one name (a hard link, as package managers keep a
// portable program's settings across its updates) or reached through a
// symbolic link is written in place, so that every name keeps seeing it; the
// previous content waits meanwhile in SettingsBackupPath's file, and a load
// that finds that file reads it instead (the save did not finish) and says so
// (ReadFromBackup).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/datetime.h"
#include "settings/ini_file.h"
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

// What a load from the backup tells the user, with the file's and the
// backup's paths.
std::string BackupReadNotice(const std::string& iniPath);

// Where a save in place keeps the file's previous content until it is done:
// beside it, its name and ".previous".
std::string SettingsBackupPath(const std::string& iniPath);

// The file exists but cannot be read, or cannot be written; the message
// names its full path, and why where the system says why. On std::exception
// with its own text: std::runtime_error would link the runtime's second
// (copy-on-write) string for its message.
class SettingsFileError : public std::exception {
 public:
  // `reason`: the system's words for what failed, on a line of their own
  // after the message; none when empty.
  static SettingsFileError CannotOpen(const std::string& path, const std::string& reason = {});
  static SettingsFileError CannotCreate(const std::string& path, const std::string& reason = {});
  // A save in place stopped part-way and the previous content could not be
  // put back: it is in `backup`, which the next start reads.
  static SettingsFileError Interrupted(const std::string& path, const std::string& backup,
                                       const std::string& reason);
  // Saved, but the previous content's backup could not be removed: the next
  // start reads that (and says so) rather than what was saved.
  static SettingsFileError BackupLeft(const std::string& path, const std::string& backup,
                                      const std::string& reason);
  // The file is marked read-only, which says the user wants it as it is.
  static SettingsFileError ReadOnly(const std::string& path);

  const char* what() const noexcept override { return message_.c_str(); }

 private:
  explicit SettingsFileError(std::string message) : message_(std::move(message)) {}
  std::string message_;
};

// The INI object on a file, with the user's time format and the system's
// conversions of code page 932 for a file in Unicode.
class MemIniFile : public IniFile {
 public:
  // Loads the whole file, or its backup when a save in place left one; no
  // file gives no sections. Throws CannotOpen when the file (or the backup)
  // is there but cannot be read.
  MemIniFile(OsPort& os, std::string path);

  // Writes the whole content back; a read-only file is not written
  // (ReadOnly). The bytes first go to a temporary file of a name of the
  // program's own beside it, made new and flushed to the disk. A file of one
  // name then has that file take its place in one step (a rename), with the
  // user's attributes (hidden, system) and its creation time; a file of more
  // names, or behind a symbolic link, keeps its previous content in the
  // backup and is written in place, then the backup goes. When anything
  // fails, the file holds the old content or the new, nothing the program
  // made stays but the backup of a save in place that stopped part-way, and
  // the error names the system's reason of the call that failed.
  void UpdateFile();

  const std::string& FileName() const { return path_; }
  // The content came from the backup of a save that did not finish.
  bool ReadFromBackup() const { return fromBackup_; }

 private:
  // The system's conversions between UTF-8 and code page 932 (whatever the
  // system's own ANSI code page): a file in Unicode is read and written as
  // the Japanese one it stands for.
  class CodePage932 : public CodePage {
   public:
    explicit CodePage932(OsPort& os) : os_(os) {}
    std::optional<std::string> FromUnicode(std::string_view utf8) override;
    std::string ToUnicode(std::string_view bytes) override;

   private:
    OsPort& os_;
  };

  std::string Reason(FileError error) const;
  // A file beside the settings file, of a name nothing there has yet, made
  // with `bytes` on the disk; its path in `name`.
  FileError CreateTemporary(const std::string& bytes, std::uint32_t attributes,
                            std::int64_t creationTime, std::string& name);
  void WriteByRename(const std::string& text, const FileInformation* info);
  void WriteInPlace(const std::string& text);

  OsPort& os_;
  std::string path_;
  CodePage932 codePage_;
  bool existed_ = false;
  bool fromBackup_ = false;
  std::string loaded_;  // the bytes as loaded: the previous content of a save in place
};

}  // namespace nocturo
