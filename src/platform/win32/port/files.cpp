// Whole-file reads and writes for the settings file, by UTF-8 path through
// the wide calls, in the form that has no MAX_PATH limit: the exe, and the
// settings file beside it, may lie in a folder of any length.
#include <windows.h>

#include <algorithm>

#include "platform/win32/owned_handle.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {
namespace {

// The full path in the "\\?\" form, which the system takes past MAX_PATH
// characters (it parses nothing in it, so the path is made full and plain
// first); a path the system cannot make full goes as it is.
std::wstring LongForm(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  std::wstring full(wide.size() + 16, L'\0');
  for (;;) {
    const DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                       nullptr);
    if (n == 0) return wide;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n + 1);
  }
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

// Writes all of `bytes` at the file's current place. A write that comes
// short is taken again for the rest, so that the call that fails says why;
// one that writes nothing and names no error means the disk took no more.
FileError WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      const DWORD error = ::GetLastError();
      return error ? error : ERROR_DISK_FULL;
    }
    if (written == 0) return ERROR_DISK_FULL;
    done += written;
  }
  return kFileDone;
}

FileError LastErrorOr(FileError fallback) {
  const DWORD error = ::GetLastError();
  return error ? error : fallback;
}

}  // namespace

FileRead Win32OsPort::ReadWholeFile(const std::string& path, std::string& bytes,
                                    FileError& error) {
  bytes.clear();
  error = kFileDone;
  // Others may read it meanwhile, nobody may write it half-way through.
  const OwnedFile file(::CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = ::GetLastError();
    // A folder of that name, a lock, no access: there, but not readable.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                          : FileRead::Unreadable;
  }
  char buffer[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
      error = LastErrorOr(ERROR_READ_FAULT);
      bytes.clear();
      return FileRead::Unreadable;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return FileRead::Ok;
}

FileError Win32OsPort::CreateNewFile(const std::string& path, const std::string& bytes,
                                     std::uint32_t attributes, std::int64_t creationTime) {
  const std::wstring name = LongForm(path);
  OwnedFile file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorOr(ERROR_CANNOT_MAKE);
  FileError error = kFileDone;
  if (creationTime != 0) {
    FILETIME created;
    created.dwLowDateTime = static_cast<DWORD>(creationTime);
    created.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(creationTime) >> 32);
    // The file's age is a courtesy, not its content: a refusal stops nothing.
    ::SetFileTime(file.Get(), &created, nullptr, nullptr);
  }
  error = WriteAll(file.Get(), bytes);
  // On the disk before it may take anything's place.
  if (!error && !::FlushFileBuffers(file.Get())) error = LastErrorOr(ERROR_WRITE_FAULT);
  if (!file.Close() && !error) error = LastErrorOr(ERROR_WRITE_FAULT);
  // What the program made and could not fill is not left behind.
  if (error) ::DeleteFileW(name.c_str());
  return error;
}

FileError Win32OsPort::OverwriteFile(const std::string& path, const std::string& bytes) {
  // Opening it follows a symbolic link to its target; a hard link is the
  // file itself.
  OwnedFile file(::CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorOr(ERROR_OPEN_FAILED);
  FileError error = WriteAll(file.Get(), bytes);
  if (!error && !::SetEndOfFile(file.Get())) error = LastErrorOr(ERROR_WRITE_FAULT);
  if (!error && !::FlushFileBuffers(file.Get())) error = LastErrorOr(ERROR_WRITE_FAULT);
  if (!file.Close() && !error) error = LastErrorOr(ERROR_WRITE_FAULT);
  return error;
}

FileError Win32OsPort::MoveFileExW(const std::string& from, const std::string& to,
                                   std::uint32_t flags) {
  if (::MoveFileExW(LongForm(from).c_str(), LongForm(to).c_str(), flags)) return kFileDone;
  return LastErrorOr(ERROR_CANNOT_MAKE);
}

FileError Win32OsPort::DeleteFileW(const std::string& path) {
  if (::DeleteFileW(LongForm(path).c_str())) return kFileDone;
  return LastErrorOr(ERROR_ACCESS_DENIED);
}

std::uint32_t Win32OsPort::GetFileAttributesW(const std::string& path) {
  return ::GetFileAttributesW(LongForm(path).c_str());
}

FileError Win32OsPort::GetFileInformation(const std::string& path, FileInformation& info) {
  info = {};
  const std::wstring name = LongForm(path);
  // The name's own attributes: a symbolic link says it is one here.
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrorOr(ERROR_FILE_NOT_FOUND);
  // Attributes only: no other program's sharing stands in the way.
  const OwnedFile file(::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return LastErrorOr(ERROR_OPEN_FAILED);
  BY_HANDLE_FILE_INFORMATION by = {};
  if (!::GetFileInformationByHandle(file.Get(), &by)) return LastErrorOr(ERROR_ACCESS_DENIED);
  info.attributes = attributes;
  info.numberOfLinks = by.nNumberOfLinks;
  // Where a symbolic link shows no reparse point of its own (Wine's Unix
  // links), the file's own full path still tells: it is not the name's. A
  // path the system cannot give counts as the name's.
  std::wstring final(name.size() + 16, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file.Get(), final.data(),
                                                static_cast<DWORD>(final.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) {
      final = name;
      break;
    }
    if (n < final.size()) {
      final.resize(n);
      break;
    }
    final.resize(n + 1);
  }
  info.leadsElsewhere =
      ::CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), name.c_str(),
                             static_cast<int>(name.size()), TRUE) != CSTR_EQUAL;
  info.creationTime = static_cast<std::int64_t>(
      (std::uint64_t{by.ftCreationTime.dwHighDateTime} << 32) | by.ftCreationTime.dwLowDateTime);
  return kFileDone;
}

}  // namespace nocturo::win32
