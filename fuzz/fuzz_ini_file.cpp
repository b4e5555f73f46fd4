// The settings file, read and written through the OS port as the program
// does it, under one of four time formats (the reference form, a 12-hour
// clock, and the Japanese code page with and without one). For any bytes in
// the file, with or without a byte-order mark:
// - loading and reading never fail;
// - the text written back unchanged is the file's bytes;
// - the six defaults read from it, written back as the defaults dialog
//   writes them, read back the same (times to the second, as written), and
//   every other entry keeps its value;
// - the write-back keeps every byte outside the six values: the mark, every
//   other line with its line end in its place, and all after a NUL.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "settings/defaults.h"
#include "settings/file_encoding.h"
#include "settings/ini_values.h"
#include "settings/settings_file.h"
#include "fake_os.h"
#include "fuzz_check.h"
#include "locale_forms.h"

namespace {

using namespace nocturo;
using nocturo::fuzz::Escaped;

const std::string kPath = "C:\\nocturo\\nocturo.ini";

// The six values the start-up reads, times as whole milliseconds of the day.
struct Six {
  std::string command;
  std::int32_t count;
  std::int64_t time;
  std::string mode;
  std::int64_t wakeTime;
  std::string wakeMode;
  bool operator==(const Six&) const = default;
};

std::string Shown(const Six& d) {
  return "command=\"" + Escaped(d.command) + "\" count=" + std::to_string(d.count) +
         " time=" + std::to_string(d.time) + "ms mode=\"" + Escaped(d.mode) +
         "\" wake time=" + std::to_string(d.wakeTime) + "ms wake mode=\"" + Escaped(d.wakeMode) +
         "\"";
}

Six ReadSix(const IniFile& ini) {
  const Defaults d = ReadDefaults(ini);
  const std::int64_t time = ToMilliseconds(d.DefTime), wakeTime = ToMilliseconds(d.DefWakeTime);
  return {d.DefCommand, d.DefCount, time, d.DefMode, wakeTime, d.DefWakeMode};
}

void WriteSix(IniFile& ini, const Six& d) {
  WriteDefaults(ini, {.DefCommand = d.command,
                      .DefCount = d.count,
                      .DefTime = FromMilliseconds(d.time),
                      .DefWakeTime = FromMilliseconds(d.wakeTime),
                      .DefMode = d.mode,
                      .DefWakeMode = d.wakeMode});
}

using Name = std::pair<std::string, std::string>;  // section, key

// A line's text, trimmed as loading trims it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The code page's forms of a file's lines, up to the end of its text.
std::vector<std::string> TextLines(const SplitFile& file, CodePage& codePage) {
  std::vector<std::string> out;
  for (const FileLine& line : file.lines)
    out.push_back(ToCodePage(line.bytes, file.encoding, &codePage));
  return out;
}

// The section and key of every entry of a file, once per case-blind name,
// and for each line the section it stands in ("" before the first).
std::vector<Name> EntryNames(const std::vector<std::string>& lines, const LocaleFormat& form,
                             std::vector<std::string>* sectionOfLine = nullptr) {
  std::vector<Name> names;
  std::set<Name> seen;
  std::string section;
  bool inSection = false;
  for (const std::string& text : lines) {
    const std::string_view line = Trimmed(text);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = Trimmed(line.substr(1, line.size() - 2));
      inSection = true;
    } else if (const std::size_t eq = line.find('=');
               inSection && !line.empty() && line.front() != ';' && eq != std::string_view::npos) {
      Name name{section, std::string(Trimmed(line.substr(0, eq)))};
      if (seen.insert({UpperAscii(name.first, form), UpperAscii(name.second, form)}).second)
        names.push_back(std::move(name));
    }
    if (sectionOfLine) sectionOfLine->push_back(inSection ? section : std::string("\x01"));
  }
  return names;
}

bool IsWritten(const Name& name, const LocaleFormat& form) {
  auto is = [&](std::string_view a, const char* b) { return SameTextAscii(a, b, form); };
  auto isEntry = [&](const auto& e) { return is(name.first, e.section) && is(name.second, e.key); };
  for (const auto& entry : kDefaultEntries)
    if (std::visit(isEntry, entry)) return true;
  return false;
}

// The system's conversions as the program's INI object uses them.
class FakeCodePage : public CodePage {
 public:
  explicit FakeCodePage(testing::FakeOs& os) : os_(os) {}
  std::optional<std::string> FromUnicode(std::string_view utf8) override {
    return os_.Utf8ToCodePageExact(kShiftJisCodePage, std::string(utf8));
  }
  std::string ToUnicode(std::string_view bytes) override {
    return os_.CodePageToUtf8(kShiftJisCodePage, std::string(bytes));
  }

 private:
  testing::FakeOs& os_;
};

// Whether a line of a section is one of the six entries the dialog writes.
bool IsOneOfTheSix(const std::string& section, std::string_view text, const LocaleFormat& form) {
  const std::string_view line = Trimmed(text);
  const std::size_t eq = line.find('=');
  if (line.empty() || line.front() == ';' || eq == std::string_view::npos) return false;
  return IsWritten({section, std::string(Trimmed(line.substr(0, eq)))}, form);
}

// The write-back against the file it came from: the same mark and the same
// bytes after the text; every line of the file that is not one of the six
// entries is there, in order, with its bytes and line end (the last line may
// have gained one); at most six lines went, each one of the six entries; and
// every line that came is one of the six entries, a header of their
// sections or an empty line.
void CheckEveryOtherByteKept(const std::string& bytes, const std::string& written,
                             const LocaleFormat& form, CodePage& codePage) {
  const SplitFile before = Split(bytes), after = Split(written);
  FUZZ_CHECK(after.encoding == before.encoding && after.mark == before.mark,
             "the mark of \"" + Escaped(bytes) + "\" became that of \"" + Escaped(written) + "\"");
  FUZZ_CHECK(after.afterText == before.afterText, "after the text, \"" + Escaped(before.afterText) +
                                                      "\" became \"" + Escaped(after.afterText) +
                                                      "\"");
  std::vector<std::string> sectionsBefore, sectionsAfter;
  const std::vector<std::string> textBefore = TextLines(before, codePage);
  const std::vector<std::string> textAfter = TextLines(after, codePage);
  EntryNames(textBefore, form, &sectionsBefore);
  EntryNames(textAfter, form, &sectionsAfter);

  auto same = [&](std::size_t i, std::size_t j) {
    const FileLine &is = after.lines[i], &was = before.lines[j];
    // The last line may have gained a line end where lines were added.
    return is.bytes == was.bytes &&
           (is.end == was.end || (j + 1 == before.lines.size() && was.end.empty()));
  };
  auto added = [&](std::size_t i) {
    const std::string_view text = Trimmed(textAfter[i]);
    return text.empty() || IsOneOfTheSix(sectionsAfter[i], text, form) ||
           SameTextAscii(text, "[default]", form) || SameTextAscii(text, "[wakeup]", form);
  };
  std::size_t i = 0, gone = 0;
  for (std::size_t j = 0; j < before.lines.size(); ++j) {
    // One of the six is kept as it was (a duplicate that does not count),
    // or set where it stands: the new line is then taken as added. Lines
    // are added to a section only after its entries: a kept one is looked
    // for up to the next header.
    if (IsOneOfTheSix(sectionsBefore[j], textBefore[j], form)) {
      std::size_t k = i;
      while (k < after.lines.size() && !same(k, j) && added(k) &&
             Trimmed(textAfter[k]).substr(0, 1) != "[")
        ++k;
      if (k < after.lines.size() && same(k, j)) {
        i = k + 1;
      } else {
        ++gone;
      }
      continue;
    }
    while (i < after.lines.size() && !same(i, j) && added(i)) ++i;
    FUZZ_CHECK(i < after.lines.size() && same(i, j),
               "line " + std::to_string(j) + " \"" + Escaped(before.lines[j].bytes) + "\" of \"" +
                   Escaped(bytes) + "\" is not in \"" + Escaped(written) + "\"");
    ++i;
  }
  FUZZ_CHECK(gone <= 6, std::to_string(gone) + " lines of \"" + Escaped(bytes) + "\" went in \"" +
                            Escaped(written) + "\"");
  for (; i < after.lines.size(); ++i)
    FUZZ_CHECK(added(i),
               "\"" + Escaped(after.lines[i].bytes) + "\" came into \"" + Escaped(written) + "\"");
}

// What the dialog writes of what it was shown: an action code and a mode
// of its own, whatever the file held.
Six AsTheDialogWrites(Six d) {
  static const char* const kCodes[] = {"logoff", "shutdown", "reboot", "suspend", "hibernation"};
  if (std::find(std::begin(kCodes), std::end(kCodes), d.command) == std::end(kCodes))
    d.command = BuiltInDefaults().DefCommand;
  if (d.mode != "after") d.mode = "just";
  if (d.wakeMode != "after") d.wakeMode = "just";
  d.time -= d.time % 1000;
  d.wakeTime -= d.wakeTime % 1000;
  return d;
}

const char* const kNone = "\x01(none)";

void CheckFile(const std::string& bytes, const LocaleFormat& form) {
  testing::FakeOs os;
  FakeCodePage codePage(os);
  os.locale = form;
  os.files[kPath] = bytes;
  MemIniFile ini(os, kPath);
  const Six before = ReadSix(ini);

  // Written back as it is: the file's own bytes.
  FUZZ_CHECK(ini.Text() == bytes,
             "\"" + Escaped(bytes) + "\" is written back as \"" + Escaped(ini.Text()) + "\"");
  IniFile again(form);
  again.SetText(bytes, &codePage);
  const std::vector<Name> names = EntryNames(TextLines(Split(bytes), codePage), form);

  const Six shown = AsTheDialogWrites(before);
  WriteSix(ini, shown);
  ini.UpdateFile();
  FUZZ_CHECK(os.files.size() == 1 && os.files.count(kPath), "the write-back left other files");
  const std::string& written = os.files[kPath];
  FUZZ_CHECK(written == ini.Text(), "the file holds \"" + Escaped(written) + "\"");
  CheckEveryOtherByteKept(bytes, written, form, codePage);

  MemIniFile reread(os, kPath);
  const Six after = ReadSix(reread);
  FUZZ_CHECK(after == shown, "from \"" + Escaped(bytes) + "\" read " + Shown(before) +
                                 ", written as \"" + Escaped(written) + "\" and read back " +
                                 Shown(after));
  // Each read walks the file: the first names are enough to show an entry
  // that moved or changed, and keep a run on a file of hundreds short.
  const std::size_t compared = std::min<std::size_t>(names.size(), 64);
  for (const Name& name : std::span(names).first(compared)) {
    if (IsWritten(name, form)) continue;
    const std::string was = again.ReadString(name.first, name.second, kNone);
    const std::string is = reread.ReadString(name.first, name.second, kNone);
    FUZZ_CHECK(was == is, "[" + Escaped(name.first) + "] " + Escaped(name.second) + " was \"" +
                              Escaped(was) + "\", after writing the defaults \"" + Escaped(is) +
                              "\" in \"" + Escaped(written) + "\"");
  }
}

}  // namespace

// The last byte, modulo 4, picks the time format, so that one run tries one
// file under one format. A file can be tried under each by ending it in a
// control character (0x01 to 0x04, say), which loading trims away.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const LocaleFormat forms[] = {testing::ReferenceForm(), testing::TwelveHourAfter(),
                                       testing::Japanese(false), testing::Japanese(true)};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckFile(bytes, forms[size == 0 ? 0 : data[size - 1] % 4]);
  return 0;
}
