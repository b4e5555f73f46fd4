// The pickers' display formats as handed to the native control: the program's
// Japanese literals must be quoted or the control reads 時 and 分 as garbage.
#include "ui/picker_format.h"

#include <gtest/gtest.h>

namespace nocturo {
namespace {

struct Case {
  const char* format;
  const char* native;
};

class PickerFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(PickerFormatTest, QuotesOnlyTheLiterals) {
  EXPECT_EQ(PickerFormat(GetParam().format), GetParam().native);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PickerFormatTest,
    ::testing::Values(Case{"yyyy/MM/dd", "yyyy/MM/dd"},
                      Case{"HH時 mm分", "HH'時' mm'分'"},
                      Case{"HH時間 mm分後", "HH'時間' mm'分後'"},
                      Case{"HH'時' mm'分'", "HH'時' mm'分'"},  // already quoted
                      Case{"HH'時", "HH'時'"},                // an open quote is closed
                      Case{"", ""}));

}  // namespace
}  // namespace nocturo
