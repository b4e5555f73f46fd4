// The window procedure of every form: each message to the model, the control
// peer or the application object that handles it.
#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/forms/context_menu.h"
#include "platform/win32/forms/focus.h"
#include "platform/win32/forms/form_host.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"

namespace nocturo::win32 {

namespace {

// Posted to the main window to show it for the first time, out of the
// restore that the shell or the user asked for.
constexpr UINT kFirstShowMessage = WM_APP + 0x100;

}  // namespace

LRESULT CALLBACK FormPeer::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    if (auto* peer = static_cast<FormPeer*>(cs->lpCreateParams)) peer->hwnd = hwnd;
  }
  auto* peer = reinterpret_cast<FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!peer || !peer->alive) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // No exception may unwind through the system's frames.
  LRESULT result = 0;
  Guard(peer->host.Application(), [&] { result = peer->HandleMessage(msg, wParam, lParam); });
  return result;
}

LRESULT FormPeer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool isMain = host.IsMainForm(form);
  switch (msg) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      if (!from) return 0;
      if (ControlPeer* cp = ControlOfWindow(from); cp && cp->hwnd == from)
        cp->OnCommand(HIWORD(wParam));
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlPeer* cp = ControlOfWindow(header->hwndFrom);
      if (cp && cp->hwnd == header->hwndFrom) cp->OnNotify(*header);
      return 0;
    }
    case WM_CONTEXTMENU:
      if (ShowContextMenu(*this, reinterpret_cast<HWND>(wParam), lParam)) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      if (ControlPeer* cp = ControlOfWindow(reinterpret_cast<HWND>(lParam)))
        if (const LRESULT brush = cp->ColorStatic(reinterpret_cast<HDC>(wParam))) return brush;
      break;
    case WM_SETCURSOR:
      if (ControlPeer* cp = ControlOfWindow(reinterpret_cast<HWND>(wParam));
          cp && cp->ShowsHand() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
      }
      break;
    case WM_TIMER: {
      const auto& timers = form.timers;
      if (wParam >= 1 && wParam <= timers.size()) timers[wParam - 1]->Tick();
      return 0;
    }
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        // Every minimize of the main window passes here: the box, the system
        // menu, the taskbar and Minimize().
        if (isMain) host.MainWindowMinimized();
      } else {
        if (isMain) host.MainWindowNotMinimized();
        Relayout(LOWORD(lParam), HIWORD(lParam));
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        NoteUserFocus(*this);
      } else if (!HIWORD(wParam)) {
        // Restored, back from a modal window, clicked: the focus goes home.
        Guard(host.Application(), [&] { form.Activated(); });
        ApplyFocus(*this);
      }
      return 0;
    case WM_SETFOCUS:
      Guard(host.Application(), [&] { form.Activated(); });
      ApplyFocus(*this);
      return 0;
    case WM_GETMINMAXINFO:
      if (hwnd) {
        LimitTrackSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
      }
      break;
    case WM_DPICHANGED:
      // Moved to a screen of another DPI: everything at the new scale, in the
      // place the system suggests.
      ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOMMAND:
      // A close box that is off takes no close from the system menu or
      // Alt+F4 either, whatever the system does with a greyed item.
      if ((wParam & 0xFFF0) == SC_CLOSE && !form.CloseBox()) return 0;
      break;
    case WM_CLOSE:
      // The close box, Alt+F4 and the system menu: the model decides.
      Guard(host.Application(), [&] { form.UserClose(); });
      return 0;
    case WM_QUERYOPEN:
      // The main window of a start minimized is being restored (its taskbar
      // button, the system menu) before it was ever shown: it stays iconic
      // until its first showing, which runs OnShow (a switch's count-down)
      // before the window is drawn, as every other first showing does.
      if (isMain && !shownOnce) {
        if (!firstShowingPosted) {
          firstShowingPosted = true;
          PostMessageW(hwnd, kFirstShowMessage, 0, 0);
        }
        return FALSE;
      }
      break;
    case kFirstShowMessage:
      if (isMain && !shownOnce) host.Application().Restore();
      return 0;
    case WM_QUERYENDSESSION: {
      bool canClose = true;
      Guard(host.Application(), [&] { canClose = form.CloseQuery(); });
      return canClose ? TRUE : FALSE;
    }
    default:
      if (isMain && host.IsTaskbarCreated(msg)) {
        host.TaskbarCreated();
        return 0;
      }
      // Posted to each of the program's windows; the main window answers.
      if (host.IsStartedAgain(msg)) {
        if (isMain) host.StartedAgain();
        return 0;
      }
      if (host.IsCancelRequest(msg)) return isMain && host.CancelRequested() ? 1 : 0;
      if (msg >= WM_USER && msg < 0xC000 && form.OnMessage &&
          form.OnMessage(msg, static_cast<std::uintptr_t>(wParam),
                         static_cast<std::intptr_t>(lParam)))
        return 0;
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace nocturo::win32
