// The encodings a settings file comes in, as Windows editors save it: the
// ANSI code page's bytes with no mark, or Unicode after a byte-order mark
// (UTF-8, UTF-16 little- or big-endian). The file is split into lines in its
// own encoding and each line is turned into the code page's form, which is
// what the program reads and compares; lines written back are turned into
// the file's encoding again, so that lines nobody changed keep their bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nocturo {

enum class FileEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

// The system's conversions between Unicode (UTF-8 here) and the code page.
class CodePage {
 public:
  virtual ~CodePage() = default;
  // The text in the code page, or nothing when a character has no form
  // there (no best-fit look-alike either).
  virtual std::optional<std::string> FromUnicode(std::string_view utf8) = 0;
  // The code page's bytes as Unicode.
  virtual std::string ToUnicode(std::string_view bytes) = 0;
};

// Stands in the code page's form for a character that has none there (or
// for bytes that are no character at all). Code page 932 never uses this
// byte, so a name or value holding it matches nothing the program looks
// for: such a line cannot turn into another key or value.
inline constexpr char kNoSuchCharacter = '\xFF';

// One line of the file in its own encoding: its bytes and the bytes of its
// line end (CR LF, CR or LF; empty for a last line without one).
struct FileLine {
  std::string bytes;
  std::string end;
};

// A file's bytes taken apart: its byte-order mark, its lines up to the end
// of the text, and whatever follows a NUL character, which ends the text for
// reading but belongs to the file all the same (so does a lone last byte of
// a UTF-16 file).
struct SplitFile {
  FileEncoding encoding = FileEncoding::Ansi;
  std::string mark;
  std::vector<FileLine> lines;
  std::string afterText;
};

SplitFile Split(std::string_view bytes);

// A line's bytes in the code page's form; characters without one become
// kNoSuchCharacter. Without a code page only ASCII converts.
std::string ToCodePage(std::string_view bytes, FileEncoding encoding, CodePage* codePage);

// Text in the code page's form as bytes of the encoding.
std::string FromCodePage(std::string_view text, FileEncoding encoding, CodePage* codePage);

}  // namespace nocturo
