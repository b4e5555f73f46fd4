// What a screen reader calls a control: the rule of Control::AccessibleName,
// and that no field of the four windows is left to be called by its value.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "about/Untnocturoabout.h"
#include "countdown/Untnocturocount.h"
#include "defaults/Untnocturoset.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

struct NameCase {
  const char* given;  // accessibleName
  const char* label;  // the caption of labelledBy; null: none
  const char* expected;
};

class AccessibleNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccessibleNameRule, NameOfItsOwnElseTheLabelWithoutItsColon) {
  const NameCase& c = GetParam();
  ui::Form form{"f", "f", 200, 100};
  ui::Label label{"L", &form, ui::Rect{}, c.label ? c.label : ""};
  ui::Edit edit{"E", &form, ui::Rect{}, 0, "15"};
  edit.accessibleName = c.given;
  if (c.label) edit.labelledBy = &label;
  EXPECT_EQ(edit.AccessibleName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessibleNameRule,
    ::testing::Values(NameCase{"", nullptr, ""},  // the system's
                      NameCase{"予定時間の日付", nullptr, "予定時間の日付"},
                      NameCase{"予定時間の日付", "動作：", "予定時間の日付"},  // its own wins
                      NameCase{"", "カウントダウン：", "カウントダウン"},      // full-width colon
                      NameCase{"", "Count:", "Count"},                         // ASCII colon
                      NameCase{"", "秒前から", "秒前から"},                    // no colon
                      NameCase{"", "：", "："},  // a colon alone is all there is to read
                      NameCase{"", "時：分：", "時：分"}));  // only the last colon goes

// The pickers, edit boxes and combo boxes of the four windows: each has a
// name, none the same as another's of its window (a reader could not tell
// them apart), and none the text it shows.
class WindowFields : public WindowTest {
 protected:
  static void ExpectNamed(ui::Form& form) {
    std::set<std::string> names;
    ui::ForEachControl(form, [&](ui::Control& c) {
      std::string shown;
      switch (c.kind()) {
        case ui::ControlKind::DateTimePicker:
          break;
        case ui::ControlKind::Edit:
          shown = static_cast<ui::Edit&>(c).Text();
          break;
        case ui::ControlKind::ComboBox: {
          auto& combo = static_cast<ui::ComboBox&>(c);
          if (combo.ItemIndex() >= 0) shown = combo.Items()[combo.ItemIndex()];
          break;
        }
        default:
          return;
      }
      const std::string name = c.AccessibleName();
      EXPECT_FALSE(name.empty()) << form.Name() << "." << c.Name();
      EXPECT_NE(name, shown) << form.Name() << "." << c.Name();
      EXPECT_TRUE(names.insert(name).second) << form.Name() << "." << c.Name() << ": " << name;
    });
  }
};

// The exact words, as a screen reader reads them (the same table as the
// Wine test of the four windows, which reads them from the system's objects).
TEST_F(WindowFields, TheCountAndThePickersAreNamedByTheWordsBesideThem) {
  Tfrmnocturo& main = Shown();
  EXPECT_EQ(main.DTPDate.AccessibleName(), "予定時間の日付");
  EXPECT_EQ(main.DTPTime.AccessibleName(), "予定時間の時刻");
  EXPECT_EQ(main.DTPWakeDate.AccessibleName(), "復帰させる日付");
  EXPECT_EQ(main.DTPWakeTime.AccessibleName(), "復帰させる時刻");
  TfrmnocturoSet defaults(main);
  EXPECT_EQ(defaults.CB01.AccessibleName(), "動作");
  EXPECT_EQ(defaults.DTPTime.AccessibleName(), "予定時間");
  EXPECT_EQ(defaults.DTPWakeTime.AccessibleName(), "復帰時間");
  EXPECT_EQ(defaults.EdtCnt.AccessibleName(), "カウントダウン");
}

TEST_F(WindowFields, EveryFieldOfTheFourWindowsIsNamed) {
  Tfrmnocturo& main = Shown();
  ExpectNamed(main);
  Tfrmnocturocount countDown(main);
  ExpectNamed(countDown);
  TfrmnocturoSet defaults(main);
  ExpectNamed(defaults);
  TfrmAbout about(main, os);
  ExpectNamed(about);
}

}  // namespace
}  // namespace nocturo::testing
