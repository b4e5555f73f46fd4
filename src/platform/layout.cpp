/*
 * Places a form's controls from their design rectangles, parents before children, and converts a
 * control's parent-relative bounds to form coordinates.
 */
#include "platform/layout.h"

#include <algorithm>

namespace nocturo::ui {
namespace {

void LayoutChildren(Control& parent, int width, int height) {
  int top = 0;
  int bottom = height;
  for (Control* c : parent.Children()) {
    const Rect& d = c->DesignBounds();
    Rect r = c->Bounds();
    switch (c->align) {
      case Align::Top:
        r = Rect{0, top, width, std::max(d.height, c->minSize.height)};
        top += r.height;
        break;
      case Align::Client:
        // Fills what earlier Top siblings left, so those must precede it in child order.
        r = Rect{0, top, width, std::max(bottom - top, c->minSize.height)};
        break;
      case Align::None:
        r = d;
        // Design width 300, left 200, new width 400: left becomes 400 - (300 - 200) = 300, still
        // 100 from the right edge.
        if (c->anchors.right && !c->anchors.left)
          r.left = width - (c->DesignParentWidth() - d.left);
        if (c->anchors.bottom && !c->anchors.top)
          r.top = height - (c->DesignParentHeight() - d.top);
        break;
    }
    c->SetBounds(r);
    LayoutChildren(*c, r.width, r.height);
  }
}

}  // namespace

void ApplyLayout(Form& form, int width, int height) { LayoutChildren(form, width, height); }

Rect FormRect(const Control& control) {
  Rect r = control.Bounds();
  // Stops below the form, whose own position must not count.
  for (const Control* p = control.Parent(); p && p->kind() != ControlKind::Form; p = p->Parent()) {
    r.left += p->Bounds().left;
    r.top += p->Bounds().top;
  }
  return r;
}

}  // namespace nocturo::ui
