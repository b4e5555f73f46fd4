#include "settings/settings_file.h"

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

std::string SettingsBackupPath(const std::string& iniPath) { return iniPath + ".previous"; }

std::string BackupReadNotice(const std::string& iniPath) {
  return "前回の設定の保存が途中で止まったため、ファイル " + iniPath + " の前の内容を控え " +
         SettingsBackupPath(iniPath) +
         " から読み込みました。次に設定を保存すると、控えは消えます。";
}

namespace {
std::string WithReason(std::string message, const std::string& reason) {
  if (!reason.empty()) message += "\n" + reason;
  return message;
}
}  // namespace

SettingsFileError SettingsFileError::CannotOpen(const std::string& path,
                                                const std::string& reason) {
  return SettingsFileError(WithReason("ファイル " + path + " は開けません", reason));
}

SettingsFileError SettingsFileError::CannotCreate(const std::string& path,
                                                  const std::string& reason) {
  return SettingsFileError(WithReason("ファイル " + path + " を作成できません", reason));
}

SettingsFileError SettingsFileError::Interrupted(const std::string& path,
                                                 const std::string& backup,
                                                 const std::string& reason) {
  return SettingsFileError(WithReason("ファイル " + path + " を作成できません", reason) +
                           "\n前の内容は " + backup + " に残してあり、次の起動で読み込みます。");
}

SettingsFileError SettingsFileError::BackupLeft(const std::string& path,
                                                const std::string& backup,
                                                const std::string& reason) {
  return SettingsFileError(WithReason("ファイル " + path + " は保存しましたが、前の内容の控え " +
                                          backup +
                                          " を削除できません。次の起動では控えのほうを読み込みます。",
                                      reason));
}

SettingsFileError SettingsFileError::ReadOnly(const std::string& path) {
  return SettingsFileError("ファイル " + path + " は読み取り専用のため書き込めません");
}

std::optional<std::string> MemIniFile::CodePage932::FromUnicode(std::string_view utf8) {
  return os_.Utf8ToCodePageExact(kShiftJisCodePage, std::string(utf8));
}

std::string MemIniFile::CodePage932::ToUnicode(std::string_view bytes) {
  return os_.CodePageToUtf8(kShiftJisCodePage, std::string(bytes));
}

MemIniFile::MemIniFile(OsPort& os, std::string path)
    : IniFile(os.GetLocaleFormat()), os_(os), path_(std::move(path)), codePage_(os) {
  FileError error = kFileDone;
  // A save in place that did not finish leaves the previous content whole
  // in the backup, the file itself perhaps part-written: the backup holds.
  const std::string backup = SettingsBackupPath(path_);
  switch (os_.ReadWholeFile(backup, loaded_, error)) {
    case FileRead::Ok:
      existed_ = fromBackup_ = true;
      SetText(loaded_, &codePage_);
      return;
    case FileRead::Missing:
      break;
    case FileRead::Unreadable:
      throw SettingsFileError::CannotOpen(backup, Reason(error));
  }
  switch (os_.ReadWholeFile(path_, loaded_, error)) {
    case FileRead::Ok:
      existed_ = true;
      SetText(loaded_, &codePage_);
      break;
    case FileRead::Missing:
      break;
    case FileRead::Unreadable:
      throw SettingsFileError::CannotOpen(path_, Reason(error));
  }
}

std::string MemIniFile::Reason(FileError error) const { return os_.ErrorText(error); }

FileError MemIniFile::CreateTemporary(const std::string& bytes, std::uint32_t attributes,
                                      std::int64_t creationTime, std::string& name) {
  // Made new (never over a file of that name), so no other file is touched,
  // and of any length the folder allows; the first free number is taken.
  FileError error = kFileDone;
  for (int n = 1; n <= 100; ++n) {
    name = path_ + "." + std::to_string(n) + ".tmp";
    error = os_.CreateNewFile(name, bytes, attributes, creationTime);
    if (error != kErrorFileExists && error != kErrorAlreadyExists) break;
  }
  if (error) name.clear();
  return error;
}

void MemIniFile::UpdateFile() {
  const std::string text = Text();
  FileInformation info;
  const FileError absent = os_.GetFileInformation(path_, info);
  const bool there = absent == kFileDone;
  if (!there && absent != kErrorFileNotFound && absent != kErrorPathNotFound)
    throw SettingsFileError::CannotCreate(path_, Reason(absent));
  // Read-only means the user wants it as it is; replacing would get round
  // that.
  if (there && existed_ && (info.attributes & kFileAttributeReadonly))
    throw SettingsFileError::ReadOnly(path_);
  // Another name of the same file, or a link to it, must see the new content:
  // a rename would leave them with the old one (or take the link's place).
  const bool linked =
      there && existed_ &&
      (info.numberOfLinks > 1 || (info.attributes & kFileAttributeReparsePoint) != 0 ||
       info.leadsElsewhere);
  if (linked) {
    WriteInPlace(text);
  } else {
    WriteByRename(text, there ? &info : nullptr);
  }
  // A backup read at the load stands for nothing now.
  if (fromBackup_ && !linked) {
    const std::string backup = SettingsBackupPath(path_);
    const FileError error = os_.DeleteFileW(backup);
    if (error && error != kErrorFileNotFound)
      throw SettingsFileError::BackupLeft(path_, backup, Reason(error));
  }
}

void MemIniFile::WriteByRename(const std::string& text, const FileInformation* info) {
  // The user's marks stay; changed, the file is due for a backup. A rename
  // gives the name the new file with whatever it was made with.
  constexpr std::uint32_t kUsers = kFileAttributeHidden | kFileAttributeSystem;
  const std::uint32_t attributes =
      info ? (info->attributes & kUsers) | kFileAttributeArchive : kFileAttributeNormal;
  std::string temporary;
  FileError error = CreateTemporary(text, attributes, info ? info->creationTime : 0, temporary);
  if (error) throw SettingsFileError::CannotCreate(path_, Reason(error));
  // A new file only where nobody has made one meanwhile.
  const std::uint32_t replace = existed_ ? kMoveFileReplaceExisting : 0;
  error = os_.MoveFileExW(temporary, path_, replace | kMoveFileWriteThrough);
  if (error) {
    // The file itself holds what it held; the copy must not stay.
    os_.DeleteFileW(temporary);
    throw SettingsFileError::CannotCreate(path_, Reason(error));
  }
}

void MemIniFile::WriteInPlace(const std::string& text) {
  const std::string backup = SettingsBackupPath(path_);
  // The new content on the disk first: a disk that cannot take it refuses
  // here, before the file is touched.
  std::string fresh;
  FileError error = CreateTemporary(text, kFileAttributeNormal, 0, fresh);
  if (error) throw SettingsFileError::CannotCreate(path_, Reason(error));
  // The previous content whole under the backup's name before the file is
  // touched: a backup cut short would be read as the file at the next start.
  std::string previous;
  error = CreateTemporary(loaded_, kFileAttributeNormal, 0, previous);
  if (!error) {
    error = os_.MoveFileExW(previous, backup, kMoveFileReplaceExisting | kMoveFileWriteThrough);
    if (error) os_.DeleteFileW(previous);
  }
  if (error) {
    os_.DeleteFileW(fresh);
    throw SettingsFileError::CannotCreate(path_, Reason(error));
  }
  error = os_.OverwriteFile(path_, text);
  os_.DeleteFileW(fresh);
  if (error) {
    // Put back what it held; while even that fails, the backup holds it and
    // the next start reads it from there.
    if (os_.OverwriteFile(path_, loaded_) == kFileDone) {
      os_.DeleteFileW(backup);
      throw SettingsFileError::CannotCreate(path_, Reason(error));
    }
    throw SettingsFileError::Interrupted(path_, backup, Reason(error));
  }
  error = os_.DeleteFileW(backup);
  if (error) throw SettingsFileError::BackupLeft(path_, backup, Reason(error));
}

}  // namespace nocturo
