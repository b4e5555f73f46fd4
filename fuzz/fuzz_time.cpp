// The settings file's times under four time formats: the 24-hour reference
// form, a 12-hour clock with the designator after the time, the Japanese one
// with double-byte designators before it, and one with other separators.
// Any text is read without harm; a time read is a time of day, and what
// FormatTime writes for it, or for any moment, reads back as the same second.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_values.h"
#include "fuzz_check.h"
#include "locale_forms.h"

namespace {

using namespace nocturo;
using nocturo::fuzz::Escaped;

const std::vector<LocaleFormat>& Forms() {
  static const std::vector<LocaleFormat> forms = [] {
    LocaleFormat dotted;  // e.g. "HH.mm.ss" with a decimal comma
    dotted.timeSeparator = ".";
    dotted.decimalSeparator = ",";
    dotted.hourLeadingZero = true;
    return std::vector<LocaleFormat>{testing::ReferenceForm(), testing::TwelveHourAfter(),
                                     testing::Japanese(true), dotted};
  }();
  return forms;
}

// The moment's time of day, written and read back, is that second.
void CheckWrittenTimeReadsBack(TDateTime value, const LocaleFormat& form) {
  const std::int64_t second = ToMilliseconds(TimeOf(value)) / 1000;
  const std::string text = FormatTime(value, form);
  const std::optional<TDateTime> back = ParseTime(text, form);
  FUZZ_CHECK(back.has_value(), "FormatTime wrote \"" + Escaped(text) + "\", which does not read");
  FUZZ_CHECK(ToMilliseconds(*back) == second * 1000,
             "\"" + Escaped(text) + "\" reads as " + std::to_string(ToMilliseconds(*back)) +
                 " ms, written for second " + std::to_string(second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A moment of its own from the first bytes: a day from 1899 to about 2173
  // and a millisecond of that day.
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < size && i < 8; ++i) bits |= std::uint64_t{data[i]} << (8 * i);
  const std::int64_t ms = static_cast<std::int64_t>(bits % kMsPerDay);
  const std::int64_t day = static_cast<std::int64_t>((bits / kMsPerDay) % 100000);
  const TDateTime timeOfDay = FromMilliseconds(ms);

  for (const LocaleFormat& form : Forms()) {
    if (const std::optional<TDateTime> read = ParseTime(text, form)) {
      const std::int64_t readMs = ToMilliseconds(*read);
      FUZZ_CHECK(readMs >= 0 && readMs < kMsPerDay && *read == FromMilliseconds(readMs),
                 "\"" + Escaped(text) + "\" reads as " + std::to_string(*read) +
                     ", no time of day in whole milliseconds");
      CheckWrittenTimeReadsBack(*read, form);
    }
    CheckWrittenTimeReadsBack(timeOfDay, form);
    // Only the time of day is written: the date does not show.
    const TDateTime withDate = static_cast<TDateTime>(day) + timeOfDay;
    FUZZ_CHECK(FormatTime(withDate, form) == FormatTime(timeOfDay, form),
               "day " + std::to_string(day) + " at " + std::to_string(ms) + " ms is written \"" +
                   Escaped(FormatTime(withDate, form)) + "\"");
  }
  return 0;
}
