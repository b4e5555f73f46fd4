/*
 * Takes a settings file's bytes apart by encoding and converts single lines to the code page's
 * form and back. Split works on raw code units and decodes nothing, so the mark, each line's bytes
 * and end, and the text after them, joined in order, give the input again. ToCodePage decodes a
 * line to code points and hands them to the CodePage as UTF-8; FromCodePage goes the other way.
 * Both copy Ansi bytes unchanged and accept a null CodePage.
 */
#include "settings/file_encoding.h"

#include <algorithm>
#include <cstdint>

namespace nocturo {
namespace {

// A code point, or this for bytes that are no character.
constexpr char32_t kBroken = 0xFFFFFFFF;

std::size_t UnitSize(FileEncoding encoding) {
  return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be ? 2 : 1;
}

// The code unit at `pos`; a lone last byte of a UTF-16 file is none of the
// characters that end a line or the text.
char32_t UnitAt(std::string_view bytes, std::size_t pos, FileEncoding encoding) {
  // Through unsigned char, because a plain char may be signed and a byte from 0x80 up would turn
  // negative and spoil the shifts and comparisons.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (UnitSize(encoding) == 1) return byte(pos);
  if (pos + 1 >= bytes.size()) return kBroken;
  return encoding == FileEncoding::Utf16Le ? char32_t(byte(pos) | byte(pos + 1) << 8)
                                           : char32_t(byte(pos) << 8 | byte(pos + 1));
}

// A faulty sequence costs one byte: it yields one kBroken and decoding resumes at the very next
// byte, so a good character after it survives. E3 81 41 gives kBroken, kBroken, "A".
std::vector<char32_t> DecodeUtf8(std::string_view bytes) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int more = 0;
    char32_t c = 0, least = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3, c = lead & 0x07, least = 0x10000;
    } else {
      // Continuation bytes without a lead land here, as do C0 and C1, which could only begin
      // overlong forms, and F5 and above, which would pass U+10FFFF.
      out.push_back(kBroken);
      ++i;
      continue;
    }
    // The index of the sequence's last byte must lie inside the text; when it doesn't, the loop
    // below reads nothing.
    bool ok = i + static_cast<std::size_t>(more) < bytes.size();
    for (int k = 1; ok && k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // `least` rejects overlong forms: E0 80 80 decodes to 0, below 0x800. ED A0 80 gives the
    // surrogate 0xD800 and F4 90 80 80 gives 0x110000, both refused too.
    if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kBroken);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(more) + 1;
  }
  return out;
}

std::vector<char32_t> DecodeUtf16(std::string_view bytes, FileEncoding encoding) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char32_t unit = UnitAt(bytes, i, encoding);
    // The unit after a high surrogate may be a lone last byte; UnitAt then returns kBroken, which
    // fails the low surrogate test.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < bytes.size()) {
      const char32_t low = UnitAt(bytes, i + 2, encoding);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner is broken; a kBroken from UnitAt passes through as it is.
    out.push_back(unit >= 0xD800 && unit <= 0xDFFF ? kBroken : unit);
  }
  return out;
}

// Expects a real code point: kBroken would fall into the four-byte branch, so callers keep it out.
// U+3042 becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::string& out, char32_t c, FileEncoding encoding) {
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    if (encoding == FileEncoding::Utf16Le) {
      out += low;
      out += high;
    } else {
      out += high;
      out += low;
    }
  };
  if (c < 0x10000) {
    unit(c);
  } else {
    // For U+1F600 the offset is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    unit(0xD800 + ((c - 0x10000) >> 10));
    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

}  // namespace

SplitFile Split(std::string_view bytes) {
  SplitFile file;
  // substr shortens itself at the end of the bytes, so a file shorter than a mark simply compares
  // unequal.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    file.encoding = FileEncoding::Utf8;
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    file.encoding = FileEncoding::Utf16Le;
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    file.encoding = FileEncoding::Utf16Be;
  }
  const std::size_t unit = UnitSize(file.encoding);
  file.mark = file.encoding == FileEncoding::Ansi   ? ""
              : file.encoding == FileEncoding::Utf8 ? bytes.substr(0, 3)
                                                    : bytes.substr(0, 2);
  // A lone last byte of a UTF-16 file is no character: it stays after the
  // text, so that lines added to the text keep their bytes paired.
  const std::size_t end = bytes.size() - (bytes.size() - file.mark.size()) % unit;
  // Stepping by whole units from the mark keeps UTF-16 bytes paired: the 0A in U+300A (0A 30 in
  // little-endian) is not taken for a line end.
  std::size_t pos = file.mark.size();
  while (pos < end) {
    const std::size_t start = pos;
    char32_t c = UnitAt(bytes, pos, file.encoding);
    // When the text runs out, `c` still holds the last character read, so the checks below test
    // `pos < end` before they trust it.
    while (pos < end && c != '\r' && c != '\n' && c != 0) {
      pos += unit;
      if (pos < end) c = UnitAt(bytes, pos, file.encoding);
    }
    FileLine line{std::string(bytes.substr(start, pos - start)), {}};
    if (pos < end && c != 0) {
      const std::size_t endStart = pos;
      pos += unit;
      // CR LF counts as one end, but a CR before another CR does not join it: "a", CR, CR, "b"
      // gives "a", an empty line and "b".
      if (c == '\r' && pos < end && UnitAt(bytes, pos, file.encoding) == '\n') pos += unit;
      line.end = bytes.substr(endStart, pos - endStart);
    }
    // The text ends at a NUL: no empty line of its own stands before it.
    if (!line.bytes.empty() || !line.end.empty()) file.lines.push_back(std::move(line));
    // `pos` stays on the NUL, so the NUL itself is the first character of afterText.
    if (pos < end && c == 0) break;
  }
  // Without a NUL, `pos` has reached `end` and at most a lone last byte is left.
  file.afterText = bytes.substr(std::min(pos, end));
  return file;
}

std::string ToCodePage(std::string_view bytes, FileEncoding encoding, CodePage* codePage) {
  if (encoding == FileEncoding::Ansi) return std::string(bytes);
  const std::vector<char32_t> text =
      encoding == FileEncoding::Utf8 ? DecodeUtf8(bytes) : DecodeUtf16(bytes, encoding);
  // kBroken is not below 0x80, so a line holding it never counts as ASCII.
  bool ascii = true, broken = false;
  for (const char32_t c : text) {
    ascii = ascii && c < 0x80;
    broken = broken || c == kBroken;
  }
  std::string out;
  if (ascii) {
    for (const char32_t c : text) out += static_cast<char>(c);
    return out;
  }
  // Whole lines convert in one call; only a line with a character that has
  // no form is taken character by character, to mark just those.
  if (codePage && !broken) {
    std::string utf8;
    for (const char32_t c : text) AppendUtf8(utf8, c);
    if (std::optional<std::string> converted = codePage->FromUnicode(utf8)) return *converted;
  }
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    std::optional<std::string> converted;
    // Without a code page each character beyond ASCII becomes a single kNoSuchCharacter, however
    // many bytes it took in the file.
    if (codePage && c != kBroken) {
      std::string utf8;
      AppendUtf8(utf8, c);
      converted = codePage->FromUnicode(utf8);
    }
    out += converted ? *converted : std::string(1, kNoSuchCharacter);
  }
  return out;
}

std::string FromCodePage(std::string_view text, FileEncoding encoding, CodePage* codePage) {
  if (encoding == FileEncoding::Ansi) return std::string(text);
  bool ascii = true;
  // The cast matters where char is signed: a byte from 0x80 up would be negative and pass for
  // ASCII.
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // The program's own keys and values are ASCII; only a designator of the
  // user's time format may need the system's conversion.
  const std::string utf8 = ascii || !codePage ? std::string(text) : codePage->ToUnicode(text);
  if (encoding == FileEncoding::Utf8) return utf8;
  std::string out;
  // U+FFFD is the replacement character; kBroken itself would come out of AppendUtf16 as
  // meaningless units.
  for (const char32_t c : DecodeUtf8(utf8)) AppendUtf16(out, c == kBroken ? 0xFFFD : c, encoding);
  return out;
}

}  // namespace nocturo
