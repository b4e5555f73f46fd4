#include "platform/win32/app/application.h"

#include "platform/win32/app/foreground.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"

namespace nocturo::win32 {

using ui::Form;

Win32Application::Win32Application(HINSTANCE instance, ProgramIcons& icons)
    : instance_(instance), icons_(icons), loop_(windows_, *this) {}

// The windows go before the fonts they use (members in reverse order).
Win32Application::~Win32Application() = default;

void Win32Application::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Redrawn whole on every resize: a group box paints only its frame, so its
  // old frame would stay on the form's background.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &FormPeer::WindowProc;
  wc.hInstance = instance_;
  wc.hIcon = icons_.Large();
  wc.hIconSm = icons_.Small();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormWindowClass;
  RegisterClassExW(&wc);
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  startedAgain_ = RegisterWindowMessageW(kStartedAgainMessage);
  cancelRequest_ = RegisterWindowMessageW(kCancelMessage);
}

// --- Forms and their windows -------------------------------------------------

HWND Win32Application::OwnerWindow(const Form& form) const {
  if (&form == main_) return nullptr;
  if (form.owner)
    if (FormPeer* p = windows_.Of(*form.owner)) return p->hwnd;
  if (FormPeer* p = MainPeer()) return p->hwnd;
  return nullptr;
}

FormPeer& Win32Application::EnsureWindow(Form& form, HWND owner) {
  if (FormPeer* existing = windows_.Of(form)) return *existing;
  Initialize();
  form.AttachApplication(this);
  FormPeer& peer = windows_.Add(std::make_unique<FormPeer>(formServices_, form));
  try {
    peer.CreateWindowAndControls(owner ? owner : OwnerWindow(form));
  } catch (...) {
    windows_.Remove(form);
    throw;
  }
  return peer;
}

void Win32Application::PositionForm(FormPeer& peer) {
  switch (peer.form.position) {
    case ui::FormPosition::Designed:
      break;
    case ui::FormPosition::ScreenCenter:
      peer.CentreOnScreen();
      break;
    case ui::FormPosition::OwnerFormCenter: {
      // Without an owner, the main form stands in for it.
      const Form* centre = peer.form.owner ? peer.form.owner : main_;
      FormPeer* on = centre && centre != &peer.form ? windows_.Of(*centre) : nullptr;
      peer.CentreOnWindow(on ? on->hwnd : nullptr);
      break;
    }
  }
}

// --- The program's life ------------------------------------------------------

void Win32Application::CreateForm(Form& form) {
  form.AttachApplication(this);
  if (!main_) main_ = &form;
  Guard(*this, [&] {
    if (form.OnCreate) form.OnCreate();
  });
  if (terminated_) return;
  EnsureWindow(form);
}

void Win32Application::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void Win32Application::ShowFirstTime(FormPeer& peer, int showCommand) {
  // OnShow runs before the window appears, and may end the program.
  const unsigned modalBefore = modalShown_;
  Guard(*this, [&] { peer.form.RunShowOnce(); });
  if (!peer.alive || (&peer.form == main_ && (mainClosed_ || terminated_))) return;
  if (&peer.form == main_ && minimized_) {
    // OnShow armed a schedule from the command line and put the program
    // into the tray: the window stays hidden until it is brought back.
    peer.shownOnce = true;
    peer.form.SetShowing(true);
    return;
  }
  if (!peer.shownOnce && &peer.form != main_) PositionForm(peer);
  peer.shownOnce = true;
  // After a count-down or a box that OnShow ran (a switch's), the window
  // comes up by itself: it comes to the front if the user was in that
  // dialog when it ended (中止 clicked), not if the user had gone to another
  // program meanwhile. (Once the dialog is gone, the system has given the
  // foreground to some other window already.)
  const bool activate = modalShown_ == modalBefore ? MayTakeForeground()
                                                   : ui::MayTakeForeground(true, modalEndFront_);
  if (activate) {
    ShowWindow(peer.hwnd, showCommand);
    UpdateWindow(peer.hwnd);
    SetForegroundWindow(peer.hwnd);
  } else {
    ShowWithoutActivation(peer.hwnd);
    UpdateWindow(peer.hwnd);
    FlashUntilInFront(peer.hwnd);
  }
  peer.form.SetShowing(true);
}

void Win32Application::Run() {
  if (!terminated_ && main_) RunMainForm();
  // The models outlive this call only briefly: let go of them now.
  windows_.RemoveAll();
}

void Win32Application::RunMainForm() {
  FormPeer* peer = MainPeer();
  if (!peer) peer = &EnsureWindow(*main_);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  GetStartupInfoW(&si);
  const int show = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWNORMAL;
  if (show == SW_SHOWMINNOACTIVE) {
    // Minimized at once, as the shortcut asks, which puts the program into
    // the notification area; OnShow waits for the first restore. Should
    // the icon fail, the minimized window is still there to come back to.
    ShowWindow(peer->hwnd, SW_SHOWMINNOACTIVE);
    EnterMinimized();
  } else {
    ShowFirstTime(*peer, show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }

  while (!mainClosed_ && !terminated_)
    if (!loop_.PumpOne()) break;
}

void Win32Application::EnterMinimized() {
  if (minimized_) return;
  minimized_ = true;
  Guard(*this, [&] {
    if (OnMinimize) OnMinimize();
  });
}

void Win32Application::FormServices::TaskbarCreated() {
  Guard(app_, [&] {
    if (app_.OnTaskbarCreated) app_.OnTaskbarCreated();
  });
}

void Win32Application::FormServices::StartedAgain() {
  Guard(app_, [&] {
    if (app_.OnStartedAgain) app_.OnStartedAgain();
  });
}

bool Win32Application::FormServices::CancelRequested() {
  bool stopped = false;
  Guard(app_, [&] { stopped = app_.OnCancelRequested && app_.OnCancelRequested(); });
  return stopped;
}

void Win32Application::Minimize() {
  FormPeer* peer = MainPeer();
  // WM_SIZE raises OnMinimize for a shown window, as it does for the user's
  // minimize. A window never shown (a start minimized) stays hidden until the
  // first restore.
  if (peer && IsWindowVisible(peer->hwnd) && !IsIconic(peer->hwnd))
    ShowWindow(peer->hwnd, SW_MINIMIZE);
  EnterMinimized();
}

void Win32Application::Restore() {
  minimized_ = false;
  FormPeer* peer = MainPeer();
  if (!peer) return;
  if (!peer->shownOnce) {
    ShowFirstTime(*peer, IsIconic(peer->hwnd) ? SW_RESTORE : SW_SHOWNORMAL);
    return;
  }
  if (MayTakeForeground()) {
    ShowWindow(peer->hwnd, IsIconic(peer->hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(peer->hwnd);
  } else {
    ShowWithoutActivation(peer->hwnd);
    FlashUntilInFront(peer->hwnd);
  }
  main_->SetShowing(true);
}

void Win32Application::BringToFront() {
  FormPeer* peer = MainPeer();
  if (!peer) return;
  // What the window's first showing runs before it appears (a switch's
  // count-down, or its message) comes to the front; the window itself
  // appears after it, as it would have.
  if (!peer->shownOnce && modal_.Depth() > 0) {
    for (const ui::TopWindow& w : TopWindows()) {
      HWND hwnd = reinterpret_cast<HWND>(w.id);
      if (w.enabled && IsWindowVisible(hwnd)) {
        SetForegroundWindow(hwnd);
        return;
      }
    }
    return;
  }
  if (minimized_ || IsIconic(peer->hwnd) || !peer->shownOnce) Restore();
  // A dialog or a box over the main window is what the user has to answer:
  // the one that takes input, which may never have been active (it came up
  // while the user was in another program).
  if (modal_.Depth() > 0)
    for (const ui::TopWindow& w : TopWindows()) {
      HWND hwnd = reinterpret_cast<HWND>(w.id);
      if (w.enabled && IsWindowVisible(hwnd)) {
        SetForegroundWindow(hwnd);
        return;
      }
    }
  HWND front = GetLastActivePopup(peer->hwnd);
  SetForegroundWindow(front ? front : peer->hwnd);
}

std::uintptr_t Win32Application::Handle() const { return main_ ? WindowHandle(*main_) : 0; }

ui::Rect Win32Application::BoundsOf(const Form& form) const {
  FormPeer* peer = windows_.Of(form);
  return peer ? peer->RestoredBounds() : ui::Rect{};
}

std::uintptr_t Win32Application::WindowHandle(const Form& form) const {
  FormPeer* peer = windows_.Of(form);
  return peer ? reinterpret_cast<std::uintptr_t>(peer->hwnd) : 0;
}

void Win32Application::ShowForm(Form& form) {
  FormPeer& peer = EnsureWindow(form);
  if (&form == main_) {
    Restore();
    return;
  }
  if (!peer.shownOnce) {
    ShowFirstTime(peer, SW_SHOWNORMAL);
    return;
  }
  ShowWindow(peer.hwnd, SW_SHOW);
  SetForegroundWindow(peer.hwnd);
  form.SetShowing(true);
}

void Win32Application::CloseForm(Form& form) {
  FormPeer* peer = windows_.Of(form);
  if (peer) ShowWindow(peer->hwnd, SW_HIDE);
  form.SetShowing(false);
  if (&form == main_) {
    mainClosed_ = true;
    PostQuitMessage(0);
  }
}

}  // namespace nocturo::win32
