// An INI file held in memory: sections of entries (name=value) and other
// lines, read and written case-blind, and turned back into the file's bytes.
// Names and values are compared in the code page's form (an ANSI file's
// bytes as they are, a Unicode file's text converted). Writing changes only
// the lines it sets and the lines it adds: every other byte of the file,
// comments, blank lines, line ends, encoding and mark included, is written
// back as it was read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/locale_format.h"
#include "settings/file_encoding.h"

namespace nocturo {

class IniFile {
 public:
  explicit IniFile(LocaleFormat locale = {});

  // Replaces the content by a file's bytes (its encoding told by a
  // byte-order mark, the code page's bytes without one). Lines end at CR LF,
  // CR or LF; a NUL character ends the text, and the bytes from it on are
  // kept only to be written back. Each line is trimmed of characters up to
  // the space; empty lines, lines starting with ";" and lines before the
  // first "[section]" count for nothing. In a section a line with "=" is an
  // entry, split at the first "=" and both sides trimmed; any other line is
  // kept as it is. `codePage` converts Unicode files; without it only their
  // ASCII characters are read.
  void SetText(std::string_view bytes, CodePage* codePage = nullptr);

  // The bytes to write back: the file as it was read with the lines set
  // since. Nothing read and nothing set gives no bytes at all.
  std::string Text() const;

  // The value of the last entry named `key` in the last section named
  // `section` (both case-blind), or `fallback` when there is none. A value
  // that does not convert gives `fallback` too.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  TDateTime ReadTime(std::string_view section, std::string_view key, TDateTime fallback) const;

  // Replaces that entry's line by key=value (the key as given here; the
  // line keeps its line end), or adds the line after the last line of the
  // section that counts; a missing section is added at the end of the text
  // as "[name]", the line and an empty line. Added lines take the line end
  // of the file's first line; a last line without one stays the last line
  // without one.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // The time of day of the value, in the locale's long time format.
  void WriteTime(std::string_view section, std::string_view key, TDateTime value);

 private:
  enum class Kind { Nothing, Section, Entry, Other };
  // One line of the file: its bytes and line end in the file's encoding,
  // and what it means.
  struct Line {
    FileLine file;
    Kind kind = Kind::Nothing;
    std::string name;   // a section's or entry's name, or the text of another line
    std::string value;  // an entry's value
  };

  // Positions in lines_, or -1 when there is none.
  int SectionIndex(std::string_view name) const;
  int SectionEnd(int section) const;  // the line after the section's last
  int EntryIndex(int section, std::string_view key) const;
  // Adds a line after `after` (-1: at the start) in the file's line ends.
  void InsertLine(int after, Line line);
  FileLine Encoded(std::string_view text) const;

  LocaleFormat locale_;
  CodePage* codePage_ = nullptr;
  FileEncoding encoding_ = FileEncoding::Ansi;
  std::string mark_;
  std::vector<Line> lines_;
  std::string afterText_;
};

}  // namespace nocturo
