/*
 * Keeps an ini text in memory as an ordered list of sections, each with its ordered lines, and
 * turns it back into text. Reads and writes find their place through the same two index searches,
 * so a write lands on the very entry a read would return. Integers and times go through the string
 * calls, and the locale serves both to compare names and to read and write times.
 */
#include "defaults/ini_file.h"

#include <optional>
#include <utility>

#include "defaults/ini_values.h"

namespace nocturo {
namespace {

// Blanks and control characters: every byte up to and including the space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile::IniFile(LocaleFormat locale) : locale_(std::move(locale)) {}

// Replaces whatever was held. Blank lines and lines starting with a semicolon are not stored, so
// Text does not give them back.
void IniFile::SetText(std::string_view text) {
  sections_.clear();
  text = text.substr(0, text.find('\0'));

  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end;
    // CR LF counts as one break, and a lone CR or LF also ends a line.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections_.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
      // Taken anew after each push_back, since adding a section may move the earlier ones.
      current = &sections_.back();
      continue;
    }
    // Lines ahead of the first section header belong nowhere and are dropped.
    if (!current) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      // Kept so that Text writes it back, but not marked as an entry, so EntryIndex passes over
      // it.
      current->lines.push_back({false, std::string(line), {}});
    } else {
      // The split is at the first equals sign: "a = b=c" gives the name "a" and the value "b=c".
      current->lines.push_back({true, std::string(Trim(line.substr(0, eq))),
                                std::string(Trim(line.substr(eq + 1)))});
    }
  }
}

std::string IniFile::Text() const {
  std::string out;
  for (const Section& section : sections_) {
    out += "[" + section.name + "]\r\n";
    for (const Line& line : section.lines) {
      out += line.entry ? line.name + "=" + line.value : line.name;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

// The last one of a name counts, for reading and for writing alike.
int IniFile::SectionIndex(std::string_view name) const {
  for (int i = static_cast<int>(sections_.size()) - 1; i >= 0; --i)
    if (SameTextAscii(sections_[i].name, name, locale_)) return i;
  return -1;
}

int IniFile::EntryIndex(const Section& section, std::string_view key) const {
  for (int i = static_cast<int>(section.lines.size()) - 1; i >= 0; --i)
    if (section.lines[i].entry && SameTextAscii(section.lines[i].name, key, locale_)) return i;
  return -1;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& fallback) const {
  const int s = SectionIndex(section);
  if (s < 0) return fallback;
  const int entry = EntryIndex(sections_[s], key);
  // The fallback stands for a missing entry only; one with an empty value returns the empty text.
  return entry < 0 ? fallback : sections_[s].lines[entry].value;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  return ParseIniInteger(ReadString(section, key, "")).value_or(fallback);
}

TDateTime IniFile::ReadTime(std::string_view section, std::string_view key,
                            TDateTime fallback) const {
  const std::string text = ReadString(section, key, "");
  if (text.empty()) return fallback;
  return ParseTime(text, locale_).value_or(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
  int s = SectionIndex(section);
  if (s < 0) {
    sections_.push_back({std::string(section), {}});
    s = static_cast<int>(sections_.size()) - 1;
  }
  Line line{true, std::string(key), std::string(value)};
  std::vector<Line>& lines = sections_[s].lines;
  // An existing entry keeps its place among the lines but takes the caller's spelling of the key;
  // a new one goes to the section's end.
  if (const int entry = EntryIndex(sections_[s], key); entry >= 0)
    lines[entry] = std::move(line);
  else
    lines.push_back(std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteTime(std::string_view section, std::string_view key, TDateTime value) {
  WriteString(section, key, FormatTime(value, locale_));
}

}  // namespace nocturo
