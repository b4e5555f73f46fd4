// How a window comes up when it may not take the foreground (ui/foreground.h
// decides when): in sight above the other programs' windows, not activated,
// its taskbar button flashing until the user comes to it. Shared by every
// window the program brings up by itself: forms, dialogs and boxes.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

// Who has the foreground: this process, another one, or nobody.
bool ForegroundIsThisProcess();
bool ForegroundIsNobodys();

// Shows the window (restored if it is minimized) on top of the other
// windows of its band, without activating it.
void ShowWithoutActivation(HWND hwnd);

// Flashes the window's caption and taskbar button until it comes to the
// foreground.
void FlashUntilInFront(HWND hwnd);

// While one lives, a box that the thread opens comes up without being
// activated; once its loop runs, the user's click or switch activates it as
// any window. (MessageBox has no such style: the activation its showing asks
// for is refused through a CBT hook, and the first timer message in the
// box's loop marks the end of its showing.)
class BoxWithoutActivation {
 public:
  BoxWithoutActivation();
  ~BoxWithoutActivation();
  BoxWithoutActivation(const BoxWithoutActivation&) = delete;
  BoxWithoutActivation& operator=(const BoxWithoutActivation&) = delete;

 private:
  HHOOK hook_ = nullptr;
  UINT_PTR timer_ = 0;
};

}  // namespace nocturo::win32
