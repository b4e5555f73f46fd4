// The fake's in-memory disk: whole files by full path, their attributes, more
// names for a file (hard and symbolic links), and file calls that can be made
// to fail with a reason of the test's choice.
#include <cstdio>
#include <string>

#include "fake_os.h"

namespace nocturo::testing {
namespace {

// Serves file calls from in-memory maps keyed by path, so a test can inspect both the resulting
// disk and the log of calls. The port's calls log themselves first, then look for the file, a
// refusal set by number, and a lock; the order of these checks differs between calls and decides
// which error wins and whether the call uses up a number. Contents, attributes and creation times
// sit in separate maps that have to change together when a name is created, moved or deleted.
// Reads, overwrites and queries go through a link to its file, while moves and deletions act on
// the name itself.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// What another program's lock answers.
constexpr std::uint32_t kSharingViolation = 32;

}  // namespace

// Follows one step only: a link that maps to another link's name is not resolved further.
std::string FakeOs::FileOf(const std::string& path) const {
  const auto link = links.find(path);
  return link == links.end() ? path : link->second;
}

std::optional<std::string> FakeOs::Shown(const std::string& path) const {
  const auto it = files.find(FileOf(path));
  if (it == files.end()) return std::nullopt;
  return it->second;
}

FileRead FakeOs::ReadWholeFile(const std::string& path, std::string& bytes, FileError& error) {
  Log("ReadWholeFile(" + Quoted(path) + ")");
  bytes.clear();
  error = kFileDone;
  const std::string file = FileOf(path);
  const auto it = files.find(file);
  // A path listed only in unreadable still counts as present, so it gets past this test.
  if (it == files.end() && !unreadable.count(file)) {
    // Counted like any file call; a missing file stays missing.
    FileCallRefused();
    error = kErrorFileNotFound;
    return FileRead::Missing;
  }
  if (FileCallRefused()) {
    error = refusedFileError;
    return FileRead::Unreadable;
  }
  if (unreadable.count(file)) {
    error = kSharingViolation;
    return FileRead::Unreadable;
  }
  // The iterator is valid here: a path absent from files has already returned as missing or as
  // locked.
  bytes = it->second;
  return FileRead::Ok;
}

FileError FakeOs::CreateNewFile(const std::string& path, const std::string& bytes,
                                std::uint32_t attributesMade, std::int64_t creationTime) {
  Log("CreateNewFile(" + Quoted(path) + ", " + std::to_string(bytes.size()) + " bytes, " +
      HexText(attributesMade) + ")");
  // A taken name returns before the refusal check, so it uses up no call number.
  if (files.count(path) || links.count(path)) return kErrorFileExists;
  if (FileCallRefused()) return refusedFileError;
  files[path] = bytes;
  // Only unusual attributes are stored; normal and archive both read back as archive.
  if (attributesMade != kFileAttributeNormal && attributesMade != kFileAttributeArchive)
    attributes[path] = attributesMade;
  if (creationTime) creationTimes[path] = creationTime;
  return kFileDone;
}

FileError FakeOs::OverwriteFile(const std::string& path, const std::string& bytes) {
  Log("OverwriteFile(" + Quoted(path) + ", " + std::to_string(bytes.size()) + " bytes)");
  const auto it = files.find(FileOf(path));
  if (it == files.end()) return kErrorFileNotFound;
  if (unreadable.count(it->first)) return kSharingViolation;
  if (FileCallRefused()) {
    // A 7-byte overwrite that is refused leaves the first 3 new bytes and nothing of the old
    // content.
    it->second = bytes.substr(0, bytes.size() / 2);
    return refusedFileError;
  }
  it->second = bytes;
  return kFileDone;
}

FileError FakeOs::MoveFileExW(const std::string& from, const std::string& to,
                              std::uint32_t flags) {
  Log("MoveFileExW(" + Quoted(from) + ", " + Quoted(to) + ", " + HexText(flags) + ")");
  // Counted before any other check, so a move that then fails for its own reasons still takes a
  // number.
  if (FileCallRefused()) return refusedFileError;
  const auto source = files.find(from);
  if (source == files.end()) return kErrorFileNotFound;
  const bool there = files.count(to) || links.count(to);
  if (there && !(flags & kMoveFileReplaceExisting)) return kErrorAlreadyExists;
  // A file held open without leave to delete cannot lose its name.
  if (unreadable.count(FileOf(to))) return kSharingViolation;
  // The bytes are taken out before the erase, which invalidates the iterator.
  std::string bytes = std::move(source->second);
  files.erase(source);
  // The name is taken: a link of that name is gone, its file stays.
  links.erase(to);
  symbolicLinks.erase(to);
  files[to] = std::move(bytes);
  // The replaced file's attributes and time go first, or they would pass to the newcomer when the
  // source has none recorded.
  attributes.erase(to);
  creationTimes.erase(to);
  if (const auto a = attributes.find(from); a != attributes.end()) {
    attributes[to] = a->second;
    attributes.erase(a);
  }
  if (const auto c = creationTimes.find(from); c != creationTimes.end()) {
    creationTimes[to] = c->second;
    creationTimes.erase(c);
  }
  return kFileDone;
}

FileError FakeOs::DeleteFileW(const std::string& path) {
  Log("DeleteFileW(" + Quoted(path) + ")");
  if (FileCallRefused()) return refusedFileError;
  // Links are tried first, so deleting one leaves the file and its other names in place.
  if (links.erase(path)) {
    symbolicLinks.erase(path);
    return kFileDone;
  }
  attributes.erase(path);
  creationTimes.erase(path);
  return files.erase(path) > 0 ? kFileDone : kErrorFileNotFound;
}

std::uint32_t FakeOs::GetFileAttributesW(const std::string& path) {
  Log("GetFileAttributesW(" + Quoted(path) + ")");
  const std::string file = FileOf(path);
  if (!files.count(file) && !unreadable.count(file)) return kInvalidFileAttributes;
  const auto a = attributes.find(file);
  const std::uint32_t own = a == attributes.end() ? kFileAttributeArchive : a->second;
  // A symbolic link reports its own attributes, not its target's; a hard link shares the file's.
  return symbolicLinks.count(path) ? kFileAttributeReparsePoint | kFileAttributeArchive : own;
}

FileError FakeOs::GetFileInformation(const std::string& path, FileInformation& info) {
  Log("GetFileInformation(" + Quoted(path) + ")");
  info = {};
  if (FileCallRefused()) return refusedFileError;
  const std::string file = FileOf(path);
  if (!files.count(file) && !unreadable.count(file)) return kErrorFileNotFound;
  const auto a = attributes.find(file);
  info.attributes = symbolicLinks.count(path)
                        ? kFileAttributeReparsePoint | kFileAttributeArchive
                        : (a == attributes.end() ? kFileAttributeArchive : a->second);
  // Starts at 1 for the file's own name: two hard links and one symbolic link give 3.
  info.numberOfLinks = 1;
  for (const auto& [name, target] : links)
    if (target == file && !symbolicLinks.count(name)) ++info.numberOfLinks;
  if (const auto c = creationTimes.find(file); c != creationTimes.end())
    info.creationTime = c->second;
  return kFileDone;
}

}  // namespace nocturo::testing
