// Where the main window's controls stand when the window is resized.
#include "platform/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake_app.h"
#include "fake_os.h"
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
  ui::ApplyLayout(form, 222, 235);
  EXPECT_EQ(Snapshot(form), design);
  EXPECT_EQ(Show(ui::FormRect(form.BtnOK)), "85,205 60x25");
  EXPECT_EQ(Show(ui::FormRect(form.BtnCancel)), "160,205 60x25");
  EXPECT_EQ(Show(ui::FormRect(form.DTPWakeTime)), "108,140 100x20");
}

TEST_F(MainWindowLayout, ResizingKeepsTheButtonsAtTheLowerRightCorner) {
  const struct {
    int width, height;
  } sizes[] = {{400, 300}, {300, 235}, {222, 400}, {180, 235}, {640, 480}, {222, 235}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ui::ApplyLayout(form, s.width, s.height);

    // The group box stays 200 high across the top, the panel takes the rest.
    EXPECT_EQ(Show(form.GroupBox1.Bounds()), Show(Rect{0, 0, s.width, 200}));
    EXPECT_EQ(Show(form.Pnl01.Bounds()), Show(Rect{0, 200, s.width, s.height - 200}));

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

TEST_F(MainWindowLayout, AShortWindowKeepsTheGroupBoxAndThePanelsMinimum) {
  ui::ApplyLayout(form, 222, 210);
  EXPECT_EQ(Show(form.GroupBox1.Bounds()), "0,0 222x200");
  EXPECT_EQ(form.Pnl01.Bounds().height, 35);
}

}  // namespace
}  // namespace nocturo
