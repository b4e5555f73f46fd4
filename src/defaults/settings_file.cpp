#include "defaults/settings_file.h"

#include <utility>

namespace nocturo {

std::string SettingsPath(std::string_view exePath) {
  const std::size_t delimiter = exePath.find_last_of("\\:");
  const std::size_t dot = exePath.rfind('.');
  std::string path(exePath);
  if (dot != std::string_view::npos && (delimiter == std::string_view::npos || dot > delimiter))
    path.resize(dot);
  return path + ".ini";
}

SettingsFileError SettingsFileError::CannotOpen(const std::string& path) {
  return SettingsFileError("ファイル " + path + " は開けません");
}

SettingsFileError SettingsFileError::CannotCreate(const std::string& path) {
  return SettingsFileError("ファイル " + path + " を作成できません");
}

MemIniFile::MemIniFile(OsPort& os, std::string path)
    : IniFile(os.GetLocaleFormat()), os_(os), path_(std::move(path)) {
  std::string bytes;
  switch (os_.ReadWholeFile(path_, bytes)) {
    case FileRead::Ok:
      SetText(bytes);
      break;
    case FileRead::Missing:
      break;
    case FileRead::Unreadable:
      throw SettingsFileError::CannotOpen(path_);
  }
}

void MemIniFile::UpdateFile() {
  const std::string temporary = path_ + ".tmp";
  if (os_.WriteNewFile(temporary, Text()) &&
      os_.MoveFileExW(temporary, path_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  // The file itself is untouched; a part-written copy must not stay beside it.
  os_.DeleteFileW(temporary);
  throw SettingsFileError::CannotCreate(path_);
}

}  // namespace nocturo
