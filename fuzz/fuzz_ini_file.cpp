// The settings file, read and written through the OS port as the program
// does it, under one of four time formats (the reference form, a 12-hour
// clock, and the Japanese code page with and without one). For any bytes in
// the file:
// - loading and reading never fail;
// - the text written back loads as the same sections and entries;
// - the six defaults read from it, written back as the defaults dialog
//   writes them, read back the same (times to the second, as written), and
//   every other entry keeps its value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defaults/ini_values.h"
#include "defaults/settings_file.h"
#include "fake_os.h"
#include "fuzz_check.h"
#include "locale_forms.h"

namespace {

using namespace nocturo;
using nocturo::fuzz::Escaped;

const std::string kPath = "C:\\nocturo\\nocturo.ini";

// The six values the start-up reads, times as whole milliseconds of the day.
struct Defaults {
  std::string command;
  std::int32_t count;
  std::int64_t time;
  std::string mode;
  std::int64_t wakeTime;
  std::string wakeMode;
  bool operator==(const Defaults&) const = default;
};

std::string Shown(const Defaults& d) {
  return "command=\"" + Escaped(d.command) + "\" count=" + std::to_string(d.count) +
         " time=" + std::to_string(d.time) + "ms mode=\"" + Escaped(d.mode) +
         "\" wake time=" + std::to_string(d.wakeTime) + "ms wake mode=\"" + Escaped(d.wakeMode) +
         "\"";
}

Defaults ReadDefaults(const IniFile& ini) {
  return {ini.ReadString(kSectionDefault, kKeyCommand, kBuiltInCommand),
          ini.ReadInteger(kSectionDefault, kKeyCount, kBuiltInCount),
          ToMilliseconds(ini.ReadTime(kSectionDefault, kKeyTime, kBuiltInTime)),
          ini.ReadString(kSectionDefault, kKeyMode, kBuiltInMode),
          ToMilliseconds(ini.ReadTime(kSectionWakeup, kKeyTime, kBuiltInWakeTime)),
          ini.ReadString(kSectionWakeup, kKeyMode, kBuiltInMode)};
}

void WriteDefaults(IniFile& ini, const Defaults& d) {
  ini.WriteString(kSectionDefault, kKeyCommand, d.command);
  ini.WriteInteger(kSectionDefault, kKeyCountWritten, d.count);
  ini.WriteTime(kSectionDefault, kKeyTimeWritten, FromMilliseconds(d.time));
  ini.WriteString(kSectionDefault, kKeyMode, d.mode);
  ini.WriteTime(kSectionWakeup, kKeyTimeWritten, FromMilliseconds(d.wakeTime));
  ini.WriteString(kSectionWakeup, kKeyMode, d.wakeMode);
}

// Times are written without their milliseconds.
Defaults AsWritten(Defaults d) {
  d.time -= d.time % 1000;
  d.wakeTime -= d.wakeTime % 1000;
  return d;
}

using Name = std::pair<std::string, std::string>;  // section, key

// The section and key of every entry in a text as Text() writes it ("[name]"
// lines, "key=value" lines, other lines and empty ones), once per case-blind
// name.
std::vector<Name> EntryNames(std::string_view text, const LocaleFormat& form) {
  std::vector<Name> names;
  std::set<Name> seen;
  std::string section;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find("\r\n", pos);
    FUZZ_CHECK(end != std::string_view::npos, "a line without CR LF in \"" + Escaped(text) + "\"");
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 2;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
    } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      Name name{section, std::string(line.substr(0, eq))};
      if (seen.insert({UpperAscii(name.first, form), UpperAscii(name.second, form)}).second)
        names.push_back(std::move(name));
    }
  }
  return names;
}

bool IsWritten(const Name& name, const LocaleFormat& form) {
  auto is = [&](std::string_view a, const char* b) { return SameTextAscii(a, b, form); };
  if (is(name.first, kSectionDefault))
    return is(name.second, kKeyCommand) || is(name.second, kKeyCount) ||
           is(name.second, kKeyTime) || is(name.second, kKeyMode);
  if (is(name.first, kSectionWakeup)) return is(name.second, kKeyTime) || is(name.second, kKeyMode);
  return false;
}

const char* const kNone = "\x01(none)";

void CheckFile(const std::string& bytes, const LocaleFormat& form) {
  testing::FakeOs os;
  os.locale = form;
  os.files[kPath] = bytes;
  MemIniFile ini(os, kPath);
  const Defaults before = ReadDefaults(ini);

  // Written back as it is: the text loads as itself.
  const std::string text = ini.Text();
  IniFile again(form);
  again.SetText(text);
  FUZZ_CHECK(again.Text() == text, "\"" + Escaped(text) + "\" loads and is written as \"" +
                                       Escaped(again.Text()) + "\"");
  const std::vector<Name> names = EntryNames(text, form);

  WriteDefaults(ini, before);
  ini.UpdateFile();
  FUZZ_CHECK(os.files.size() == 1 && os.files.count(kPath), "the write-back left other files");
  const std::string& written = os.files[kPath];
  FUZZ_CHECK(written == ini.Text(), "the file holds \"" + Escaped(written) + "\"");

  MemIniFile reread(os, kPath);
  const Defaults after = ReadDefaults(reread);
  FUZZ_CHECK(after == AsWritten(before), "from \"" + Escaped(bytes) + "\" read " + Shown(before) +
                                             ", written as \"" + Escaped(written) +
                                             "\" and read back " + Shown(after));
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
