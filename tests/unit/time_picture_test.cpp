// The clock read from the locale's time format picture on the Windows side.
#include "core/time_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace nocturo {
namespace {

struct Case {
  const wchar_t* picture;
  bool read;
  bool twelveHour, hourLeadingZero, designatorBefore;
};

TEST(TimePicture, TheClockOfTheLocalesLongTimeFormat) {
  const Case cases[] = {
      {L"H:mm:ss", true, false, false, false},    // ja-JP
      {L"h:mm:ss tt", true, true, false, false},  // en-US
      {L"HH:mm:ss", true, false, true, false},    // de-DE
      {L"tt h:mm:ss", true, true, false, true},   // zh-CN, ko-KR
      {L"tt hh:mm:ss", true, true, true, true},
      {L"hh:mm:ss tt", true, true, true, false},
      {L"'Uhr' HH.mm", true, false, true, false},  // quoted letters are no fields
      {L"'h' H:mm:ss 'ttt'", true, false, false, false},
      {L"mm:ss", false, false, false, false},
      {L"", false, false, false, false},
  };
  for (const Case& c : cases) {
    const std::wstring picture = c.picture;
    SCOPED_TRACE(std::string(picture.begin(), picture.end()));
    LocaleFormat locale;
    EXPECT_EQ(ReadTimePicture(c.picture, locale), c.read);
    EXPECT_EQ(locale.twelveHour, c.twelveHour);
    EXPECT_EQ(locale.hourLeadingZero, c.hourLeadingZero);
    EXPECT_EQ(locale.designatorBefore, c.designatorBefore);
  }
}

}  // namespace
}  // namespace nocturo
