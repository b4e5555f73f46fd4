// Whole-file reads and writes for the settings file, by UTF-8 path through
// the wide calls.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/owned_handle.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

FileRead Win32OsPort::ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Others may read it meanwhile, nobody may write it half-way through.
  const OwnedFile file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    // A folder of that name, a lock, no access: there, but not readable.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::Missing
                                                                          : FileRead::Unreadable;
  }
  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  if (!ok) bytes.clear();
  return ok ? FileRead::Ok : FileRead::Unreadable;
}

bool Win32OsPort::WriteNewFile(const std::string& path, const std::string& bytes) {
  OwnedFile file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    ok = ::WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  // On the disk before it may replace anything.
  ok = ok && ::FlushFileBuffers(file.Get());
  return file.Close() && ok;
}

bool Win32OsPort::MoveFileExW(const std::string& from, const std::string& to, std::uint32_t flags) {
  return ::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), flags) != 0;
}

bool Win32OsPort::DeleteFileW(const std::string& path) {
  return ::DeleteFileW(Widen(path).c_str()) != 0;
}

std::uint32_t Win32OsPort::GetFileAttributesW(const std::string& path) {
  return ::GetFileAttributesW(Widen(path).c_str());
}

bool Win32OsPort::SetFileAttributesW(const std::string& path, std::uint32_t attributes) {
  return ::SetFileAttributesW(Widen(path).c_str(), attributes) != 0;
}

std::uint32_t Win32OsPort::GetTempFileNameW(const std::string& pathName, const std::string& prefix,
                                            std::uint32_t unique, std::string& tempFileName) {
  wchar_t name[MAX_PATH + 1] = {};
  const UINT result =
      ::GetTempFileNameW(Widen(pathName).c_str(), Widen(prefix).c_str(), unique, name);
  tempFileName = result ? Narrow(name) : std::string();
  return result;
}

bool Win32OsPort::ReplaceFileW(const std::string& replaced, const std::string& replacement,
                               std::uint32_t flags) {
  return ::ReplaceFileW(Widen(replaced).c_str(), Widen(replacement).c_str(), nullptr, flags,
                        nullptr, nullptr) != 0;
}

}  // namespace nocturo::win32
