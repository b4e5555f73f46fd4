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
  return ForegroundIsThisProcess() ? ui::Foreground::ThisProgram : ui::Foreground::AnotherProgram;
}

namespace {

thread_local int g_refusals = 0;
thread_local HHOOK g_refuseHook = nullptr;
thread_local BoxWithoutActivation* g_openingBox = nullptr;

}  // namespace

LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam) {
  // The other hooks (the warning box's button texts) see it all the same.
  const LRESULT next = CallNextHookEx(g_refuseHook, code, wParam, lParam);
  if (code == HCBT_CREATEWND && g_openingBox && !g_openingBox->box_ &&
      !(reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD))
    g_openingBox->box_ = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && g_refusals > 0) return 1;
  return next;
}

NoActivation::NoActivation() {
  if (g_refusals++ == 0)
    g_refuseHook = SetWindowsHookExW(WH_CBT, &RefuseActivation, nullptr, GetCurrentThreadId());
}

void NoActivation::End() {
  if (ended_) return;
  ended_ = true;
  if (--g_refusals == 0 && g_refuseHook) {
    UnhookWindowsHookEx(g_refuseHook);
    g_refuseHook = nullptr;
  }
}

void ShowWithoutActivation(HWND hwnd) {
  const NoActivation refused;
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

// The first timer message comes when the box's own loop finds nothing else
// to do: it is on the screen by then.
void CALLBACK BoxWithoutActivation::Shown(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  BoxWithoutActivation* box = g_openingBox;
  if (!box || box->timer_ != id) return;
  box->refused_.End();
  box->timer_ = 0;
  if (box->front_ && IsWindow(box->front_) && GetForegroundWindow() != box->front_ &&
      (ForegroundIsNobodys() || ForegroundIsThisProcess()))
    SetForegroundWindow(box->front_);
  KeepUp(nullptr, 0, 0, 0);
  box->keepUp_ = SetTimer(nullptr, 0, 500, &KeepUp);
}

void CALLBACK BoxWithoutActivation::KeepUp(HWND, UINT, UINT_PTR, DWORD) {
  BoxWithoutActivation* box = g_openingBox;
  if (!box || !box->box_ || !IsWindow(box->box_) || GetForegroundWindow() == box->box_) return;
  // Out of the topmost band and back in: a window already first in it is
  // not raised again on the screen (Wine's X windows stay as they are).
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(box->box_, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  SetWindowPos(box->box_, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
}

BoxWithoutActivation::BoxWithoutActivation() : outer_(g_openingBox) {
  g_openingBox = this;
  timer_ = SetTimer(nullptr, 0, 0, &Shown);
}

BoxWithoutActivation::~BoxWithoutActivation() {
  if (timer_) KillTimer(nullptr, timer_);
  if (keepUp_) KillTimer(nullptr, keepUp_);
  g_openingBox = outer_;
}

}  // namespace nocturo::win32
