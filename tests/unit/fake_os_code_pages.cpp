// The fake's code pages: Shift-JIS (932) only, by iconv, for the tray tip and
// the settings file.
#include <iconv.h>

#include <stdexcept>

#include "fake_os.h"

namespace nocturo::testing {

// Text from one encoding to another, each character that does not convert as
// '?' (as the system's conversion does).
std::string Reencoded(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[256];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) && o == buf) {
      // An unconvertible character: skip its UTF-8 bytes, write '?'.
      out += '?';
      do {
        ++in;
        --inLeft;
      } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
      continue;
    }
    out.append(buf, static_cast<size_t>(o - buf));
  }
  iconv_close(cd);
  return out;
}

namespace {

// The text in another encoding, or nothing when a character has no form
// there.
std::optional<std::string> Converted(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t oLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &oLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - oLeft);
  return out;
}

void CheckCodePage(std::uint32_t codePage) {
  if (codePage != kShiftJisCodePage) throw std::runtime_error("the fake knows code page 932 only");
}

}  // namespace

std::string FakeOs::Utf8ToCodePage(std::uint32_t codePage, const std::string& text) {
  CheckCodePage(codePage);
  return Reencoded(text, "UTF-8", "CP932");
}

std::optional<std::string> FakeOs::Utf8ToCodePageExact(std::uint32_t codePage,
                                                       const std::string& text) {
  Log("Utf8ToCodePageExact(" + std::to_string(codePage) + ", \"" + text + "\")");
  CheckCodePage(codePage);
  return Converted(text, "UTF-8", "CP932");
}

std::string FakeOs::CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) {
  Log("CodePageToUtf8(" + std::to_string(codePage) + ")");
  CheckCodePage(codePage);
  return Converted(bytes, "CP932", "UTF-8").value_or("");
}

}  // namespace nocturo::testing
