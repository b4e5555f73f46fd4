// The About dialog: its layout, the three values it reads from the exe's
// version block (and what it shows when the block or a value is missing),
// the web address handed to the shell, and how it is opened and closed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "about/Untnocturoabout.h"
#include "window_fixture.h"

namespace nocturo::testing {
namespace {

constexpr const char* kExe = "C:\\nocturo\\nocturo.exe";
constexpr const char* kCompany = "\\StringFileInfo\\041103A4\\CompanyName";
constexpr const char* kProduct = "\\StringFileInfo\\041103A4\\ProductName";
constexpr const char* kFileVersion = "\\StringFileInfo\\041103A4\\FileVersion";

using Block = std::map<std::string, std::string>;

// The block as the exe carries it, with the entries the dialog does not read.
Block ExeBlock() {
  return {{kCompany, "Nocturo 開発チーム"},
          {"\\StringFileInfo\\041103A4\\FileDescription", "Nocturo"},
          {kFileVersion, "1.0.0.0"},
          {"\\StringFileInfo\\041103A4\\LegalCopyright", "Nocturo 開発チーム"},
          {kProduct, "Nocturo"},
          {"\\StringFileInfo\\041103A4\\ProductVersion", "1.0.0.0"}};
}

class About : public WindowTest {
 protected:
  void SetUp() override { os.versionBlock = ExeBlock(); }

  // The dialog as AboutClick creates it: owned by the started main window
  // (started once per test; the application keeps its first main form).
  std::unique_ptr<TfrmAbout> Create() {
    if (!w) {
      Shown();
      os.calls.clear();
    }
    return std::make_unique<TfrmAbout>(*w, os);
  }

  static std::vector<std::string> Labels(TfrmAbout& d) {
    return {d.LblCopyright.Caption(), d.LblProduct.Caption(), d.LblVersion.Caption(),
            d.LblUrl.Caption()};
  }
};

TEST_F(About, LayoutAsDesigned) {
  std::unique_ptr<TfrmAbout> d = Create();
  EXPECT_EQ(d->Name(), "frmAbout");
  EXPECT_EQ(d->Caption(), "バージョン情報");
  EXPECT_EQ(d->clientWidth, 242);
  EXPECT_EQ(d->clientHeight, 63);
  EXPECT_EQ(d->borderStyle, ui::BorderStyle::Dialog);
  // Centred on the screen, not on the main window that owns it.
  EXPECT_EQ(d->position, ui::FormPosition::ScreenCenter);
  EXPECT_EQ(d->owner, w.get());
  EXPECT_EQ(d->formFont.name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(d->formFont.height, -12);

  struct Row {
    ui::Control* control;
    const char* name;
    ui::ControlKind kind;
    int left, top;
  };
  const Row rows[] = {
      {&d->ImgIcon, "ImgIcon", ui::ControlKind::Image, 5, 5},
      {&d->LblCopyright, "LblCopyright", ui::ControlKind::Label, 60, 5},
      {&d->LblProduct, "LblProduct", ui::ControlKind::Label, 70, 15},
      {&d->LblVersion, "LblVersion", ui::ControlKind::Label, 80, 35},
      {&d->LblUrl, "LblUrl", ui::ControlKind::Label, 70, 45},
      {&d->BtnClose, "BtnClose", ui::ControlKind::Button, 198, 32},
  };
  std::vector<std::string> children;
  for (ui::Control* c : d->Children()) children.push_back(c->Name());
  EXPECT_EQ(children, (std::vector<std::string>{"ImgIcon", "LblProduct", "LblCopyright",
                                                "LblVersion", "LblUrl", "BtnClose"}));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.control->Name(), r.name);
    EXPECT_EQ(r.control->kind(), r.kind);
    EXPECT_EQ(r.control->Bounds().left, r.left);
    EXPECT_EQ(r.control->Bounds().top, r.top);
    // Only the button takes the focus: Enter and Space press it.
    EXPECT_EQ(r.control->TabStop(), r.control == &d->BtnClose);
  }
  EXPECT_EQ(d->ImgIcon.Bounds(), (ui::Rect{5, 5, 48, 48}));
  EXPECT_EQ(d->BtnClose.Bounds(), (ui::Rect{198, 32, 40, 25}));
  EXPECT_EQ(d->BtnClose.Caption(), "OK");
  // A plain button: the dialog's result comes from BtnCloseClick.
  EXPECT_EQ(d->BtnClose.buttonKind(), ui::ButtonKind::Custom);
  for (ui::Label* l : {&d->LblCopyright, &d->LblProduct, &d->LblVersion, &d->LblUrl})
    EXPECT_TRUE(l->autoSize) << l->Name();

  // The product name stands out; every other control keeps the form's font.
  ASSERT_NE(d->LblProduct.font, nullptr);
  EXPECT_EQ(d->LblProduct.font->name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(d->LblProduct.font->height, -16);
  EXPECT_EQ(d->LblProduct.font->charset, 128);
  EXPECT_TRUE(d->LblProduct.font->bold);
  for (ui::Control* c : d->Children()) {
    if (c != &d->LblProduct) {
      EXPECT_EQ(c->font, nullptr) << c->Name();
    }
  }

  // Only the address reacts to a click (the host shows the hand over it).
  EXPECT_TRUE(d->LblUrl.OnClick);
  for (ui::Label* l : {&d->LblCopyright, &d->LblProduct, &d->LblVersion})
    EXPECT_FALSE(l->OnClick) << l->Name();
}

TEST_F(About, FormCreateReadsTheThreeValuesOfTheExesOwnBlock) {
  std::unique_ptr<TfrmAbout> d = Create();
  EXPECT_EQ(Labels(*d), (std::vector<std::string>{"Nocturo 開発チーム", "Nocturo",
                                                  "Version 1.0.0.0", "https://nocturo.test/"}));
  // The buffer is as large as the system asked for.
  std::uint32_t handle = 0;
  const std::string size = std::to_string(os.GetFileVersionInfoSizeW(kExe, handle));
  os.calls.pop_back();
  EXPECT_EQ(os.calls, (std::vector<std::string>{
                          std::string("GetFileVersionInfoSizeW(\"") + kExe + "\")",
                          std::string("GetFileVersionInfoW(\"") + kExe + "\", 0, " + size + ")",
                          std::string("VerQueryValueW(\"") + kCompany + "\")",
                          std::string("VerQueryValueW(\"") + kProduct + "\")",
                          std::string("VerQueryValueW(\"") + kFileVersion + "\")",
                      }));
}

// Whatever the block holds is shown as it is: another build, another text.
struct BlockRow {
  const char* name;
  Block block;
  std::vector<std::string> labels;  // copyright, product, version
};
void PrintTo(const BlockRow& r, std::ostream* os) { *os << r.name; }

class AboutBlock : public About, public ::testing::WithParamInterface<BlockRow> {};

TEST_P(AboutBlock, LabelsShowExactlyTheBlocksStrings) {
  os.versionBlock = GetParam().block;
  std::unique_ptr<TfrmAbout> d = Create();
  std::vector<std::string> want = GetParam().labels;
  want.push_back("https://nocturo.test/");
  EXPECT_EQ(Labels(*d), want);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AboutBlock,
    ::testing::Values(
        BlockRow{"AnotherBuild",
                 {{kCompany, "別の作者 テスト版"}, {kProduct, "Nocturo 別ビルド"},
                  {kFileVersion, "2.5.0.31"}},
                 {"別の作者 テスト版", "Nocturo 別ビルド", "Version 2.5.0.31"}},
        // Spaces, and text that is not a version number, are kept as they are.
        BlockRow{"TextKeptAsItIs",
                 {{kCompany, "  Maker  "}, {kProduct, "x"}, {kFileVersion, "1.0 beta"}},
                 {"  Maker  ", "x", "Version 1.0 beta"}},
        // Only the Japanese table counts: an English one is not read.
        BlockRow{"OnlyAnotherLanguage",
                 {{"\\StringFileInfo\\040904B0\\CompanyName", "Maker"},
                  {"\\StringFileInfo\\040904B0\\ProductName", "Product"},
                  {"\\StringFileInfo\\040904B0\\FileVersion", "3.0.0.0"}},
                 {"", "", ""}},
        // A value the block lacks leaves its label empty; the others show.
        BlockRow{"NoCompanyName",
                 {{kProduct, "Nocturo"}, {kFileVersion, "1.0.0.0"}},
                 {"", "Nocturo", "Version 1.0.0.0"}},
        BlockRow{"NoFileVersion",
                 {{kCompany, "Maker"}, {kProduct, "Nocturo"}},
                 {"Maker", "Nocturo", ""}},
        // An empty value is still a value.
        BlockRow{"EmptyFileVersion",
                 {{kCompany, "Maker"}, {kProduct, "Nocturo"}, {kFileVersion, ""}},
                 {"Maker", "Nocturo", "Version "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(About, WithoutABlockTheLabelsStayEmptyAndNothingIsLookedUp) {
  os.versionBlock.reset();
  std::unique_ptr<TfrmAbout> d = Create();
  EXPECT_EQ(Labels(*d), (std::vector<std::string>{"", "", "", "https://nocturo.test/"}));
  // Size 0: no buffer to read into, nothing to search.
  EXPECT_EQ(os.calls,
            (std::vector<std::string>{std::string("GetFileVersionInfoSizeW(\"") + kExe + "\")"}));
}

TEST_F(About, ABlockThatCannotBeReadIsNotSearched) {
  os.versionReadOk = false;
  std::unique_ptr<TfrmAbout> d = Create();
  EXPECT_EQ(Labels(*d), (std::vector<std::string>{"", "", "", "https://nocturo.test/"}));
  ASSERT_EQ(os.calls.size(), 2u);
  EXPECT_EQ(os.calls[1].rfind("GetFileVersionInfoW(", 0), 0u) << os.calls[1];
}

TEST_F(About, TheExePathIsTheRunningExesFullPath) {
  os.moduleFileName = "D:\\ツール\\夜\\nocturo.exe";
  std::unique_ptr<TfrmAbout> d = Create();
  ASSERT_GE(os.calls.size(), 2u);
  EXPECT_EQ(os.calls[0], "GetFileVersionInfoSizeW(\"D:\\ツール\\夜\\nocturo.exe\")");
  EXPECT_EQ(os.calls[1].rfind("GetFileVersionInfoW(\"D:\\ツール\\夜\\nocturo.exe\", 0, ", 0), 0u)
      << os.calls[1];
}

// The address goes to the shell as the label shows it; the dialog stays open
// whatever the shell answers.
TEST_F(About, AClickOnTheAddressOpensItWithTheShellAndLeavesTheDialogOpen) {
  for (std::uintptr_t answer : {std::uintptr_t{42}, std::uintptr_t{2}}) {
    SCOPED_TRACE(answer);
    os.shellExecuteResult = answer;
    std::unique_ptr<TfrmAbout> d = Create();
    os.calls.clear();
    app.events.clear();
    std::optional<ui::ModalResult> afterClick;
    app.modalDriver = [&](ui::Form& f) {
      d->LblUrl.Click();
      afterClick = f.modalResult();
    };
    d->ShowModal();
    EXPECT_EQ(os.calls, (std::vector<std::string>{
                            "ShellExecuteW(NULL, \"open\", \"https://nocturo.test/\", NULL, "
                            "NULL, 5)"}));
    EXPECT_EQ(afterClick, ui::ModalResult::None) << "the click closed the dialog";
    EXPECT_EQ(app.events, (std::vector<std::string>{"ShowModal: frmAbout"}))
        << "nothing is reported";
  }
}

// "OK" by a click, by Enter or Space on the focused button, and the title
// bar's close all end the dialog alike.
TEST_F(About, OkEnterAndTheTitleBarCloseEndTheDialog) {
  struct Way {
    const char* name;
    void (*act)(TfrmAbout&);
  };
  const Way ways[] = {
      {"click OK", [](TfrmAbout& d) { d.BtnClose.Click(); }},
      {"Enter on OK", [](TfrmAbout& d) { d.PressEnter(&d.BtnClose); }},
      {"title bar close", [](TfrmAbout& d) { d.Close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::unique_ptr<TfrmAbout> d = Create();
    app.modalDriver = [&](ui::Form&) { way.act(*d); };
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::Cancel);
    EXPECT_FALSE(d->IsModal());
    EXPECT_FALSE(app.mainClosed) << "the main window stays";
  }
}

// AboutClick, reached from the last item of either pop-up menu: a fresh
// dialog each time, shown modally over the main window and gone afterwards.
TEST_F(About, BothMenusOpenAFreshModalDialogOwnedByTheMainWindow) {
  Tfrmnocturo& main = Shown();
  std::vector<std::string> seen;
  app.modalDriver = [&](ui::Form& f) {
    auto& d = static_cast<TfrmAbout&>(f);
    seen.push_back(f.Name() + " owner=" + (f.owner == &main ? "main" : "?") +
                   " modal=" + (f.IsModal() ? "1" : "0") + " " + d.LblProduct.Caption());
    d.BtnClose.Click();
  };
  for (ui::PopupMenu* menu : {&main.PopupTime1, &main.PopupTime2}) {
    ui::MenuItem& last = menu->Items.back();
    EXPECT_EQ(last.Caption, "バージョン情報");
    menu->Click(last);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"frmAbout owner=main modal=1 Nocturo",
                                            "frmAbout owner=main modal=1 Nocturo"}));
  // The version block was read once per opening.
  int reads = 0;
  for (const std::string& c : os.calls)
    if (c.rfind("GetFileVersionInfoSizeW(", 0) == 0) ++reads;
  EXPECT_EQ(reads, 2);
  EXPECT_FALSE(app.mainClosed);
}

// An exception leaves the modal loops it passes through; each must give back
// the input it took from the other windows, or the main window stays dead.
TEST_F(About, AnExceptionInTheModalLoopPassesAndTheDialogIsFreed) {
  const struct {
    const char* where;
    std::function<void(ui::Form&)> driver;
  } roads[] = {
      {"in the dialog's loop", [](ui::Form&) { throw std::runtime_error("in the loop"); }},
      {"in a box's loop over the dialog",
       [this](ui::Form&) {
         app.boxDriver = [](const std::string&) { throw std::runtime_error("in the box"); };
         app.ShowMessage("over the dialog");
       }},
  };
  Tfrmnocturo& main = Shown();
  for (const auto& road : roads) {
    SCOPED_TRACE(road.where);
    app.modalDriver = road.driver;
    EXPECT_THROW(main.AboutClick(), std::runtime_error);
    app.boxDriver = nullptr;
    std::vector<std::string> left;
    for (const FakeApp::Window& w : app.windows) {
      EXPECT_TRUE(w.enabled) << w.name;
      left.push_back(w.name);
    }
    EXPECT_EQ(left, std::vector<std::string>{"frmnocturo"});
    // The next opening works as before, and it too gives the input back.
    std::vector<std::string> disabledWhileUp;
    app.modalDriver = [&](ui::Form& f) {
      for (const FakeApp::Window& w : app.windows)
        if (!w.enabled) disabledWhileUp.push_back(w.name);
      f.Close();
    };
    EXPECT_NO_THROW(main.AboutClick());
    EXPECT_EQ(disabledWhileUp, std::vector<std::string>{"frmnocturo"});
    EXPECT_TRUE(app.Enabled("frmnocturo"));
  }
}

}  // namespace
}  // namespace nocturo::testing
