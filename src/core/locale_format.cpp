#include "core/locale_format.h"

namespace nocturo {

std::string UpperAscii(std::string_view text, const LocaleFormat& locale) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (locale.leadByte[byte]) {
      ++i;  // the trail byte may look like a letter but is not one
    } else if (byte >= 'a' && byte <= 'z') {
      out[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b, const LocaleFormat& locale) {
  return a.size() == b.size() && UpperAscii(a, locale) == UpperAscii(b, locale);
}

}  // namespace nocturo
