// The About dialog under Wine, reached as a user reaches it: a right click
// on the date picker opens its pop-up menu, and Up then Return choose the
// last item, "バージョン情報". The dialog shows the strings of the version block
// of the exe that runs (a copy given another block shows the other strings),
// stands centred on the screen, and hands its address to the shell.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driving.h"
#include "relay_trace.h"
#include "version_resource.h"
#include "wine_session.h"

namespace nocturo::it {
namespace {

constexpr const char* kTable = "041103A4";
constexpr int kScreenWidth = 1024, kScreenHeight = 768;  // the session's Xvfb

// The labels by their place in the dialog's client area.
const std::map<std::string, std::pair<int, int>> kLabelAt{
    {"LblCopyright", {60, 5}}, {"LblProduct", {70, 15}}, {"LblVersion", {80, 35}},
    {"LblUrl", {70, 45}}};
const Rect kIcon{5, 5, 48, 48};
const Rect kOk{198, 32, 40, 25};

// `nocdriver geom`: the window on the screen and its client size.
struct Geometry {
  int left = 0, top = 0, width = 0, height = 0, clientWidth = 0, clientHeight = 0;
};

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << g.left << "," << g.top << " " << g.width << "x" << g.height << " (client "
            << g.clientWidth << "x" << g.clientHeight << ")";
}

// The driver on the shared session, and the relay trace on request.
class AboutTest : public ActionTest {
 protected:
  std::optional<Geometry> GeometryOf(const std::vector<std::string>& window,
                                     const std::string& title) {
    DriverResult r = Driver(On(window, {"geom", title}));
    if (r.exitCode != 0 || r.lines.size() != 1) return std::nullopt;
    std::vector<std::string> f = SplitFields(r.lines[0]);
    if (f.size() != 6) return std::nullopt;
    return Geometry{std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2]),
                    std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])};
  }

  std::vector<ControlInfo> AboutControls() {
    DriverResult r = Driver({"list", kAbout});
    EXPECT_EQ(r.exitCode, 0) << "nocdriver list " << kAbout;
    return ParseControls(r.lines);
  }

  // The static control standing at a label's place.
  static const ControlInfo* LabelOf(const std::vector<ControlInfo>& all, const std::string& name) {
    const auto [left, top] = kLabelAt.at(name);
    for (const ControlInfo& c : all)
      if (c.cls == "Static" && c.rect.left == left && c.rect.top == top) return &c;
    return nullptr;
  }

  // The labels' texts: copyright, product, version, address.
  std::vector<std::string> LabelTexts() {
    std::vector<ControlInfo> all = AboutControls();
    std::vector<std::string> texts;
    for (const char* name : {"LblCopyright", "LblProduct", "LblVersion", "LblUrl"}) {
      const ControlInfo* c = LabelOf(all, name);
      texts.push_back(c ? c->text : "<no " + std::string(name) + ">");
    }
    return texts;
  }

  std::optional<bool> MainEnabled() {
    std::optional<WindowState> state = StateOf(drive_, kMain);
    return state ? std::optional<bool>(state->enabled) : std::nullopt;
  }

  // Ends the program as a user does, the dialog first if it is open: a
  // program left running would cost the next test a fresh Wine session.
  void Quit(Child& app) {
    if (Driver({"gone", kAbout, "0"}).exitCode != 0) {
      ASSERT_EQ(Driver({"click", kAbout, "OK"}).exitCode, 0);
      ASSERT_EQ(Driver({"gone", kAbout, "3000"}).exitCode, 0);
    }
    ASSERT_EQ(Driver(On(kMain, {"close", kTitle})).exitCode, 0);
    EXPECT_EQ(app.WaitExit(kExit), 0);
  }
};

// ---- what the dialog shows ---------------------------------------------------

TEST_F(AboutTest, OpensCentredOnTheScreenModalWithTheLayoutAndTheFocusOnOk) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  // The main window away from the middle of the screen, dragged by its
  // caption: the dialog must not follow it.
  std::optional<Geometry> main = GeometryOf(kMain, kTitle);
  ASSERT_TRUE(main.has_value());
  const int cx = main->left + main->width / 2;
  const int cy = main->top + (main->height - main->clientHeight) / 2;  // on the caption
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(cx), std::to_string(cy), "mousedown", "1",
                   "mousemove", std::to_string(cx - 150), std::to_string(cy - 100), "mousemove",
                   std::to_string(cx - 250), std::to_string(cy - 150), "mouseup", "1"}));
  std::optional<Geometry> moved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        moved = GeometryOf(kMain, kTitle);
        return moved && moved->left != main->left;
      },
      Millis(3000)))
      << "the main window did not move from " << *main;

  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive_));
  std::optional<Geometry> g = GeometryOf({}, kAbout);
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ(g->clientWidth, 242);
  EXPECT_EQ(g->clientHeight, 63);
  EXPECT_NEAR(g->left, (kScreenWidth - g->width) / 2, 1) << "not centred on the screen: " << *g;
  EXPECT_NEAR(g->top, (kScreenHeight - g->height) / 2, 1) << "not centred on the screen: " << *g;

  for (const WindowInfo& w : ParseWindows(Driver({"windows"}).lines, true))
    if (w.title == kAbout) {
      EXPECT_EQ(w.cls, "NocturoForm") << "a form of the program, not a message box";
    }
  EXPECT_EQ(MainEnabled(), false) << "the main window takes input under the modal dialog";

  std::vector<ControlInfo> all = AboutControls();
  ASSERT_EQ(all.size(), 6u) << "the icon, four labels and the button";
  auto icon = std::find_if(all.begin(), all.end(),
                           [](const ControlInfo& c) { return c.rect == kIcon; });
  ASSERT_NE(icon, all.end()) << "no image at " << kIcon;
  EXPECT_EQ(icon->cls, "Static");
  for (const auto& [name, place] : kLabelAt) {
    const ControlInfo* c = LabelOf(all, name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GT(c->rect.width, 0) << name << " is sized to its text";
    EXPECT_FALSE(c->focused) << name;
  }
  // The product name in its larger font.
  EXPECT_GT(LabelOf(all, "LblProduct")->rect.height, LabelOf(all, "LblCopyright")->rect.height);
  const ControlInfo* url = LabelOf(all, "LblUrl");
  EXPECT_LE(url->rect.left + url->rect.width, kOk.left) << "the address runs under the button";

  const ControlInfo ok = Control(all, "OK");
  EXPECT_EQ(ok.cls, "Button");
  EXPECT_EQ(ok.rect, kOk);
  EXPECT_TRUE(ok.enabled);
  EXPECT_TRUE(ok.focused) << "the button holds the focus";
  Quit(app);
}

// A copy of the exe, the same code, with another version block (or none):
// the dialog shows what the block holds, each value where it belongs.
struct BlockCase {
  const char* name;
  enum { AsBuilt, Replaced, Removed } kind;
  VersionStrings strings;  // the replacement's values
  std::vector<std::string> env = {};  // added to the program's environment
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class AboutBlockTest : public AboutTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(AboutBlockTest, ShowsExactlyTheStringsOfTheExesOwnBlock) {
  const BlockCase& c = GetParam();
  VersionStrings expected;
  if (c.kind == BlockCase::AsBuilt) {
    std::vector<unsigned char> block;
    ASSERT_EQ(ReadVersionBlock(exePath(), block), "");
    expected = ReadVersionStrings(block, kTable);
    for (const char* key : {"CompanyName", "ProductName", "FileVersion"})
      ASSERT_FALSE(expected[key].empty()) << "the built exe's block lacks " << key;
    // The maker's name is Japanese: it must cross the system's code page intact.
    ASSERT_TRUE(std::any_of(expected["CompanyName"].begin(), expected["CompanyName"].end(),
                            [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }));
  } else if (c.kind == BlockCase::Replaced) {
    std::vector<unsigned char> block = BuildVersionBlock(kTable, c.strings, 0x0411, 932);
    ASSERT_EQ(ReadVersionStrings(block, kTable), c.strings) << "the test's block";
    ASSERT_EQ(ReplaceVersionBlock(exePath(), block), "");
    std::vector<unsigned char> written;
    ASSERT_EQ(ReadVersionBlock(exePath(), written), "");
    ASSERT_EQ(written, block);
    expected = c.strings;
  } else {
    ASSERT_EQ(RemoveVersionBlock(exePath()), "");
    std::vector<unsigned char> none;
    ASSERT_NE(ReadVersionBlock(exePath(), none), "") << "the block is still there";
  }

  Child& app = StartNocturoWithEnv(c.env);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive_));
  auto shown = [&](const char* key, const char* prefix) {
    auto it = expected.find(key);
    return it == expected.end() ? std::string() : prefix + it->second;
  };
  EXPECT_EQ(LabelTexts(),
            (std::vector<std::string>{shown("CompanyName", ""), shown("ProductName", ""),
                                      shown("FileVersion", "Version "), "https://nocturo.test/"}));
  Quit(app);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AboutBlockTest,
    testing::Values(
        BlockCase{"AsBuilt", BlockCase::AsBuilt, {}},
        // A Western system's code page (1252) has no Japanese: the maker's
        // name still reads right.
        BlockCase{"AsBuiltOnAWesternSystem", BlockCase::AsBuilt, {}, {"LANG=C.UTF-8"}},
        BlockCase{"AnotherBlock",
                  BlockCase::Replaced,
                  {{"CompanyName", "別の作者 テスト版"},
                   {"ProductName", "Nocturo 別ビルド"},
                   {"FileVersion", "2.5.0.31"},
                   {"ProductVersion", "2.5"}}},
        // A value the block lacks leaves its label empty.
        BlockCase{"WithoutCompanyName",
                  BlockCase::Replaced,
                  {{"ProductName", "Nocturo"}, {"FileVersion", "1.0.0.0"}}},
        // No block at all: the labels stay empty and the dialog still opens.
        BlockCase{"NoBlock", BlockCase::Removed, {}}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

// ---- closing -----------------------------------------------------------------

struct CloseWay {
  const char* name;
  std::vector<std::string> driverArgs;  // on the dialog
  friend void PrintTo(const CloseWay& w, std::ostream* os) { *os << w.name; }
};

class AboutCloseTest : public AboutTest, public testing::WithParamInterface<CloseWay> {};

TEST_P(AboutCloseTest, ClosesTheDialogAndGivesTheMainWindowItsInputBack) {
  Child& app = StartNocturo();
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive_));
  ASSERT_EQ(Driver(GetParam().driverArgs).exitCode, 0);
  EXPECT_EQ(Driver({"gone", kAbout, "3000"}).exitCode, 0) << "the dialog stays";
  EXPECT_TRUE(WaitUntil([&] { return MainEnabled() == true; }, Millis(3000)))
      << "the main window takes no input after the dialog";
  ASSERT_TRUE(app.Running()) << "closing the dialog ended the program";
  Quit(app);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    testing::Values(CloseWay{"ClickOk", {"click", kAbout, "OK"}},
                    // Keys go to the focus, the button.
                    CloseWay{"Enter", {"key", kAbout, "enter"}},
                    CloseWay{"Space", {"key", kAbout, "space"}},
                    CloseWay{"TitleBarClose", {"close", kAbout}}),
    [](const testing::TestParamInfo<CloseWay>& info) { return std::string(info.param.name); });

// ---- the system calls --------------------------------------------------------

// Traced under Wine: the version block of the exe's own full path read into
// one buffer and the three values looked up in it; a click on the address
// hands it to the shell (which opens nothing here: Wine's browser launcher
// is switched off for the program), and the dialog stays open.
TEST_F(AboutTest, ReadsItsOwnBlockAndGivesTheAddressToTheShellWhileStayingOpen) {
  ASSERT_NO_FATAL_FAILURE(Trace(
      "version.GetFileVersionInfoSizeW;version.GetFileVersionInfoW;version.VerQueryValueW;"
      "shell32.ShellExecuteW"));
  std::vector<std::string> env = kRelayEnv;
  env.push_back("WINEDLLOVERRIDES=winebrowser.exe=d");
  Child& app = StartNocturoWithEnv(env);
  ASSERT_TRUE(WaitMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenAbout(drive_));

  // The exe's own full path, as the trace writes it: backslashes doubled.
  std::string path;
  for (char ch : "Z:" + exePath())
    path += ch == '/' ? std::string("\\\\") : std::string(1, ch);
  const std::string table = R"(\\StringFileInfo\\041103A4\\)";
  ExpectCallSequence(
      TracedCalls(NocturoLog()),
      {"GetFileVersionInfoSizeW(*L\"" + path + "\",*) -> @size",
       // The path, 0, the size asked for, the buffer.
       "GetFileVersionInfoW(*L\"" + path + "\",00000000,@size,@buffer) -> 00000001",
       "VerQueryValueW(@buffer,*L\"" + table + "CompanyName\",*,*) -> 00000001",
       "VerQueryValueW(@buffer,*L\"" + table + "ProductName\",*,*) -> 00000001",
       "VerQueryValueW(@buffer,*L\"" + table + "FileVersion\",*,*) -> 00000001"});

  std::vector<ControlInfo> all = AboutControls();
  const ControlInfo* url = LabelOf(all, "LblUrl");
  ASSERT_NE(url, nullptr);
  std::optional<std::pair<int, int>> at = ScreenCentre(drive_, {}, kAbout, *url);
  ASSERT_TRUE(at.has_value());
  ASSERT_TRUE(
      Xdo({"mousemove", std::to_string(at->first), std::to_string(at->second), "click", "1"}));
  std::vector<TracedCall> calls;
  EXPECT_TRUE(WaitUntil(
      [&] {
        calls = TracedCalls(NocturoLog());
        return !calls.empty() && calls.back().fn == "ShellExecuteW" && !calls.back().ret.empty();
      },
      Millis(5000)))
      << "no ShellExecuteW after a click on the address:\n" << Listing(calls);
  // No owner, "open", the label's text, no parameters, no directory, SW_SHOW.
  ExpectCallSequence(calls, {"ShellExecuteW(00000000,*L\"open\",*L\"https://nocturo.test/\","
                             "00000000,00000000,00000005)"});
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const TracedCall& c) { return c.fn == "ShellExecuteW"; }),
            1)
      << Listing(calls);

  EXPECT_EQ(Driver({"wait", kAbout, "100"}).exitCode, 0) << "the click closed the dialog";
  EXPECT_EQ(MainEnabled(), false) << "the dialog is still modal";
  Quit(app);
}

}  // namespace
}  // namespace nocturo::it
