// The standard library's throws of its own errors (a vector or a string past
// its size, an empty std::function, memory) for the exe. The runtime's
// versions throw std::length_error and its kin, whose message is a
// copy-on-write string: taking them links the whole second string type of the
// runtime, and what it pulls after it, for texts that only the guards read
// (guard.h shows what() in the error box, and nothing catches these by type).
// These throw the same texts, formatted as the runtime formats them, on a
// std::exception of the program's own; memory keeps its standard types. (An
// empty std::function's throw lives beside its class, which the exe needs
// anyway.)
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>

namespace nocturo::win32 {
namespace {

// A text that lives as long as the exception: fixed, so that a throw for
// memory's sake asks for none.
class LibraryError : public std::exception {
 public:
  explicit LibraryError(const char* text) { Append(text); }
  const char* what() const noexcept override { return text_; }

  void Append(const char* text) {
    while (text && *text && length_ + 1 < sizeof text_) text_[length_++] = *text++;
    text_[length_] = '\0';
  }
  void AppendNumber(std::size_t n) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    char text[24];
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = '\0';
    Append(text);
  }

 private:
  char text_[256] = {};
  std::size_t length_ = 0;
};

}  // namespace
}  // namespace nocturo::win32

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* text) { throw nocturo::win32::LibraryError(text); }
void __throw_logic_error(const char* text) { throw nocturo::win32::LibraryError(text); }

// The runtime's format knows %s, %zu and %%, and nothing else.
void __throw_out_of_range_fmt(const char* format, ...) {
  nocturo::win32::LibraryError error("");
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      error.Append(va_arg(args, const char*));
      ++p;
    } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
      error.AppendNumber(va_arg(args, std::size_t));
      p += 2;
    } else if (p[0] == '%' && p[1] == '%') {
      error.Append("%");
      ++p;
    } else {
      const char one[2] = {*p, '\0'};
      error.Append(one);
    }
  }
  va_end(args);
  throw error;
}

}  // namespace std
