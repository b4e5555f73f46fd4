// Where a form's window stands and how large it is: centring, the restored
// place, the layout at the window's size and DPI, and a move to a screen of
// another DPI.
#include <algorithm>

#include "platform/win32/forms/form_peer.h"
#include "ui/layout.h"

namespace nocturo::win32 {

void FormPeer::CentreOn(const RECT& area) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  int x = area.left + (area.right - area.left - w) / 2;
  int y = area.top + (area.bottom - area.top - h) / 2;
  // Keep the caption on the screen.
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  x = std::max(0, std::min(x, sw - w));
  y = std::max(0, std::min(y, sh - h));
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormPeer::CentreOnScreen() {
  CentreOn(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void FormPeer::CentreOnWindow(HWND window) {
  if (!window || !IsWindowVisible(window)) return CentreOnScreen();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(window, &wp);  // the restored place, also while minimized
  CentreOn(wp.rcNormalPosition);
}

ui::Rect FormPeer::RestoredBounds() const {
  if (!hwnd) return {};
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(hwnd, &wp);
  const RECT& r = wp.rcNormalPosition;
  return ui::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void FormPeer::Relayout(int width, int height) {
  ui::ApplyLayout(form, dpi.Units(width), dpi.Units(height));
  // A container that moved moves its children, whose own bounds did not change.
  for (auto& cp : controls) cp->Place();
  if (hwnd && !controls.empty())
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void FormPeer::LimitTrackSize(MINMAXINFO& info) const {
  const ui::Rect min = dpi.Px(ui::MinClientSize(form));
  RECT r{0, 0, min.width, min.height};
  AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), dpi);
  info.ptMinTrackSize.x = std::max<LONG>(info.ptMinTrackSize.x, r.right - r.left);
  info.ptMinTrackSize.y = std::max<LONG>(info.ptMinTrackSize.y, r.bottom - r.top);
}

void FormPeer::ChangeDpi(int newDpi, const RECT& suggested) {
  if (newDpi <= 0 || newDpi == dpi.value) return;
  // The client area keeps its size in layout units; the frame is the new
  // DPI's.
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = dpi.Units(client.right), height = dpi.Units(client.bottom);
  dpi = Dpi{newDpi};
  RECT frame{0, 0, dpi.Px(width), dpi.Px(height)};
  AdjustForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), dpi);
  ShowFontsAtNewDpi(*this);
  // Where the system suggests; the resize lays the controls out anew.
  SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // A frame drawn at another DPI than the one asked for leaves the client
  // area off by its difference: made up once.
  GetClientRect(hwnd, &client);
  const int dw = dpi.Px(width) - client.right, dh = dpi.Px(height) - client.bottom;
  if (dw != 0 || dh != 0)
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + dw, frame.bottom - frame.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(hwnd, &client);
  Relayout(client.right, client.bottom);
}

}  // namespace nocturo::win32
