/*
 * Converts between text and the integers, times and minute lists of the settings. The parsers
 * return nullopt rather than a partial result when something does not fit. ParseTime drives a
 * TimeScanner, whose position moves past each part that matches, so optional parts can be tried in
 * turn and a final end check catches leftovers. ParseInteger and ParseIniInteger share HexPattern
 * for hexadecimal digits.
 */
#include "settings/ini_values.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace nocturo {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One to eight hexadecimal digits and nothing else, as a 32-bit pattern.
std::optional<std::int32_t> HexPattern(std::string_view digits) {
  // Eight digits fill the 32 bits exactly; a ninth would shift the first one out unnoticed.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t pattern = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
  }
  // The top bit becomes the sign: 80000000 gives -2147483648.
  return static_cast<std::int32_t>(pattern);
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads a time from left to right; each step skips the blanks before it.
class TimeScanner {
 public:
  TimeScanner(std::string_view text, const LocaleFormat& locale) : s_(text), locale_(locale) {}

  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  // On failure only blanks have been passed, so the caller can try something else at the same
  // place. An empty text never matches, so a locale without a time separator lets no time be read.
  bool Literal(std::string_view text) {
    SkipBlanks();
    if (text.empty() || s_.substr(pos_, text.size()) != text) return false;
    pos_ += text.size();
    return true;
  }

  // Digits; large values are capped so that the range checks reject them.
  bool Number(int& value) {
    SkipBlanks();
    const std::size_t start = pos_;
    value = 0;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) {
      // Growth stops at six digits, so int cannot overflow, while the remaining digits are still
      // consumed: "12345678" leaves 123456, beyond the range of any part.
      if (value < 100000) value = value * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    return pos_ > start;
  }

  // 0 for morning, 12 for afternoon, -1 when no designator stands here.
  int Designator() {
    SkipBlanks();
    const std::initializer_list<std::pair<std::string_view, int>> designators = {
        {locale_.timeAMString, 0}, {"AM", 0}, {locale_.timePMString, 12}, {"PM", 12}};
    for (const auto& [text, base] : designators) {
      // An empty designator would match anywhere and consume nothing, so it is passed over.
      if (text.empty() || s_.size() - pos_ < text.size()) continue;
      if (SameTextAscii(s_.substr(pos_, text.size()), text, locale_)) {
        pos_ += text.size();
        return base;
      }
    }
    return -1;
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ == s_.size();
  }

 private:
  std::string_view s_;
  // Held by reference: the locale must outlive the scanner.
  const LocaleFormat& locale_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view s = text.substr(i);
  if (s.empty()) return std::nullopt;

  std::size_t digits = 0;
  // The hexadecimal prefixes are looked for before a sign, so "-$10" reaches the decimal loop and
  // fails at "$".
  if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') {
    digits = 1;
  } else if (s.size() >= 2 && s[0] == '0' && s[1] == 'x') {
    digits = 2;
  }
  if (digits > 0) return HexPattern(s.substr(digits));

  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long text cannot overflow the 64-bit value. The bound is one
    // above the largest positive integer, because -2147483648 needs that magnitude.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  // Rejects 2147483648 without a minus sign, which the loop let through.
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The prefix test sees only the very start: a text with spaces before "0x" goes to ParseInteger,
// which skips them. A bare "0x" goes there too and gives nothing, having no digits.
std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  // "0x" and "0X" stand for "$": what follows are the hexadecimal digits.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return HexPattern(text.substr(2));
  return ParseInteger(text);
}

std::optional<TDateTime> ParseTime(std::string_view text, const LocaleFormat& locale) {
  TimeScanner scan(text, locale);
  int base = scan.Designator();
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!scan.Number(hour) || !scan.Literal(locale.timeSeparator) || !scan.Number(minute))
    return std::nullopt;
  if (scan.Literal(locale.timeSeparator)) {
    if (!scan.Number(second)) return std::nullopt;
    // The digits are a whole number of milliseconds, not a decimal fraction: ".5" is 5
    // milliseconds.
    if (scan.Literal(locale.decimalSeparator) && !scan.Number(millisecond)) return std::nullopt;
  }
  // Looked for at the end only when none stood in front; with one at both ends, the second is left
  // over and AtEnd fails.
  if (base < 0) base = scan.Designator();
  if (!scan.AtEnd()) return std::nullopt;

  if (base >= 0) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 wraps to 0 before the base is added: 12 AM is hour 0, 12 PM is hour 12 and 1 PM is hour
    // 13.
    hour = hour % 12 + base;
  }
  if (hour > 23 || minute > 59 || second > 59 || millisecond > 999) return std::nullopt;
  return EncodeTime(hour, minute, second, millisecond);
}

std::string FormatTime(TDateTime value, const LocaleFormat& locale) {
  const SystemTime t = DecodeDateTime(value);
  const std::string& designator = t.wHour < 12 ? locale.timeAMString : locale.timePMString;
  // Without its designator a 12-hour time is a different moment when read
  // back ("12:30:00" is past noon): the 24-hour form of the same picture
  // says which one is meant.
  const bool twelveHour = locale.twelveHour && !designator.empty();
  int hour = t.wHour;
  if (twelveHour) {
    // Hours 0 and 12 both give 0 here and are written as 12; the designator tells them apart.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  // Holds for 0 to 99 only, one character for each digit.
  auto two = [](int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
  };
  std::string text = locale.hourLeadingZero ? two(hour) : std::to_string(hour);
  text += locale.timeSeparator + two(t.wMinute) + locale.timeSeparator + two(t.wSecond);
  if (!twelveHour) return text;
  return locale.designatorBefore ? designator + " " + text : text + " " + designator;
}

std::optional<std::vector<std::int32_t>> ParseMinuteList(std::string_view text) {
  constexpr std::int32_t kMostMinutes = 24 * 60;
  std::vector<std::int32_t> minutes;
  // An empty list is a valid result, distinct from the nullopt of a malformed text. "0" means this
  // only when it stands alone: "5,0" fails the range check below.
  if (TrimBlanks(text).empty() || TrimBlanks(text) == "0") return minutes;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = TrimBlanks(text.substr(0, comma));
    // Four digits are enough for 1440 and keep the sum small. The empty test also refuses "5,",
    // whose last item has nothing in it.
    if (item.empty() || item.size() > 4 || !std::all_of(item.begin(), item.end(), IsDigit))
      return std::nullopt;
    std::int32_t value = 0;
    for (char c : item) value = value * 10 + (c - '0');
    if (value < 1 || value > kMostMinutes) return std::nullopt;
    minutes.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Sorting puts equal values side by side, which unique needs to drop them: "1,5,5" becomes 5, 5,
  // 1 and then 5, 1.
  std::sort(minutes.begin(), minutes.end(), std::greater<>());
  minutes.erase(std::unique(minutes.begin(), minutes.end()), minutes.end());
  return minutes;
}

}  // namespace nocturo
