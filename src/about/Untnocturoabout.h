// The About dialog: the program's icon, the maker, product and file version
// read from the exe's own version block, and the product's web address.
#pragma once

#include <string>

#include "platform/os_port.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo {

// The product's web page: an address under a reserved name until the product
// has a page of its own, short enough to end before the OK button.
inline constexpr const char* kWebAddress = "https://nocturo.test/";

class TfrmAbout : public ui::Form {
 public:
  // Filled from the version block while it is created; `owner` is the window
  // it belongs to.
  TfrmAbout(ui::Form& owner, OsPort& os);

  ui::Image ImgIcon;
  // The maker's line reaches into the top of the product's larger line:
  // created after it, it is drawn over the product line's empty top rather
  // than under its background.
  ui::Label LblProduct;
  ui::Label LblCopyright;
  ui::Label LblVersion;
  ui::Label LblUrl;
  ui::Button BtnClose;

  void FormCreate();
  void LblUrlClick();
  void BtnCloseClick();

 private:
  ui::FontSpec productFont_;
  OsPort& os_;
};

}  // namespace nocturo
