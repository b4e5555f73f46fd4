// The fake's command line, locale, icons, in-memory disk and the code page
// conversions of the settings file.
#include "fake_os.h"

#include <iconv.h>

#include <cstdio>
#include <stdexcept>

namespace nocturo::testing {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The text in another encoding, or nothing when a character has no form
// there.
std::optional<std::string> Converted(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t oLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &oLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - oLeft);
  return out;
}

void CheckCodePage(std::uint32_t codePage) {
  if (codePage != kShiftJisCodePage) throw std::runtime_error("the fake knows code page 932 only");
}

}  // namespace

std::string FakeOs::CommandLine() {
  Log("CommandLine()");
  return commandLine;
}

LocaleFormat FakeOs::GetLocaleFormat() {
  Log("GetLocaleFormat()");
  return locale;
}

std::uint32_t FakeOs::ExtractFileIcons(const std::string& file, int index, Handle* large,
                                       Handle* small, std::uint32_t count) {
  Log("ExtractFileIcons(" + Quoted(file) + ", " + std::to_string(index) + ", " +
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
  if (!files.count(path) && !unreadable.count(path)) return INVALID_FILE_ATTRIBUTES;
  const auto a = attributes.find(path);
  return a == attributes.end() ? FILE_ATTRIBUTE_ARCHIVE : a->second;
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
    lastError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    return false;
  }
  // The replaced file's attributes stay; the content is the replacement's.
  files[replaced] = std::move(files[replacement]);
  files.erase(replacement);
  if (replaceDropsAttributes) attributes.erase(replaced);
  attributes.erase(replacement);
  return true;
}

std::optional<std::string> FakeOs::Utf8ToCodePageExact(std::uint32_t codePage,
                                                       const std::string& text) {
  Log("Utf8ToCodePageExact(" + std::to_string(codePage) + ", " + Quoted(text) + ")");
  CheckCodePage(codePage);
  return Converted(text, "UTF-8", "CP932");
}

std::string FakeOs::CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) {
  Log("CodePageToUtf8(" + std::to_string(codePage) + ")");
  CheckCodePage(codePage);
  return Converted(bytes, "CP932", "UTF-8").value_or("");
}

}  // namespace nocturo::testing
