#include "platform/win32/app/foreground.h"

#include "platform/win32/app/application.h"

namespace nocturo::win32 {

bool ForegroundIsThisProcess() {
  HWND front = GetForegroundWindow();
  DWORD process = 0;
  if (front) GetWindowThreadProcessId(front, &process);
  return front && process == GetCurrentProcessId();
}

bool ForegroundIsNobodys() { return GetForegroundWindow() == nullptr; }

ui::Foreground Win32Application::InFront() const {
  if (ForegroundIsNobodys()) return ui::Foreground::Nobody;
  return ForegroundIsThisProcess() ? ui::Foreground::ThisProgram
                                   : ui::Foreground::AnotherProgram;
}

void ShowWithoutActivation(HWND hwnd) {
  // SW_SHOWNOACTIVATE restores a minimized window as SW_SHOWNORMAL does.
  ShowWindow(hwnd, IsIconic(hwnd) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FlashUntilInFront(HWND hwnd) {
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = hwnd;
  flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
  FlashWindowEx(&flash);
}

namespace {

// The box's showing is under way: its activation is refused.
thread_local bool g_boxShowing = false;
thread_local HHOOK g_quietHook = nullptr;

LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam) {
  // The other hooks (the warning box's button texts) see it all the same.
  const LRESULT next = CallNextHookEx(g_quietHook, code, wParam, lParam);
  if (code == HCBT_ACTIVATE && g_boxShowing) return 1;
  return next;
}

// The first timer message comes when the box's own loop finds nothing else
// to do: it is on the screen by then.
void CALLBACK BoxShown(HWND, UINT, UINT_PTR id, DWORD) {
  g_boxShowing = false;
  KillTimer(nullptr, id);
}

}  // namespace

BoxWithoutActivation::BoxWithoutActivation() {
  g_boxShowing = true;
  hook_ = SetWindowsHookExW(WH_CBT, &RefuseActivation, nullptr, GetCurrentThreadId());
  g_quietHook = hook_;
  timer_ = SetTimer(nullptr, 0, 0, &BoxShown);
}

BoxWithoutActivation::~BoxWithoutActivation() {
  if (timer_) KillTimer(nullptr, timer_);
  if (hook_) UnhookWindowsHookEx(hook_);
  g_quietHook = nullptr;
  g_boxShowing = false;
}

}  // namespace nocturo::win32
