// A form's window: made with its controls and timers, kept in step with the
// form model, and torn down.
#include <algorithm>
#include <exception>

#include "platform/win32/fonts.h"
#include "platform/win32/forms/focus.h"
#include "platform/win32/forms/form_host.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace nocturo::win32 {

using ui::Control;
using ui::Prop;

namespace {

// Control ids start clear of IDOK and IDCANCEL, which the dialog manager
// sends on its own.
constexpr int kFirstControlId = 100;

void FrameStyle(ui::BorderStyle border, DWORD& style, DWORD& exStyle) {
  if (border == ui::BorderStyle::Dialog) {
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  } else {
    style = WS_OVERLAPPEDWINDOW;
    exStyle = WS_EX_WINDOWEDGE;
  }
}

}  // namespace

FormPeer::FormPeer(FormHost& host, ui::Form& form) : ControlHost(form), host(host) {}

FormPeer::~FormPeer() = default;

namespace {

// What() is all the guards read; a std::runtime_error would link the
// runtime's copy-on-write string for this one text.
struct WindowNotMade : std::exception {
  const char* what() const noexcept override { return "CreateWindowExW failed"; }
};

}  // namespace

void FormPeer::CreateWindowAndControls(HWND owner) {
  DWORD style = 0, exStyle = 0;
  FrameStyle(form.borderStyle, style, exStyle);
  if (form.stayOnTop) exStyle |= WS_EX_TOPMOST;
  dpi = SystemDpi();
  RECT r{0, 0, dpi.Px(form.clientWidth), dpi.Px(form.clientHeight)};
  AdjustForDpi(r, style, exStyle, dpi);
  // WM_NCCREATE ties the window to this peer, which sees the messages of
  // its making.
  hwnd = CreateWindowExW(exStyle, kFormWindowClass, Widen(form.Caption()).c_str(), style,
                         CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner,
                         nullptr, host.Instance(), this);
  if (!hwnd) throw WindowNotMade();
  if (const Dpi own = WindowDpi(hwnd); own.value != dpi.value) {
    // Made on a screen of another DPI: the frame at that one.
    dpi = own;
    RECT sized{0, 0, own.Px(form.clientWidth), own.Px(form.clientHeight)};
    AdjustForDpi(sized, style, exStyle, own);
    SetWindowPos(hwnd, nullptr, 0, 0, sized.right - sized.left, sized.bottom - sized.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client;
  GetClientRect(hwnd, &client);
  ui::ApplyLayout(form, dpi.Units(client.right), dpi.Units(client.bottom));
  CreateControls();
  form.observer = this;
  if (!form.CloseBox()) Push(Prop::CloseBox);

  for (ui::Timer* timer : form.timers) {
    timer->observer = [this](ui::Timer& t) { SyncTimer(t); };
    SyncTimer(*timer);  // a timer enabled before the window existed starts now
  }
  // The main window is centred from the start: it may be shown by the tray
  // before it is shown by Run.
  if (form.position == ui::FormPosition::ScreenCenter) CentreOnScreen();
}

void FormPeer::CreateControls() {
  int id = kFirstControlId;
  const Control* previous = nullptr;
  std::vector<HWND> behind;
  // Tab order is creation order: a container's children in their tab order,
  // then the next container. Every control stands on the form itself, since a
  // group box passes no notifications on to its parent.
  ui::ForEachControl(form, [&](Control& c) {
    auto cp = std::make_unique<ControlPeer>(*this, c, id++);
    cp->Create(previous);
    if (cp->hwnd) {
      previous = &c;
      if (cp->kind.standsBehind) behind.push_back(cp->hwnd);
    }
    c.observer = cp.get();
    controls.push_back(std::move(cp));
  });
  // A group box behind all of them.
  for (HWND h : behind)
    SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormPeer::DestroyWindowAndControls() {
  alive = false;
  for (ui::Timer* timer : form.timers) timer->observer = nullptr;
  for (auto& cp : controls)
    if (cp->model.observer == cp.get()) cp->model.observer = nullptr;
  if (form.observer == this) form.observer = nullptr;
  if (hwnd) DestroyWindow(hwnd);  // its timers and owned tool tip go with it
}

HINSTANCE FormPeer::Instance() const { return host.Instance(); }

HFONT FormPeer::FontOf(const Control& control) {
  return host.ControlFonts().For(control, dpi.value);
}

HICON FormPeer::ProgramIcon() { return host.Icons().Large(); }

bool FormPeer::ProgramMovesFocus() const { return win32::ProgramMovesFocus(); }

void FormPeer::Push(Prop what) {
  if (!hwnd) return;
  switch (what) {
    case Prop::Caption:
      SetWindowTextW(hwnd, Widen(form.Caption()).c_str());
      break;
    case Prop::Enabled:
      EnableWindow(hwnd, form.Enabled());
      break;
    case Prop::Focus:
      ApplyFocus(*this);
      break;
    case Prop::CloseBox:
      // The system menu's close item is what the title bar's close box and
      // Alt+F4 follow; the frame is drawn anew to show the box greyed.
      EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE,
                     MF_BYCOMMAND | (form.CloseBox() ? MF_ENABLED : MF_GRAYED));
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      break;
    default:
      break;
  }
}

void FormPeer::SyncTimer(ui::Timer& timer) {
  if (!hwnd || !alive) return;
  const auto& timers = form.timers;
  const auto it = std::find(timers.begin(), timers.end(), &timer);
  if (it == timers.end()) return;
  const UINT_PTR id = static_cast<UINT_PTR>(it - timers.begin()) + 1;
  if (timer.Enabled())
    SetTimer(hwnd, id, static_cast<UINT>(std::max(timer.Interval, 1)), nullptr);
  else
    KillTimer(hwnd, id);
}

}  // namespace nocturo::win32
