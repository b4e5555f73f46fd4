// The fake's command line, locale, icons and in-memory disk.
#include "fake_os.h"

#include <cstdio>

namespace nocturo::testing {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string FakeOs::GetCommandLineW() {
  Log("GetCommandLineW()");
  return commandLine;
}

LocaleFormat FakeOs::GetLocaleFormat() {
  Log("GetLocaleFormat()");
  return locale;
}

std::uint32_t FakeOs::ExtractIconExA(const std::string& file, int index, Handle* large,
                                     Handle* small, std::uint32_t count) {
  Log("ExtractIconExA(" + Quoted(file) + ", " + std::to_string(index) + ", " +
      (large ? "large" : "NULL") + ", " + (small ? "small" : "NULL") + ", " +
      std::to_string(count) + ")");
  if (!iconsFound) return 0;
  if (large) *large = largeIcon;
  if (small) *small = smallIcon;
  return 2;
}

FileRead FakeOs::ReadWholeFile(const std::string& path, std::string& bytes) {
  Log("ReadWholeFile(" + Quoted(path) + ")");
  bytes.clear();
  const auto it = files.find(path);
  if (it == files.end() && !unreadable.count(path)) {
    // Counted like any file call; a missing file stays missing.
    FileCallRefused();
    return FileRead::Missing;
  }
  if (FileCallRefused() || unreadable.count(path)) return FileRead::Unreadable;
  bytes = it->second;
  return FileRead::Ok;
}

bool FakeOs::WriteNewFile(const std::string& path, const std::string& bytes) {
  Log("WriteNewFile(" + Quoted(path) + ", " + std::to_string(bytes.size()) + " bytes)");
  if (FileCallRefused()) {
    files[path] = bytes.substr(0, bytes.size() / 2);
    return false;
  }
  files[path] = bytes;
  return true;
}

bool FakeOs::MoveFileExW(const std::string& from, const std::string& to, std::uint32_t flags) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", flags);
  Log("MoveFileExW(" + Quoted(from) + ", " + Quoted(to) + ", " + hex + ")");
  if (FileCallRefused()) return false;
  const auto source = files.find(from);
  if (source == files.end()) return false;
  if (files.count(to) && !(flags & MOVEFILE_REPLACE_EXISTING)) return false;
  std::string bytes = std::move(source->second);
  files.erase(source);
  files[to] = std::move(bytes);
  return true;
}

bool FakeOs::DeleteFileW(const std::string& path) {
  Log("DeleteFileW(" + Quoted(path) + ")");
  if (FileCallRefused()) return false;
  return files.erase(path) > 0;
}

}  // namespace nocturo::testing
