#include "settings/ini_file.h"

#include <optional>
#include <utility>

#include "settings/ini_values.h"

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

void IniFile::SetText(std::string_view bytes, CodePage* codePage) {
  SplitFile file = Split(bytes);
  codePage_ = codePage;
  encoding_ = file.encoding;
  mark_ = std::move(file.mark);
  afterText_ = std::move(file.afterText);
  lines_.clear();
  lines_.reserve(file.lines.size());

  bool inSection = false;
  for (FileLine& fileLine : file.lines) {
    Line line{std::move(fileLine), Kind::Nothing, {}, {}};
    const std::string text = ToCodePage(line.file.bytes, encoding_, codePage_);
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';') {
      // A blank line or a comment.
    } else if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      line.kind = Kind::Section;
      line.name = Trim(trimmed.substr(1, trimmed.size() - 2));
      inSection = true;
    } else if (inSection) {
      const std::size_t eq = trimmed.find('=');
      if (eq == std::string_view::npos) {
        line.kind = Kind::Other;
        line.name = trimmed;
      } else {
        line.kind = Kind::Entry;
        line.name = Trim(trimmed.substr(0, eq));
        line.value = Trim(trimmed.substr(eq + 1));
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::string IniFile::Text() const {
  std::string out = mark_;
  for (const Line& line : lines_) out += line.file.bytes + line.file.end;
  return out + afterText_;
}

// The last one of a name counts, for reading and for writing alike.
int IniFile::SectionIndex(std::string_view name) const {
  for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
    if (lines_[i].kind == Kind::Section && SameTextAscii(lines_[i].name, name, locale_)) return i;
  return -1;
}

// Blank lines and comments after a section's last entry go with what
// follows them (often they introduce the next section).
int IniFile::SectionEnd(int section) const {
  int last = section;
  for (int i = section + 1; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[i].kind == Kind::Section) break;
    if (lines_[i].kind != Kind::Nothing) last = i;
  }
  return last + 1;
}

int IniFile::EntryIndex(int section, std::string_view key) const {
  int found = -1;
  for (int i = section + 1; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[i].kind == Kind::Section) break;
    if (lines_[i].kind == Kind::Entry && SameTextAscii(lines_[i].name, key, locale_)) found = i;
  }
  return found;
}

FileLine IniFile::Encoded(std::string_view text) const {
  return {FromCodePage(text, encoding_, codePage_), {}};
}

void IniFile::InsertLine(int after, Line line) {
  std::string end = Encoded("\r\n").bytes;
  for (const Line& l : lines_) {
    if (!l.file.end.empty()) {
      end = l.file.end;
      break;
    }
  }
  // Only the text's last line can lack a line end: the new line takes its
  // place as the last, and the missing end with it.
  if (after >= 0 && lines_[after].file.end.empty()) {
    lines_[after].file.end = end;
  } else {
    line.file.end = end;
  }
  // A lone CR before an empty line that ends in LF would make one line end
  // of the two, and the user's empty line would be gone.
  const std::string cr = Encoded("\r").bytes, lf = Encoded("\n").bytes;
  const std::size_t next = static_cast<std::size_t>(after + 1);
  if (line.file.end == cr && next < lines_.size() && lines_[next].file.bytes.empty() &&
      lines_[next].file.end.rfind(lf, 0) == 0)
    line.file.end = cr + lf;
  lines_.insert(lines_.begin() + (after + 1), std::move(line));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& fallback) const {
  const int s = SectionIndex(section);
  if (s < 0) return fallback;
  const int entry = EntryIndex(s, key);
  return entry < 0 ? fallback : lines_[entry].value;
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

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string text = std::string(key) + "=" + std::string(value);
  Line entry{Encoded(text), Kind::Entry, std::string(key), std::string(value)};
  int s = SectionIndex(section);
  if (s < 0) {
    // The new section as the write-back of a new file lays it out: its
    // header, its lines and one empty line.
    const int last = static_cast<int>(lines_.size()) - 1;
    const std::string header = "[" + std::string(section) + "]";
    InsertLine(last, Line{Encoded(header), Kind::Section, std::string(section), {}});
    InsertLine(last + 1, std::move(entry));
    InsertLine(last + 2, Line{Encoded(""), Kind::Nothing, {}, {}});
    return;
  }
  if (const int e = EntryIndex(s, key); e >= 0) {
    entry.file.end = std::move(lines_[e].file.end);
    lines_[e] = std::move(entry);
    return;
  }
  InsertLine(SectionEnd(s) - 1, std::move(entry));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteTime(std::string_view section, std::string_view key, TDateTime value) {
  WriteString(section, key, FormatTime(value, locale_));
}

}  // namespace nocturo
