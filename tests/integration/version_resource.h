// The version block of a Windows executable, read and replaced from Linux,
// so that a test can run the very same program with another block.
//
// A block is replaced in place: the new one must not be larger than the
// block the file carries (a test's block with a few values always fits), so
// no section of the file moves.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nocturo::it {

// Values of a string table, by key ("CompanyName"), as UTF-8.
using VersionStrings = std::map<std::string, std::string>;

// A version block (VS_VERSIONINFO) with one string table, `table` (such as
// "041103A4"), holding `strings`, and the translation entry `language`,
// `codePage`. The fixed part's file version is taken from "FileVersion"
// when it is four numbers.
std::vector<unsigned char> BuildVersionBlock(const std::string& table,
                                             const VersionStrings& strings,
                                             unsigned language, unsigned codePage);

// The values of string table `table` in a block; empty when it has none.
VersionStrings ReadVersionStrings(const std::vector<unsigned char>& block,
                                  const std::string& table);

// The version block the executable carries. Empty text when all went well,
// otherwise why not.
std::string ReadVersionBlock(const std::string& exe, std::vector<unsigned char>& block);
// Replaces the executable's version block with `block`.
std::string ReplaceVersionBlock(const std::string& exe, const std::vector<unsigned char>& block);
// Takes the version block out: the file then carries none that the system
// can find.
std::string RemoveVersionBlock(const std::string& exe);

}  // namespace nocturo::it
