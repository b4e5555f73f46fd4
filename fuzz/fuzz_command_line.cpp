// Splitting the command line never fails, and keeps its rules on any bytes:
// quotes are removed and never part of an argument, blanks and control
// characters separate arguments except between quotes, every other byte
// stays in order, and arguments quoted and joined again split back into
// the same arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "fuzz_check.h"

namespace {

using nocturo::fuzz::Escaped;
using Args = std::vector<std::string>;

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Shown(const Args& args) {
  std::string out = "[";
  for (const std::string& arg : args) out += (out.size() > 1 ? ", \"" : "\"") + Escaped(arg) + "\"";
  return out + "]";
}

// The bytes that end up in some argument: all but the quotes and the
// separators outside quotes (a quote opens or closes, in turn).
std::string KeptBytes(std::string_view line) {
  std::string kept;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted || !IsSeparator(c)) {
      kept += c;
    }
  }
  return kept;
}

// A line without quotes: its runs of non-separators.
Args Words(std::string_view line) {
  Args words;
  std::string word;
  for (const char c : line) {
    if (!IsSeparator(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const Args args = nocturo::SplitCommandLine(line);
  const auto context = [&] { return "line \"" + Escaped(line) + "\" splits into " + Shown(args); };

  std::string joined;
  for (const std::string& arg : args) {
    FUZZ_CHECK(arg.find('"') == std::string::npos, context());
    joined += arg;
  }
  FUZZ_CHECK(joined == KeptBytes(line), context());
  if (line.find('"') == std::string_view::npos) FUZZ_CHECK(args == Words(line), context());

  std::string requoted;
  for (const std::string& arg : args) requoted += " \"" + arg + "\"";
  FUZZ_CHECK(nocturo::SplitCommandLine(requoted) == args,
             context() + ", quoted again as \"" + Escaped(requoted) + "\"");

  const std::string lower = nocturo::LowerAscii(line);
  FUZZ_CHECK(lower.size() == line.size(), context());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    FUZZ_CHECK(lower[i] == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c),
               "LowerAscii(\"" + Escaped(line) + "\") is \"" + Escaped(lower) + "\"");
  }
  return 0;
}
