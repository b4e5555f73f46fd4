// The keyboard focus between the form models and the windows: the model's
// choice onto the screen, the user's moves back to the model, and the look
// of the default button that follows the focus.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

struct FormPeer;

// The program is moving the focus right now. Windows' radio buttons report a
// click when they get the focus: such a click is not the user's.
bool ProgramMovesFocus();

// The form's focused control, as the model has it, onto the screen (only
// while the form's window is the active one).
void ApplyFocus(FormPeer& form);
// After user input: tell the model where the focus went.
void NoteUserFocus(FormPeer& form);
// The push button with the focus looks like the default button; with the
// focus elsewhere, the form's default button does.
void ShowDefaultButton(FormPeer& form);
// An arrow key moved the focus from `before` within a radio group: the
// button it landed on is checked, as a click would.
void CheckRadioReachedByArrow(FormPeer& form, HWND before);

}  // namespace nocturo::win32
