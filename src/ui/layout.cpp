/*
 * Computes control positions from the design bounds and the new client size, then converts layout
 * units to pixels for labels that follow a text. LayoutChildren first measures the missing height,
 * then places each child and descends into it with its new size. Positions start from the design,
 * not the last layout, so repeated resizing does not add up errors.
 */
#include "ui/layout.h"

#include <algorithm>

namespace nocturo::ui {
namespace {

// How low a top-aligned control may go.
int MinHeightOf(const Control& c) {
  // A minimum of 0 means the control cannot shrink. One above the designed height is capped to it,
  // which keeps the slack from going negative.
  return c.minSize.height > 0 ? std::min(c.minSize.height, c.DesignBounds().height)
                              : c.DesignBounds().height;
}

void LayoutChildren(Control& parent, int width, int height) {
  // What the top-aligned controls must give up so that the client-aligned
  // ones keep their minimum height.
  int tops = 0, clientMin = 0, slack = 0;
  for (const Control* c : parent.Children()) {
    if (c->align == Align::Top) {
      tops += c->DesignBounds().height;
      slack += c->DesignBounds().height - MinHeightOf(*c);
    } else if (c->align == Align::Client) {
      clientMin += c->minSize.height;
    }
  }
  // With tops 100, clientMin 80, height 150 and slack 60, the shortfall is 30; at height 100 it
  // would be 80 and is cut to 60.
  int shortfall = std::clamp(tops + clientMin - height, 0, slack);

  int top = 0;
  int bottom = height;
  for (Control* c : parent.Children()) {
    const Rect& d = c->DesignBounds();
    Rect r = c->Bounds();
    switch (c->align) {
      case Align::Top: {
        // Earlier children give way first: for a shortfall of 30, a first control with 20 to spare
        // gives 20 and the next gives up to 10.
        const int give = std::min(shortfall, d.height - MinHeightOf(*c));
        shortfall -= give;
        r = Rect{0, top, width, d.height - give};
        top += r.height;
        break;
      }
      case Align::Client:
        r = Rect{0, top, width, std::max(bottom - top, c->minSize.height)};
        break;
      case Align::None:
        r = d;
        // Designed at left 300 in a parent 400 wide, the control moves to 400 when the width is
        // 500. Its size does not change.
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

Rect MinClientSize(const Form& form) {
  Rect min;
  for (const Control* c : form.Children()) {
    if (c->align == Align::None) continue;
    min.width = std::max(min.width, c->minSize.width);
    min.height += c->align == Align::Top ? MinHeightOf(*c) : c->minSize.height;
  }
  return min;
}

Rect FormRect(const Control& control) {
  Rect r = control.Bounds();
  for (const Control* p = control.Parent(); p && p->kind() != ControlKind::Form; p = p->Parent()) {
    r.left += p->Bounds().left;
    r.top += p->Bounds().top;
  }
  return r;
}

int ScaleToDpi(int units, int dpi) {
  const long long scaled = static_cast<long long>(units) * dpi;
  // Adding half of 96 with the value's sign rounds halves away from zero: 3 units at 144 dpi are
  // 4.5 and give 5, and -3 gives -5. The wide type keeps the product from overflowing.
  return static_cast<int>((scaled + (scaled < 0 ? -48 : 48)) / 96);
}

namespace {
// Between the text before and a label that follows it, in layout units.
constexpr int kFollowingGap = 2;
}  // namespace

int FollowingLabelLeft(const Label& label, int textBeforeRight, int dpi) {
  return std::max(ScaleToDpi(FormRect(label).left, dpi),
                  textBeforeRight + ScaleToDpi(kFollowingGap, dpi));
}

int ClientWidthForFollowingLabel(const Label& label, const Rect& placed, int clientWidth,
                                 int dpi) {
  const Control* form = &label;
  while (form->Parent()) form = form->Parent();
  const Rect design = FormRect(label);
  // In layout units, unlike `placed` and `clientWidth`: a form designed 300 wide with a label at
  // 200, 60 wide, has a margin of 40.
  const int margin = std::max(0, form->DesignBounds().width - design.left - label.DesignBounds().width);
  return std::max(clientWidth, placed.left + placed.width + ScaleToDpi(margin, dpi));
}

}  // namespace nocturo::ui
