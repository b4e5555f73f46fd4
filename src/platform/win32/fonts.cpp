#include "platform/win32/fonts.h"

#include "platform/win32/text.h"
#include "ui/form.h"

namespace nocturo::win32 {

HFONT Fonts::For(const ui::Control& control, int dpi) {
  const ui::Control* c = &control;
  while (c->Parent()) c = c->Parent();
  const ui::FontSpec& wanted =
      control.font ? *control.font
                   : (c->kind() == ui::ControlKind::Form ? static_cast<const ui::Form*>(c)->formFont
                                                         : ui::FontSpec{});
  auto key = std::make_tuple(wanted.name, wanted.height, wanted.charset, wanted.bold, dpi);
  auto it = made_.find(key);
  if (it != made_.end()) return it->second.Get();
  const int height = MulDiv(wanted.height, dpi, 96);
  OwnedFont font(CreateFontW(height, 0, 0, 0, wanted.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, static_cast<BYTE>(wanted.charset), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             Widen(wanted.name).c_str()));
  return made_.emplace(key, std::move(font)).first->second.Get();
}

}  // namespace nocturo::win32
