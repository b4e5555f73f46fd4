// An INI file held in memory: sections of entries (name=value) and other
// lines, read and written case-blind, and turned back into the file's text.
// The bytes of names and values are kept as they are (the file is 8-bit text
// in the system's ANSI code page; nothing is converted).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/locale_format.h"

namespace nocturo {

class IniFile {
 public:
  explicit IniFile(LocaleFormat locale = {});

  // Replaces the content by the text of a file. Lines end at CR LF, CR or LF;
  // a NUL byte ends the text. Each line is trimmed of bytes up to the space;
  // empty lines, lines starting with ";" and lines before the first
  // "[section]" are dropped. In a section a line with "=" is an entry, split
  // at the first "=" and both sides trimmed; any other line is kept as it is.
  void SetText(std::string_view text);

  // The text to write back: each section as "[name]", its lines, and one
  // empty line; every line ends with CR LF.
  std::string Text() const;

  // The value of the last entry named `key` in the last section named
  // `section` (both case-blind), or `fallback` when there is none. A value
  // that does not convert gives `fallback` too.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  TDateTime ReadTime(std::string_view section, std::string_view key, TDateTime fallback) const;

  // Replaces that entry's line by key=value (the key as given here), or adds
  // the line at the end of the section; a missing section is added at the end.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  // The time of day of the value, in the locale's long time format.
  void WriteTime(std::string_view section, std::string_view key, TDateTime value);

  const LocaleFormat& locale() const { return locale_; }

 private:
  struct Line {
    bool entry = false;
    std::string name;   // an entry's name, or the whole text of another line
    std::string value;  // an entry's value
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  // Positions, or -1 when there is none.
  int SectionIndex(std::string_view name) const;
  int EntryIndex(const Section& section, std::string_view key) const;

  LocaleFormat locale_;
  std::vector<Section> sections_;
};

}  // namespace nocturo
