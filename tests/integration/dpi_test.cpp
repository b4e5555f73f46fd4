// The main window at another screen DPI: its layout is made at 96 DPI, and
// every position and size (fonts too) is scaled by DPI / 96.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "driving.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

// Each control of `scaled` where its 96-DPI rectangle times `factor` puts
// it, to a pixel.
void ExpectScaled(const std::vector<ControlInfo>& at96, const std::vector<ControlInfo>& scaled,
                  double factor) {
  std::map<int, const ControlInfo*> byId;
  for (const ControlInfo& c : scaled) byId[c.id] = &c;
  ASSERT_EQ(byId.size(), at96.size());
  for (const ControlInfo& c : at96) {
    ASSERT_TRUE(byId.count(c.id)) << c.text;
    const Rect& s = byId[c.id]->rect;
    const Rect want{static_cast<int>(std::lround(c.rect.left * factor)),
                    static_cast<int>(std::lround(c.rect.top * factor)),
                    static_cast<int>(std::lround(c.rect.width * factor)),
                    static_cast<int>(std::lround(c.rect.height * factor))};
    EXPECT_TRUE(std::abs(s.left - want.left) <= 1 && std::abs(s.top - want.top) <= 1 &&
                std::abs(s.width - want.width) <= 1 && std::abs(s.height - want.height) <= 1)
        << c.cls << " \"" << c.text << "\": " << s << ", at 96 DPI " << c.rect << ", want "
        << want;
  }
}

std::pair<int, int> ClientSize(const DriverResult& geom) {
  if (geom.exitCode != 0 || geom.lines.empty()) return {0, 0};
  std::vector<std::string> f = SplitFields(geom.lines[0]);
  return f.size() == 6 ? std::make_pair(std::stoi(f[4]), std::stoi(f[5])) : std::make_pair(0, 0);
}

class DpiTest : public ActionTest {};

TEST_F(DpiTest, At150PercentEveryControlIsOneAndAHalfTimesItsDesignedPlace) {
  // At 96 DPI, in the shared session.
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  const std::vector<ControlInfo> at96 = MainControls();
  ASSERT_EQ(ClientSize(Driver(On(kMain, {"geom", "Nocturo"}))), std::make_pair(222, 235));
  ASSERT_EQ(Driver(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  ASSERT_EQ(app.WaitExit(kExit), 0);

  // At 144 DPI (150 %), in a prefix of its own.
  OwnSession own(TestDir(), "default",
                 "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:00000090\r\n");
  ASSERT_EQ(own.problem(), "");
  Drive drive = [&](const std::vector<std::string>& args) { return own.Driver(args); };
  std::unique_ptr<Child> big = own.StartNocturo(exePath(), TestDir() + "/nocturo-144.log", {});
  ASSERT_EQ(drive(On(kMain, {"wait", "Nocturo", std::to_string(kColdAppear.count())})).exitCode,
            0);
  const std::pair<int, int> client = ClientSize(drive(On(kMain, {"geom", "Nocturo"})));
  EXPECT_NEAR(client.first, 333, 1);
  EXPECT_NEAR(client.second, 353, 1);
  ExpectScaled(at96, ListOf(drive, kMain), 1.5);
  ASSERT_EQ(drive(On(kMain, {"close", "Nocturo"})).exitCode, 0);
  EXPECT_EQ(big->WaitExit(kExit), 0);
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
