// Who may take the keyboard. A window the program brings up by itself (the
// count-down at the target, the window back from the tray for it, a word
// after a wake) while the user types into another program must not take the
// foreground: a key meant for that program would press one of our buttons.
// It comes up in sight without being activated, asks for the user's eye, and
// takes the keyboard when the user clicks it or switches to it. What the user
// asked for (a click in the program, its tray icon, a start) comes to the
// front as always. The application object asks this rule alone, so every
// window that comes up follows the same one.
#pragma once

namespace nocturo::ui {

// The window the user works in belongs to nobody (no foreground window), to
// this program, or to another program.
enum class Foreground { Nobody, ThisProgram, AnotherProgram };

// Whether a window coming up now takes the foreground and the keyboard focus.
constexpr bool MayTakeForeground(bool byItself, Foreground front) {
  return !byItself || front != Foreground::AnotherProgram;
}

}  // namespace nocturo::ui
