// The windows at another screen DPI: their layouts are made at 96 DPI, and
// every position and size (fonts too) is scaled by DPI / 96.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driving.h"
#include "startup_driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

size_t Characters(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Each control of `scaled` where its 96-DPI rectangle times `factor` puts
// it, to a pixel. Two sizes are the system's, from the scaled font, not the
// layout's: a label is as wide as its text, and glyph widths round to whole
// pixels at each size (so a pixel a character is allowed); a drop-down
// list's height is its font's line plus a frame that does not scale. A
// label that stands right after another one's text (`after`: its text, and
// the characters of the text it follows) may be off by as much at its left.
void ExpectScaled(const std::vector<ControlInfo>& at96, const std::vector<ControlInfo>& scaled,
                  double factor, const std::map<std::string, int>& after = {}) {
  std::map<int, const ControlInfo*> byId;
  for (const ControlInfo& c : scaled) byId[c.id] = &c;
  ASSERT_FALSE(at96.empty()) << "no controls read at 96 DPI";
  ASSERT_EQ(byId.size(), at96.size());
  for (const ControlInfo& c : at96) {
    ASSERT_TRUE(byId.count(c.id)) << c.text;
    const Rect& s = byId[c.id]->rect;
    const Rect want{static_cast<int>(std::lround(c.rect.left * factor)),
                    static_cast<int>(std::lround(c.rect.top * factor)),
                    static_cast<int>(std::lround(c.rect.width * factor)),
                    static_cast<int>(std::lround(c.rect.height * factor))};
    const int widthSlack =
        c.cls == "Static" ? static_cast<int>(std::max<size_t>(1, Characters(c.text))) : 1;
    const bool heightFixed = c.cls != "ComboBox";
    const int leftSlack = after.count(c.text) ? std::max(1, after.at(c.text)) : 1;
    EXPECT_TRUE(std::abs(s.left - want.left) <= leftSlack && std::abs(s.top - want.top) <= 1 &&
                std::abs(s.width - want.width) <= widthSlack &&
                (!heightFixed || std::abs(s.height - want.height) <= 1))
        << c.cls << " \"" << c.text << "\": " << s << ", at 96 DPI " << c.rect << ", want " << want;
  }
}

std::pair<int, int> ClientSize(const DriverResult& geom) {
  if (geom.exitCode != 0 || geom.lines.empty()) return {0, 0};
  std::vector<std::string> f = SplitFields(geom.lines[0]);
  return f.size() == 6 ? std::make_pair(std::stoi(f[4]), std::stoi(f[5])) : std::make_pair(0, 0);
}

// Every window of the program as laid out on one screen: the count-down of a
// switch, the main window after its 中止, and the defaults and About dialogs
// opened from it.
struct Layouts {
  std::vector<ControlInfo> countDown, main, defaults, about;
  std::pair<int, int> mainClient;
};

// Long enough that a count-down left running by a failed test never ends
// the session with a log-off.
constexpr const char* kSafeCount = "[default]\r\ncount=600\r\n";

class DpiTest : public ActionTest {
 protected:
  // Starts the program with "/l" through `start` and reads each window's
  // controls through `drive`, closing each as a user does.
  void MeasureLayouts(const Drive& drive, const std::function<Child&()>& start, Layouts& out);
};

void DpiTest::MeasureLayouts(const Drive& drive, const std::function<Child&()>& start,
                             Layouts& out) {
  Child& app = start();
  ASSERT_EQ(drive(On(kCount, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode, 0)
      << "no count-down";
  out.countDown = ListOf(drive, kCount);
  ASSERT_EQ(drive(On(kCount, {"click", "Nocturo", "中止"})).exitCode, 0);

  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", "10000"})).exitCode, 0) << "no main window";
  out.main = ListOf(drive, kMain);
  // Read again until the window gives a client area: once, on a loaded
  // machine, the reading right after the listing gave none.
  WaitUntil(
      [&] {
        out.mainClient = ClientSize(drive(On(kMain, {"geom", "Nocturo"})));
        return out.mainClient.first > 0 && out.mainClient.second > 0;
      },
      Millis(5000));

  ASSERT_NO_FATAL_FAILURE(ClickOn(drive, kMain, "デフォルト設定"));
  ASSERT_EQ(drive(On(kDefaults, {"wait", "Nocturo", "5000"})).exitCode, 0) << "no defaults dialog";
  out.defaults = ListOf(drive, kDefaults);
  ASSERT_EQ(drive(On(kDefaults, {"click", "Nocturo", "キャンセル"})).exitCode, 0);
  ASSERT_EQ(drive(On(kDefaults, {"gone", "Nocturo", "5000"})).exitCode, 0);

  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive));
  out.about = ParseControls(drive({"list", kAbout}).lines);
  ASSERT_EQ(drive({"click", kAbout, "OK"}).exitCode, 0);
  ASSERT_EQ(drive({"gone", kAbout, "5000"}).exitCode, 0);

  ASSERT_EQ(drive(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

TEST_F(DpiTest, At150PercentEveryControlIsOneAndAHalfTimesItsDesignedPlace) {
  ASSERT_NO_FATAL_FAILURE(startup::WriteBytes(startup::SettingsFileOf(exePath()), kSafeCount));

  // At 96 DPI, in the shared session.
  Layouts at96;
  ASSERT_NO_FATAL_FAILURE(
      MeasureLayouts([&](const std::vector<std::string>& args) { return Driver(args); },
                     [&]() -> Child& { return StartNocturo({"/l"}); }, at96));
  ASSERT_EQ(at96.mainClient, std::make_pair(222, 263));

  // At 144 DPI (150 %), in a prefix of its own.
  OwnSession own(TestDir(), "default",
                 "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:00000090\r\n");
  ASSERT_EQ(own.problem(), "");
  std::unique_ptr<Child> big;
  Layouts at144;
  ASSERT_NO_FATAL_FAILURE(MeasureLayouts(
      [&](const std::vector<std::string>& args) { return own.Driver(args); },
      [&]() -> Child& {
        big = own.StartNocturo(exePath(), TestDir() + "/nocturo-144.log", {}, {"/l"});
        return *big;
      },
      at144));
  EXPECT_NEAR(at144.mainClient.first, 333, 1);
  EXPECT_NEAR(at144.mainClient.second, 395, 1);
  {
    SCOPED_TRACE("count-down");
    // The sentence follows the count of 600 (or 599 by then).
    ExpectScaled(at96.countDown, at144.countDown, 1.5, {{"秒後にログオフします。", 3}});
  }
  {
    SCOPED_TRACE("main window");
    ExpectScaled(at96.main, at144.main, 1.5);
  }
  {
    SCOPED_TRACE("defaults dialog");
    ExpectScaled(at96.defaults, at144.defaults, 1.5);
  }
  {
    SCOPED_TRACE("About dialog");
    ExpectScaled(at96.about, at144.about, 1.5);
  }
}

TEST_F(DpiTest, MovedToAScreenOfAnotherDpiTheWindowScalesAnew) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  const std::vector<ControlInfo> at96 = MainControls();
  const ControlInfo* ok = Find(at96, "設定");
  ASSERT_NE(ok, nullptr);

  ASSERT_EQ(Driver(On(kMain, {"dpichanged", "Nocturo", "144"})).exitCode, 0);
  std::vector<ControlInfo> now;
  ASSERT_TRUE(WaitUntil(
      [&] {
        now = MainControls();
        const ControlInfo* moved = Find(now, "設定");
        return moved && moved->rect.width != ok->rect.width;
      },
      Millis(3000)))
      << "the window did not scale";
  ExpectScaled(at96, now, 1.5);

  // And back.
  ASSERT_EQ(Driver(On(kMain, {"dpichanged", "Nocturo", "96"})).exitCode, 0);
  ASSERT_TRUE(WaitUntil(
      [&] {
        now = MainControls();
        const ControlInfo* back = Find(now, "設定");
        return back && back->rect.width == ok->rect.width;
      },
      Millis(3000)));
  ExpectScaled(at96, now, 1.0);
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(app.WaitExit(kExit), 0);
}

}  // namespace
}  // namespace nocturo::it
