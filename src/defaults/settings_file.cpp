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

SettingsFileError SettingsFileError::CannotCreate(const std::string& path,
                                                  const std::string& reason) {
  std::string message = "ファイル " + path + " を作成できません";
  if (!reason.empty()) message += "\n" + reason;
  return SettingsFileError(message);
}

SettingsFileError SettingsFileError::ReadOnly(const std::string& path) {
  return SettingsFileError("ファイル " + path + " は読み取り専用のため書き込めません");
}

std::optional<std::string> MemIniFile::SystemCodePage::FromUnicode(std::string_view utf8) {
  return os_.Utf8ToCodePageExact(kShiftJisCodePage, std::string(utf8));
}

std::string MemIniFile::SystemCodePage::ToUnicode(std::string_view bytes) {
  return os_.CodePageToUtf8(kShiftJisCodePage, std::string(bytes));
}

MemIniFile::MemIniFile(OsPort& os, std::string path)
    : IniFile(os.GetLocaleFormat()), os_(os), path_(std::move(path)), codePage_(os) {
  std::string bytes;
  switch (os_.ReadWholeFile(path_, bytes)) {
    case FileRead::Ok:
      existed_ = true;
      SetText(bytes, &codePage_);
      break;
    case FileRead::Missing:
      break;
    case FileRead::Unreadable:
      throw SettingsFileError::CannotOpen(path_);
  }
}

void MemIniFile::UpdateFile() {
  // Read-only means the user wants it as it is; replacing would get round
  // that.
  const std::uint32_t attributes =
      existed_ ? os_.GetFileAttributesW(path_) : kInvalidFileAttributes;
  if (attributes != kInvalidFileAttributes && (attributes & kFileAttributeReadonly))
    throw SettingsFileError::ReadOnly(path_);
  // The refusal names what the system said of the call that failed.
  const auto refused = [&] {
    return SettingsFileError::CannotCreate(path_, os_.ErrorText(os_.GetLastError()));
  };
  const std::size_t delimiter = path_.rfind('\\');
  const std::string folder = delimiter == std::string::npos ? "." : path_.substr(0, delimiter);
  // A name the system has made sure nobody else's file has.
  std::string temporary;
  if (!os_.GetTempFileNameW(folder, "noc", 0, temporary)) throw refused();
  if (os_.WriteNewFile(temporary, Text())) {
    if (!existed_) {
      // A new file: only if nobody has made one meanwhile.
      if (os_.MoveFileExW(temporary, path_, kMoveFileWriteThrough)) return;
    } else if (os_.ReplaceFileW(path_, temporary, kReplaceFileWriteThrough)) {
      // Not every implementation keeps them (Wine 8 does not): a hidden
      // file must not come back visible. Changed, it is due for a backup.
      constexpr std::uint32_t kUsers = kFileAttributeHidden | kFileAttributeSystem;
      if (attributes != kInvalidFileAttributes &&
          (os_.GetFileAttributesW(path_) & kUsers) != (attributes & kUsers))
        os_.SetFileAttributesW(path_,
                               (attributes & ~kFileAttributeNormal) | kFileAttributeArchive);
      return;
    } else if (os_.GetLastError() == kErrorUnableToMoveReplacement) {
      // The old file is already gone: the new content takes its place, and
      // if even that fails, the temporary file is all that is left of it.
      if (os_.MoveFileExW(temporary, path_, kMoveFileWriteThrough)) return;
      throw refused();
    }
  }
  const SettingsFileError error = refused();
  // The file itself holds what it held; a part-written copy must not stay.
  os_.DeleteFileW(temporary);
  throw error;
}

}  // namespace nocturo
