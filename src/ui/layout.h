// Where controls stand on a form of a given client size: alignment (top,
// client) and anchoring (right and bottom edges keep their distance).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo::ui {

// Moves aligned and anchored controls for a form client area of width x height.
// Top-aligned controls keep their designed height while the client-aligned
// one below them still gets its minimum; in a shorter form they give way,
// down to their own minimum heights.
void ApplyLayout(Form& form, int width, int height);

// The smallest client area the form's aligned controls allow: the widest of
// their minimum widths; the top-aligned controls' minimum heights (their
// designed height when they have none) plus the client-aligned one's.
Rect MinClientSize(const Form& form);

// A control's rectangle in its form's client coordinates.
Rect FormRect(const Control& control);

// Layout units (pixels at 96 DPI) on a screen of `dpi`, rounded to the
// nearest pixel.
int ScaleToDpi(int units, int dpi);

// A label that goes on from another on the same line (Label::follows), in
// pixels on a screen of `dpi`. It starts a little after the text before it
// ends (`textBeforeRight`), never left of its own place, so that a longer
// text there pushes it on instead of being written over.
int FollowingLabelLeft(const Label& label, int textBeforeRight, int dpi);
// Its form's client area is then wide enough for the label's text, placed at
// `placed`, to end as far from the right edge as the design has it; it never
// narrows from `clientWidth`.
int ClientWidthForFollowingLabel(const Label& label, const Rect& placed, int clientWidth,
                                 int dpi);

}  // namespace nocturo::ui
