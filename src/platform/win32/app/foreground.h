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

// The CBT hook of NoActivation, which also notes the box being opened.
LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam);

// While one lives (until End), no window of this thread is activated: the
// activation that a showing asks for is refused through a CBT hook. Wine,
// for one, gives the keyboard focus to a window restored from its minimized
// state whatever the show command says.
class NoActivation {
 public:
  NoActivation();
  ~NoActivation() { End(); }
  NoActivation(const NoActivation&) = delete;
  NoActivation& operator=(const NoActivation&) = delete;
  void End();

 private:
  bool ended_ = false;
};

// Shows the window (restored if it is minimized) on top of the other
// windows of its band, without activating it.
void ShowWithoutActivation(HWND hwnd);

// Flashes the window's caption and taskbar button until it comes to the
// foreground.
void FlashUntilInFront(HWND hwnd);

// While one lives, a box that the thread opens comes up without being
// activated; once its loop runs, the user's click or switch activates it as
// any window. (MessageBox has no such style: activation is refused until the
// first timer message in the box's loop, which marks the end of its
// showing. Wine's box also asks for the foreground, which then has no active
// window at all: the program that had it gets it back at that moment. The
// box then goes above the other programs' windows, topmost as the
// count-down, and back there twice a second while the user is elsewhere:
// the program in front raises itself on getting the foreground back.)
class BoxWithoutActivation {
 public:
  BoxWithoutActivation();
  ~BoxWithoutActivation();
  BoxWithoutActivation(const BoxWithoutActivation&) = delete;
  BoxWithoutActivation& operator=(const BoxWithoutActivation&) = delete;

 private:
  NoActivation refused_;
  HWND front_ = GetForegroundWindow();  // the other program's window
  HWND box_ = nullptr;                  // the first top-level window made
  BoxWithoutActivation* outer_ = nullptr;
  UINT_PTR timer_ = 0;
  UINT_PTR keepUp_ = 0;
  static void CALLBACK Shown(HWND, UINT, UINT_PTR id, DWORD);
  static void CALLBACK KeepUp(HWND, UINT, UINT_PTR id, DWORD);
  friend LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam);
};

}  // namespace nocturo::win32
