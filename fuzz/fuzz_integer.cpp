// The settings file's integers and the typed count: any text is either the
// number its form promises or no number at all, checked against a second,
// independent reading of the same rules; what WriteInteger writes reads back.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_values.h"
#include "fuzz_check.h"

namespace {

using nocturo::fuzz::Escaped;
using Result = std::optional<std::int32_t>;

// Used only in failure messages, so that an empty result prints as (none) rather than being
// dereferenced.
std::string Shown(Result r) { return r ? std::to_string(*r) : "(none)"; }

// One to eight hexadecimal digits as a 32-bit pattern.
Result ExpectedHex(std::string_view digits) {
  if (digits.empty() || digits.size() > 8 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
    return std::nullopt;
  // Eight digits at most fill 32 bits exactly, so from_chars cannot overflow here. The pattern is
  // then taken as two's complement: FFFFFFFF gives -1 and 80000000 gives -2147483648.
  std::uint32_t pattern = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
  return static_cast<std::int32_t>(pattern);
}

Result ExpectedInteger(std::string_view text) {
  // For a text of blanks alone the search gives npos. The min turns that into the whole length, so
  // the text becomes empty and is refused below.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.empty()) return std::nullopt;
  // The prefixes are tested before the sign, so a signed form such as "-$1F" goes on to the
  // decimal branch and fails at the '$'.
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return ExpectedHex(text.substr(1));
  if (text.starts_with("0x")) return ExpectedHex(text.substr(2));

  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // A digit run too long for 64 bits sets the error here, before the 32-bit limit is tested.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The negative side reaches one further: "-2147483648" is a number, "2147483648" is not.
  // Negating in 64 bits keeps that last value representable.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  if (magnitude > static_cast<std::uint64_t>(limit)) return std::nullopt;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

Result ExpectedIniInteger(std::string_view text) {
  // A capital "0X" is accepted only here and only at the very start; after a blank, " 0X1F"
  // reaches ExpectedInteger and is no number.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ExpectedHex(text.substr(2));
  return ExpectedInteger(text);
}

// Every form a value can be written in reads back as that value.
void CheckWrittenForms(std::int32_t value) {
  const std::string decimal = std::to_string(value);
  FUZZ_CHECK(nocturo::ParseIniInteger(decimal) == value, decimal);
  FUZZ_CHECK(nocturo::ParseInteger(decimal) == value, decimal);
  char hex[16];
  // The cast writes the bit pattern, so -1 becomes $FFFFFFFF. The longest form here, "0X" and
  // eight digits, fits the buffer with its terminator.
  std::snprintf(hex, sizeof hex, "$%08X", static_cast<std::uint32_t>(value));
  FUZZ_CHECK(nocturo::ParseInteger(hex) == value, hex);
  std::snprintf(hex, sizeof hex, "0X%x", static_cast<std::uint32_t>(value));
  FUZZ_CHECK(nocturo::ParseIniInteger(hex) == value, hex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const Result typed = nocturo::ParseInteger(text);
  FUZZ_CHECK(typed == ExpectedInteger(text),
             "ParseInteger(\"" + Escaped(text) + "\") gave " + Shown(typed) + ", expected " +
                 Shown(ExpectedInteger(text)));
  const Result fromFile = nocturo::ParseIniInteger(text);
  FUZZ_CHECK(fromFile == ExpectedIniInteger(text),
             "ParseIniInteger(\"" + Escaped(text) + "\") gave " + Shown(fromFile) +
                 ", expected " + Shown(ExpectedIniInteger(text)));

  if (fromFile) CheckWrittenForms(*fromFile);
  // The first four bytes, lowest first, give a value of their own, so the written forms are
  // checked even when the text is no number. Bytes 01 00 00 80 make 0x80000001, which is
  // -2147483647.
  if (size >= 4) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    CheckWrittenForms(static_cast<std::int32_t>(bits));
  }
  return 0;
}
