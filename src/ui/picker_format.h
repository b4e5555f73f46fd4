// A picker's display format as the program writes it ("HH時 mm分") turned
// into the date-time picker's own format syntax, in which every literal that
// is not plain punctuation has to stand in single quotes ("HH'時' mm'分'").
// No system headers: the rule can be checked anywhere.
#pragma once

#include <string>

namespace nocturo {

// UTF-8 in, UTF-8 out. Format letters (d, h, H, m, M, s, t, y, g), spaces,
// ASCII punctuation and digits pass unchanged; runs of other characters are
// quoted; text the program already quoted passes as it is.
std::string PickerFormat(const std::string& format);

}  // namespace nocturo
