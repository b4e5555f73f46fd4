/*
 * Turns the raw command line into argument strings in one left-to-right pass, and lower-cases
 * ASCII text byte by byte.
 */
#include "core/command_line.h"

namespace nocturo {
namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as
// separators.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    // Trailing blanks end here, before an argument is begun, so they add no empty one.
    if (i == line.size()) break;
    std::string arg;
    while (i < line.size() && !IsSeparator(line[i])) {
      if (line[i] != '"') {
        arg += line[i++];
        continue;
      }
      // A quoted part runs to the next quote, or to the end of the line.
      const std::size_t close = line.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? line.size() : close;
      arg.append(line.substr(i + 1, end - i - 1));
      // Scanning goes on after the closing quote in the same argument.
      i = close == std::string_view::npos ? end : close + 1;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace nocturo
