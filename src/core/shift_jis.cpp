/*
 * Steps through whole characters from the start, because a trail byte alone can look like a lead
 * byte.
 */
#include "core/shift_jis.h"

namespace nocturo {

std::string CutShiftJis(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = IsShiftJisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > maxBytes || end + width > text.size()) break;
    end += width;
  }
  return std::string(text.substr(0, end));
}

}  // namespace nocturo
