// The process command line as the program reads its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nocturo {

// Splits a command line into its arguments: blanks and control characters
// (every byte up to the space) separate them, double quotes group what
// stands between them, blanks included, and are removed ("/s"d is /sd, ""
// an empty argument). Backslashes are ordinary characters. [0] is the
// program as the line names it.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The text with the ASCII letters A to Z lower-cased, every other byte as it was.
std::string LowerAscii(std::string_view text);

}  // namespace nocturo
