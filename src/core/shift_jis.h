// Shift-JIS (code page 932) byte rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nocturo {

// Whether the byte begins a double-byte character.
constexpr bool IsShiftJisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// At most `maxBytes` bytes of the text, cut before a character that would
// not fit whole.
std::string CutShiftJis(std::string_view text, std::size_t maxBytes);

}  // namespace nocturo
