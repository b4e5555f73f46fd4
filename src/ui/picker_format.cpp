#include "ui/picker_format.h"

#include <cstring>

namespace nocturo {
namespace {

bool IsFormatLetter(char c) { return c != '\0' && std::strchr("dhHmMstyg", c) != nullptr; }

// Shown as it stands by the picker: spaces, digits and ASCII punctuation other
// than the quote itself.
bool PassesUnquoted(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return false;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
  return c != '\'';
}

}  // namespace

std::string PickerFormat(const std::string& format) {
  std::string out;
  std::string literal;
  auto flush = [&] {
    if (literal.empty()) return;
    out += '\'';
    out += literal;
    out += '\'';
    literal.clear();
  };
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '\'') {
      flush();
      const size_t close = format.find('\'', i + 1);
      const size_t end = close == std::string::npos ? format.size() : close + 1;
      out.append(format, i, end - i);
      if (close == std::string::npos) out += '\'';
      i = end - 1;
    } else if (IsFormatLetter(c) || PassesUnquoted(c)) {
      flush();
      out += c;
    } else {
      // Bytes of one UTF-8 character are all >= 0x80 and stay in one run.
      literal += c;
    }
  }
  flush();
  return out;
}

}  // namespace nocturo
