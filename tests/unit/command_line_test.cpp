// Splitting the process command line into the arguments the switches are
// read from.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nocturo {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitAtBlanksAndControlCharactersWithQuotesGroupingAndRemoved) {
  const std::pair<std::string, Args> cases[] = {
      {"", {}},
      {"   ", {}},
      {"nocturo.exe", {"nocturo.exe"}},
      {"\"C:\\Program Files\\Nocturo\\nocturo.exe\" /sd /unc",
       {"C:\\Program Files\\Nocturo\\nocturo.exe", "/sd", "/unc"}},
      {"nocturo.exe\t/l\r\n/unc\x01x", {"nocturo.exe", "/l", "/unc", "x"}},
      {"  nocturo.exe   /r   ", {"nocturo.exe", "/r"}},
      {"n \"/sd\"", {"n", "/sd"}},
      {"n /s\"d\"", {"n", "/sd"}},         // a quoted part inside an argument
      {"n \"/s\"\"d\"", {"n", "/sd"}},     // two quoted parts
      {"n \"/sd \"", {"n", "/sd "}},       // blanks inside quotes stay
      {"n \"/sd /unc\"", {"n", "/sd /unc"}},
      {"n \"\" /unc", {"n", "", "/unc"}},  // an empty argument
      {"n \"/sd", {"n", "/sd"}},           // an unclosed quote runs to the end
      {"n \"/sd /unc", {"n", "/sd /unc"}},
      {"n \\\"/sd\\\"", {"n", "\\/sd\\"}},   // backslashes escape nothing
      {"n C:\\dir\\ /l", {"n", "C:\\dir\\", "/l"}},
      {"n ／ｌ /L", {"n", "／ｌ", "/L"}},  // bytes above ASCII are ordinary characters
  };
  for (const auto& [line, args] : cases) EXPECT_EQ(SplitCommandLine(line), args) << line;
}

TEST(CommandLine, LowerCasesOnlyTheAsciiLetters) {
  EXPECT_EQ(LowerAscii("/SUS"), "/sus");
  EXPECT_EQ(LowerAscii("/UnC"), "/unc");
  EXPECT_EQ(LowerAscii("/ＳＤ Ä"), "/ＳＤ Ä");
  EXPECT_EQ(LowerAscii("@[`{"), "@[`{");
}

}  // namespace
}  // namespace nocturo
