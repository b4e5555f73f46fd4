// UTF-8 text in a code page's bytes and back, through its UTF-16 form: the
// tray tip's Shift-JIS and the settings file's.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace nocturo::win32 {

std::string Win32OsPort::Utf8ToCodePage(std::uint32_t codePage, const std::string& text) {
  return ToCodePage(codePage, Widen(text));
}

// Gives nullopt unless every character has its own counterpart in the code page; the caller never
// gets a substituted text.
std::optional<std::string> Win32OsPort::Utf8ToCodePageExact(std::uint32_t codePage,
                                                            const std::string& text) {
  const std::wstring wide = Widen(text);
  // The system call refuses a length of zero, so without this an empty text would look like a
  // failure.
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  // This pass only measures. With best fit off, a character without a counterpart sets usedDefault
  // instead of turning into a lookalike.
  const int n =
      ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return std::nullopt;
  // The length was passed explicitly, so n counts no terminating zero and the string holds just
  // the text.
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        out.data(), n, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return out;
}

std::string Win32OsPort::CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) {
  return Narrow(FromCodePage(codePage, bytes));
}

}  // namespace nocturo::win32
