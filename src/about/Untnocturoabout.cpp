#include "about/Untnocturoabout.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/version_table.h"

namespace nocturo {

using ui::Rect;

namespace {
// The string table the exe carries (nocturo.rc).
constexpr const char* kStringTable = "\\StringFileInfo\\" NOCTURO_VERSION_TABLE "\\";
}  // namespace

TfrmAbout::TfrmAbout(ui::Form& owner, OsPort& os)
    : Form("frmAbout", "バージョン情報", 242, 63),
      ImgIcon("ImgIcon", this, Rect{5, 5, 48, 48}),
      // Labels size themselves to their text; until FormCreate they hold
      // their own names.
      LblProduct("LblProduct", this, Rect{70, 15, 0, 0}, "LblProduct"),
      LblCopyright("LblCopyright", this, Rect{60, 5, 0, 0}, "LblCopyright"),
      LblVersion("LblVersion", this, Rect{80, 35, 0, 0}, "LblVersion"),
      LblUrl("LblUrl", this, Rect{70, 45, 0, 0}, "LblUrl"),
      BtnClose("BtnClose", this, Rect{198, 32, 40, 25}, 0, "OK"),
      os_(os) {
  this->owner = &owner;
  position = ui::FormPosition::ScreenCenter;
  borderStyle = ui::BorderStyle::Dialog;
  productFont_.height = -16;
  productFont_.bold = true;
  LblProduct.font = &productFont_;

  LblUrl.OnClick = [this](ui::Control&) { LblUrlClick(); };
  BtnClose.OnClick = [this](ui::Control&) { BtnCloseClick(); };
  // Filled while it is created, before any window exists.
  FormCreate();
}

void TfrmAbout::FormCreate() {
  // ImgIcon needs nothing: an image shows the program's own icon.
  const std::string path = os_.ModuleFileName();
  std::uint32_t handle = 0;
  const std::uint32_t size = os_.GetFileVersionInfoSizeW(path, handle);
  std::vector<std::uint8_t> block(size);  // freed on every way out
  // Only a block the system has filled is searched: any other buffer holds
  // no version block, and the lookup would read whatever it finds there.
  const bool read = size > 0 && os_.GetFileVersionInfoW(path, 0, size, block.data());
  auto value = [&](const char* key) -> std::optional<std::string> {
    std::string text;
    if (read && os_.VerQueryValueW(block.data(), std::string(kStringTable) + key, text))
      return text;
    return std::nullopt;
  };

  // A value the block lacks leaves its label empty rather than showing the
  // label's own name or a bare "Version ".
  LblCopyright.SetCaption(value("CompanyName").value_or(""));
  LblProduct.SetCaption(value("ProductName").value_or(""));
  const std::optional<std::string> version = value("FileVersion");
  LblVersion.SetCaption(version ? "Version " + *version : "");
  LblUrl.SetCaption(kWebAddress);
}

void TfrmAbout::LblUrlClick() {
  // The shell's answer is not shown: the dialog stays as it is either way.
  os_.ShellExecuteW(kNullHandle, "open", LblUrl.Caption(), nullptr, nullptr, kSwShow);
}

void TfrmAbout::BtnCloseClick() { Close(); }

}  // namespace nocturo
