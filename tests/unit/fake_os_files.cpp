// The fake's in-memory disk: whole files by full path, their attributes, and
// file calls that can be made to fail.
#include <cstdio>
#include <string>

#include "fake_os.h"

namespace nocturo::testing {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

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
  if (files.count(to) && !(flags & kMoveFileReplaceExisting)) return false;
  std::string bytes = std::move(source->second);
  files.erase(source);
  files[to] = std::move(bytes);
  attributes.erase(to);
  if (const auto a = attributes.find(from); a != attributes.end()) {
    attributes[to] = a->second;
    attributes.erase(a);
  }
  return true;
}

bool FakeOs::DeleteFileW(const std::string& path) {
  Log("DeleteFileW(" + Quoted(path) + ")");
  if (FileCallRefused()) return false;
  attributes.erase(path);
  return files.erase(path) > 0;
}

std::uint32_t FakeOs::GetFileAttributesW(const std::string& path) {
  Log("GetFileAttributesW(" + Quoted(path) + ")");
  if (!files.count(path) && !unreadable.count(path)) return kInvalidFileAttributes;
  const auto a = attributes.find(path);
  return a == attributes.end() ? kFileAttributeArchive : a->second;
}

bool FakeOs::SetFileAttributesW(const std::string& path, std::uint32_t value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", value);
  Log("SetFileAttributesW(" + Quoted(path) + ", " + hex + ")");
  if (!files.count(path)) return false;
  attributes[path] = value;
  return true;
}

std::uint32_t FakeOs::GetTempFileNameW(const std::string& pathName, const std::string& prefix,
                                       std::uint32_t unique, std::string& tempFileName) {
  Log("GetTempFileNameW(" + Quoted(pathName) + ", " + Quoted(prefix) + ", " +
      std::to_string(unique) + ")");
  tempFileName.clear();
  if (FileCallRefused()) return 0;
  for (std::uint32_t n = 1; n <= 0xFFFF; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%.3s%X.tmp", prefix.c_str(), n);
    const std::string path = pathName + "\\" + name;
    if (files.count(path)) continue;
    files[path] = "";
    tempFileName = path;
    return n;
  }
  return 0;
}

bool FakeOs::ReplaceFileW(const std::string& replaced, const std::string& replacement,
                          std::uint32_t flags) {
  Log("ReplaceFileW(" + Quoted(replaced) + ", " + Quoted(replacement) + ", " +
      std::to_string(flags) + ")");
  if (FileCallRefused() || !files.count(replaced) || !files.count(replacement)) return false;
  if (replaceLosesTheFile) {
    files.erase(replaced);
    attributes.erase(replaced);
    lastError = kErrorUnableToMoveReplacement;
    return false;
  }
  // The replaced file's attributes stay; the content is the replacement's.
  files[replaced] = std::move(files[replacement]);
  files.erase(replacement);
  if (replaceDropsAttributes) attributes.erase(replaced);
  attributes.erase(replacement);
  return true;
}

}  // namespace nocturo::testing
