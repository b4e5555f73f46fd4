// The program's own warning, for the moments Windows would not show a
// balloon (a full-screen program, presentation settings, quiet time): a
// small topmost popup in the corner of the work area with the balloon's
// words, which never takes the activation or the keyboard focus and closes
// by itself after the balloon's time, or on a click.
#include <windows.h>

#include "platform/win32/port/os_port_win32.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_dpi.h"

namespace nocturo::win32 {
namespace {

constexpr wchar_t kNoticeClass[] = L"NocturoNotice";
constexpr UINT_PTR kCloseTimer = 1;
// At 96 DPI: the widest text line, the margin inside and the gap to the
// work area's corner.
constexpr int kTextWidth = 280;
constexpr int kPadding = 12;
constexpr int kGap = 12;

// The one notice shown, and its font; a new notice replaces it.
HWND shown = nullptr;
OwnedFont noticeFont;

LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click closes it without making it, or the program, active.
      return MA_NOACTIVATE;
    case WM_LBUTTONUP:
    case WM_TIMER:
      DestroyWindow(hwnd);
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOBK));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
    case WM_NCDESTROY:
      if (shown == hwnd) shown = nullptr;
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterNoticeClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(instance, kNoticeClass, &wc)) return true;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = NoticeProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  wc.lpszClassName = kNoticeClass;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

std::optional<std::uint32_t> Win32OsPort::SHQueryUserNotificationState() {
  using QueryFn = HRESULT(WINAPI*)(QUERY_USER_NOTIFICATION_STATE*);
  const auto query = FromDll<QueryFn>(L"shell32.dll", "SHQueryUserNotificationState");
  QUERY_USER_NOTIFICATION_STATE state{};
  const bool answered = query && SUCCEEDED(query(&state));
  // For the tests under Wine, whose shell always says it accepts
  // notifications: NOCTURO_TEST_NOTIFICATION_STATE (1 to 7) stands for the
  // shell's answer. The call is still made, so a trace shows the real one.
  wchar_t forced[4] = {};
  if (GetEnvironmentVariableW(L"NOCTURO_TEST_NOTIFICATION_STATE", forced, 4) == 1 &&
      forced[0] >= L'1' && forced[0] <= L'7')
    return static_cast<std::uint32_t>(forced[0] - L'0');
  if (!answered) return std::nullopt;
  return static_cast<std::uint32_t>(state);
}

void Win32OsPort::ShowNotice(const std::string& title, const std::string& text,
                             std::uint32_t milliseconds) {
  CloseNotice();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterNoticeClass(instance)) return;
  const Dpi dpi = SystemDpi();

  noticeFont.Reset(CreateFontW(-dpi.Px(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック"));
  const std::wstring words = Widen(text);

  // The text's size at the notice's width, then the window around it.
  RECT textRect{0, 0, dpi.Px(kTextWidth), 0};
  if (HDC dc = GetDC(nullptr)) {
    const HGDIOBJ old = SelectObject(dc, noticeFont.Get());
    DrawTextW(dc, words.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  const int pad = dpi.Px(kPadding);
  constexpr DWORD style = WS_POPUP | WS_BORDER;
  constexpr DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  RECT frame{0, 0, textRect.right + 2 * pad, textRect.bottom + 2 * pad};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;

  // The corner by the notification area, as a balloon would be; the
  // count-down comes up in the middle of the screen, and closes this first.
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const int gap = dpi.Px(kGap);
  const int x = work.right - width - gap;
  const int y = work.bottom - height - gap;

  const std::wstring caption = Widen(title);
  shown = CreateWindowExW(exStyle, kNoticeClass, caption.c_str(), style, x, y, width, height,
                          nullptr, nullptr, instance, nullptr);
  if (!shown) return;
  // A plain static: it lets the clicks through to the notice.
  const HWND label =
      CreateWindowExW(0, L"STATIC", words.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      pad, pad, textRect.right, textRect.bottom, shown, nullptr, instance, nullptr);
  if (label) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont.Get()), FALSE);
  SetTimer(shown, kCloseTimer, milliseconds, nullptr);
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  ::SetWindowPos(shown, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32OsPort::CloseNotice() {
  if (shown) DestroyWindow(shown);
}

}  // namespace nocturo::win32
