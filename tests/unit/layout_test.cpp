// Where the main window's controls stand when the window is resized.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake_app.h"
#include "fake_os.h"
#include "countdown/Untnocturocount.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

using testing::FakeApp;
using testing::FakeOs;
using ui::Control;
using ui::Rect;

std::map<std::string, Rect> Snapshot(ui::Form& form) {
  std::map<std::string, Rect> all;
  ui::ForEachControl(form, [&](Control& c) { all[c.Name()] = c.Bounds(); });
  return all;
}

std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
         "x" + std::to_string(r.height);
}

class MainWindowLayout : public ::testing::Test {
 protected:
  FakeOs os;
  FakeApp app;
  Tfrmnocturo form{app, os};
  std::map<std::string, Rect> design = Snapshot(form);
};

TEST_F(MainWindowLayout, AtDesignSizeNothingMoves) {
  ui::ApplyLayout(form, 222, 263);
  EXPECT_EQ(Snapshot(form), design);
  EXPECT_EQ(Show(ui::FormRect(form.BtnOK)), "85,233 60x25");
  EXPECT_EQ(Show(ui::FormRect(form.BtnCancel)), "160,233 60x25");
  EXPECT_EQ(Show(ui::FormRect(form.CmbCond)), "10,204 132x20");
  EXPECT_EQ(Show(ui::FormRect(form.DTPWakeTime)), "108,140 100x20");
}

TEST_F(MainWindowLayout, ResizingKeepsTheButtonsAtTheLowerRightCorner) {
  const struct {
    int width, height;
  } sizes[] = {{400, 300}, {300, 263}, {222, 400}, {180, 263}, {640, 480}, {222, 263}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ui::ApplyLayout(form, s.width, s.height);

    // The group box stays 200 high across the top, the conditions' row 28
    // below it, the panel takes the rest.
    EXPECT_EQ(Show(form.GroupBox1.Bounds()), Show(Rect{0, 0, s.width, 200}));
    EXPECT_EQ(Show(form.PnlCond.Bounds()), Show(Rect{0, 200, s.width, 28}));
    EXPECT_EQ(Show(form.Pnl01.Bounds()), Show(Rect{0, 228, s.width, s.height - 228}));

    // "設定" and "終了" keep their size and their distance from the corner:
    // 77 and 2 pixels from the right edge, 5 from the bottom.
    const struct {
      ui::Button* button;
      int right;
    } buttons[] = {{&form.BtnOK, 77}, {&form.BtnCancel, 2}};
    for (const auto& b : buttons) {
      const Rect r = ui::FormRect(*b.button);
      EXPECT_EQ(r.width, 60) << b.button->Name();
      EXPECT_EQ(r.height, 25) << b.button->Name();
      EXPECT_EQ(s.width - (r.left + r.width), b.right) << b.button->Name();
      EXPECT_EQ(s.height - (r.top + r.height), 5) << b.button->Name();
    }

    // Everything inside the group box stays where it was designed.
    for (Control* c : form.GroupBox1.Children())
      EXPECT_EQ(Show(c->Bounds()), Show(design[c->Name()])) << c->Name();
  }
  // The last size was the design size again: all is back in place.
  EXPECT_EQ(Snapshot(form), design);
}

// Shorter than designed, the group box gives way so that the button panel
// keeps its 35 pixels, down to its own minimum of 140; the window cannot be
// made smaller than that.
TEST_F(MainWindowLayout, AShortWindowShrinksTheGroupBoxDownToItsMinimum) {
  EXPECT_EQ(Show(ui::MinClientSize(form)), "0,0 100x203");
  const struct {
    int width, height;
    const char* group;
    const char* panel;
  } rows[] = {
      {222, 263, "0,0 222x200", "0,228 222x35"},
      {222, 238, "0,0 222x175", "0,203 222x35"},
      {100, 203, "0,0 100x140", "0,168 100x35"},
      // Below the minimum (the window manager does not allow it).
      {100, 178, "0,0 100x140", "0,168 100x35"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    ui::ApplyLayout(form, r.width, r.height);
    EXPECT_EQ(Show(form.GroupBox1.Bounds()), r.group);
    EXPECT_EQ(Show(form.Pnl01.Bounds()), r.panel);
    // Both buttons stay at the bottom of the panel, and so in the window.
    for (ui::Button* b : {&form.BtnOK, &form.BtnCancel}) {
      const Rect br = ui::FormRect(*b);
      EXPECT_EQ(br.top + br.height, std::max(r.height, 203) - 5) << b->Name();
      EXPECT_GT(br.left + br.width, 0) << b->Name();
    }
  }
}

// The count-down reads as its number followed by the sentence: the sentence
// starts after the number's text however many digits it has, and the dialog
// widens so that the sentence ends within it as designed (15 pixels from the
// edge), at any DPI.
TEST(FollowingLabel, TheCountDownsSentenceStartsAfterItsNumberAndEndsInTheDialog) {
  FakeOs os;
  FakeApp app;
  Tfrmnocturo main(app, os);
  Tfrmnocturocount dialog(main);
  ASSERT_EQ(dialog.Lbl02.follows, &dialog.LblSec);
  const struct {
    int dpi;
    int numberWidth;    // the number's text, in pixels
    int sentenceWidth;  // the sentence's text
    int left;           // where the sentence starts
    int clientWidth;    // the dialog's client area after it
  } rows[] = {
      // One digit: the designed places (the number ends at 22, the sentence
      // starts at 32) and the designed width, which has room for both
      // buttons.
      {96, 6, 145, 32, 222},
      // Ten digits push the sentence on, and the dialog grows as far as the
      // sentence needs with its margin.
      {96, 60, 145, 78, 238},
      // A sentence wider than designed fits in the room of the buttons.
      {96, 6, 170, 32, 222},
      {96, 6, 200, 32, 247},
      // 150 %: everything at that scale.
      {144, 9, 217, 48, 333},
      {144, 90, 217, 117, 357},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.dpi) + " dpi, number " + std::to_string(r.numberWidth));
    const int numberRight = ui::ScaleToDpi(16, r.dpi) + r.numberWidth;
    const int left = ui::FollowingLabelLeft(dialog.Lbl02, numberRight, r.dpi);
    EXPECT_EQ(left, r.left);
    EXPECT_GE(left, numberRight) << "the sentence is written over the number";
    const Rect placed{left, ui::ScaleToDpi(24, r.dpi), r.sentenceWidth, ui::ScaleToDpi(12, r.dpi)};
    const int client = ui::ScaleToDpi(222, r.dpi);
    EXPECT_EQ(ui::ClientWidthForFollowingLabel(dialog.Lbl02, placed, client, r.dpi),
              r.clientWidth);
  }
}

}  // namespace
}  // namespace nocturo
