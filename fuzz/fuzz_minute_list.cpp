// The settings file's list of warning minutes: any text is either a list the
// balloons can use (whole minutes of a day, longest first, each once) or no
// list; a list written back with commas reads as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ini_values.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto minutes = nocturo::ParseMinuteList(text);
  if (!minutes) return 0;
  std::string written;
  for (std::size_t i = 0; i < minutes->size(); ++i) {
    const std::int32_t m = (*minutes)[i];
    FUZZ_CHECK(m >= 1 && m <= 24 * 60,
               "\"" + nocturo::fuzz::Escaped(text) + "\" gave " + std::to_string(m));
    FUZZ_CHECK(i == 0 || (*minutes)[i - 1] > m,
               "\"" + nocturo::fuzz::Escaped(text) + "\" not longest first, each once");
    written += (i ? "," : "") + std::to_string(m);
  }
  FUZZ_CHECK(nocturo::ParseMinuteList(written) == minutes,
             "\"" + written + "\" does not read back as itself");
  return 0;
}
