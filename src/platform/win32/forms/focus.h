// The keyboard focus between the form models and the windows: the model's
// choice onto the screen, the user's moves back to the model, and the
// controls' own ways with a move of the focus (controls/control_peer.h).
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
// The focus may have moved: every control shows what follows it (the look
// of the default button).
void ShowFocusMoves(FormPeer& form);
// The dialog manager took an arrow key, with the focus on `before`: when it
// moved the focus to another control, that control's way with it (a radio
// button is checked, as a click would).
void NoteArrowMove(FormPeer& form, HWND before);

}  // namespace nocturo::win32
