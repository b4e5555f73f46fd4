// Settings files as Windows editors save them: the text of a test, written in
// UTF-8 in the sources, turned into another encoding behind its byte-order mark.
#pragma once

#include <iconv.h>

#include <ostream>
#include <string>

namespace nocturo::it {

struct FileEncoding {
  const char* name;       // the case's name in the test's output
  const char* mark;       // the byte-order mark the file starts with ("" for none)
  const char* iconvName;  // the encoding of the text after it
};
inline void PrintTo(const FileEncoding& e, std::ostream* os) { *os << e.name; }

inline constexpr FileEncoding kShiftJis{"ShiftJis", "", "CP932"};
inline constexpr FileEncoding kUtf8Bom{"Utf8Bom", "\xEF\xBB\xBF", "UTF-8"};
inline constexpr FileEncoding kUtf16LeBom{"Utf16LeBom", "\xFF\xFE", "UTF-16LE"};

// UTF-8 text in another encoding.
inline std::string Recoded(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// The whole file: its mark, then the text in its encoding.
inline std::string Encoded(const FileEncoding& e, const std::string& utf8) {
  return e.mark + Recoded(utf8, e.iconvName);
}

}  // namespace nocturo::it
