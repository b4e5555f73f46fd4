// Where controls stand on a form of a given client size: alignment (top,
// client) and anchoring (right and bottom edges keep their distance).
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace nocturo::ui {

// Moves aligned and anchored controls for a form client area of width x height.
void ApplyLayout(Form& form, int width, int height);

// A control's rectangle in its form's client coordinates.
Rect FormRect(const Control& control);

}  // namespace nocturo::ui
