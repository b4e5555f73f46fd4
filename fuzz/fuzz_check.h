// What the fuzz targets share: a check that stays on in optimised builds and
// shows the input's bytes readably when it fails (libFuzzer then saves the
// input as a crash).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nocturo::fuzz {

// The bytes with everything outside printable ASCII as \xNN.
inline std::string Escaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] inline void Fail(const char* condition, const char* file, int line,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

}  // namespace nocturo::fuzz

// Aborts with `detail` (a std::string) when the condition does not hold.
#define FUZZ_CHECK(condition, detail) \
  ((condition) ? void(0) : ::nocturo::fuzz::Fail(#condition, __FILE__, __LINE__, (detail)))
