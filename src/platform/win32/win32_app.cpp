#include "platform/win32/win32_app.h"

#include "platform/win32/win32_peers.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/layout.h"
#include "platform/win32/picker_format.h"
#include "platform/win32/system_time.h"
#include "platform/win32/text.h"

#include <commctrl.h>
#include <windowsx.h>

namespace nocturo::win32 {

using ui::Control;
using ui::ControlKind;
using ui::Form;
using ui::Prop;

void ControlPeer::Changed(Control&, Prop what) { owner.app.Push(*this, what); }

namespace {

constexpr wchar_t kFormClass[] = L"NocturoForm";
// Control ids start clear of IDOK and IDCANCEL, which the dialog manager
// sends on its own.
constexpr int kFirstControlId = 100;
// Between a label's text and the label that follows it, in layout units.
constexpr int kFollowingGap = 2;
// Posted to the main window to show it for the first time, out of the
// restore that the shell or the user asked for.
constexpr UINT kFirstShowMessage = WM_APP + 0x100;

bool ShownInForm(const Control& c) {
  for (const Control* p = &c; p && p->kind() != ControlKind::Form; p = p->Parent())
    if (!p->Visible()) return false;
  return true;
}

bool EnabledInForm(const Control& c) {
  for (const Control* p = &c; p && p->kind() != ControlKind::Form; p = p->Parent())
    if (!p->Enabled()) return false;
  return true;
}

SYSTEMTIME ToSystemTime(TDateTime value) { return ToSYSTEMTIME(DecodeDateTime(value)); }

TDateTime FromSystemTime(const SYSTEMTIME& s) { return SystemTimeToDateTime(FromSYSTEMTIME(s)); }

bool ModifierDown() {
  return (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000) ||
         (GetKeyState(VK_MENU) & 0x8000);
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

void FrameStyle(ui::BorderStyle border, DWORD& style, DWORD& exStyle) {
  if (border == ui::BorderStyle::Dialog) {
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  } else {
    style = WS_OVERLAPPEDWINDOW;
    exStyle = WS_EX_WINDOWEDGE;
  }
}

void CentreOn(HWND hwnd, const RECT& area) {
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

RECT ScreenRect() {
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

Win32Application::Win32Application(HINSTANCE instance) : instance_(instance) {}

Win32Application::~Win32Application() {
  // Run has let go of every form; anything left belongs to models that may be
  // gone already, so only the windows are destroyed.
  for (auto& [form, peer] : peers_) {
    peer->alive = false;
    if (peer->hwnd) DestroyWindow(peer->hwnd);
  }
  peers_.clear();
  for (auto& [key, font] : fonts_) DeleteObject(font);
  if (iconLarge_) DestroyIcon(iconLarge_);
  if (iconSmall_) DestroyIcon(iconSmall_);
}

void Win32Application::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  iconLarge_ = static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), 0));
  iconSmall_ = static_cast<HICON>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // Redrawn whole on every resize: a group box paints only its frame, so its
  // old frame would stay on the form's background.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &Win32Application::FormProc;
  wc.hInstance = instance_;
  wc.hIcon = iconLarge_;
  wc.hIconSm = iconSmall_;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  RegisterClassExW(&wc);
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
}

// --- Forms and their windows -------------------------------------------------

FormPeer* Win32Application::PeerOf(const Form& form) const {
  auto it = peers_.find(&form);
  return it == peers_.end() ? nullptr : it->second.get();
}

FormPeer* Win32Application::PeerOfWindow(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (auto& [form, peer] : peers_)
    if (peer->hwnd == hwnd) return peer.get();
  return nullptr;
}

ControlPeer* Win32Application::ControlOfWindow(FormPeer& peer, HWND hwnd) const {
  // A picker's spin buttons and a combo box's parts are windows of their own:
  // walk up to the control the program knows.
  for (HWND h = hwnd; h && h != peer.hwnd; h = GetParent(h))
    for (auto& c : peer.controls)
      if (c->hwnd == h) return c.get();
  return nullptr;
}

HWND Win32Application::OwnerWindow(const Form& form) const {
  if (&form == main_) return nullptr;
  if (form.owner)
    if (FormPeer* p = PeerOf(*form.owner)) return p->hwnd;
  if (main_)
    if (FormPeer* p = PeerOf(*main_)) return p->hwnd;
  return nullptr;
}

HFONT Win32Application::FontFor(const Control& control, int dpi) {
  const Control* c = &control;
  while (c->Parent()) c = c->Parent();
  const ui::FontSpec& wanted =
      control.font ? *control.font
                   : (c->kind() == ControlKind::Form ? static_cast<const Form*>(c)->formFont
                                                     : ui::FontSpec{});
  auto key = std::make_tuple(wanted.name, wanted.height, wanted.charset, wanted.bold, dpi);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const int height = MulDiv(wanted.height, dpi, 96);
  HFONT font = CreateFontW(height, 0, 0, 0, wanted.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                           FALSE, static_cast<BYTE>(wanted.charset), OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           Widen(wanted.name).c_str());
  fonts_.emplace(key, font);
  return font;
}

FormPeer& Win32Application::EnsureWindow(Form& form, HWND owner) {
  if (FormPeer* existing = PeerOf(form)) return *existing;
  Initialize();
  form.AttachHost(this);
  auto owned = std::make_unique<FormPeer>(*this, form);
  FormPeer& peer = *owned;
  peers_.emplace(&form, std::move(owned));

  DWORD style = 0, exStyle = 0;
  FrameStyle(form.borderStyle, style, exStyle);
  if (form.stayOnTop) exStyle |= WS_EX_TOPMOST;
  peer.dpi = SystemDpi();
  RECT r{0, 0, peer.dpi.Px(form.clientWidth), peer.dpi.Px(form.clientHeight)};
  AdjustForDpi(r, style, exStyle, peer.dpi);
  peer.hwnd = CreateWindowExW(exStyle, kFormClass, Widen(form.Caption()).c_str(), style,
                              CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top,
                              owner ? owner : OwnerWindow(form), nullptr, instance_, &peer);
  if (!peer.hwnd) {
    peers_.erase(&form);
    throw std::runtime_error("CreateWindowExW failed");
  }
  if (const Dpi own = WindowDpi(peer.hwnd); own.value != peer.dpi.value) {
    // Made on a screen of another DPI: the frame at that one.
    peer.dpi = own;
    RECT sized{0, 0, own.Px(form.clientWidth), own.Px(form.clientHeight)};
    AdjustForDpi(sized, style, exStyle, own);
    SetWindowPos(peer.hwnd, nullptr, 0, 0, sized.right - sized.left, sized.bottom - sized.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client;
  GetClientRect(peer.hwnd, &client);
  ui::ApplyLayout(form, peer.dpi.Units(client.right), peer.dpi.Units(client.bottom));
  CreateControls(peer);
  form.observer = &peer;
  if (!form.CloseBox()) PushForm(peer, Prop::CloseBox);

  for (size_t i = 0; i < form.timers.size(); ++i) {
    ui::Timer* timer = form.timers[i];
    timer->observer = [this, &peer](ui::Timer& t) { SyncTimer(peer, t); };
    SyncTimer(peer, *timer);  // a timer enabled before the window existed starts now
  }
  // The main window is centred from the start: it may be shown by the tray
  // before it is shown by Run.
  if (form.position == ui::FormPosition::ScreenCenter) CentreOn(peer.hwnd, ScreenRect());
  return peer;
}

void Win32Application::CreateControls(FormPeer& peer) {
  int id = kFirstControlId;
  const Control* previous = nullptr;
  std::vector<HWND> groupBoxes;
  // Tab order is creation order: a container's children in their tab order,
  // then the next container. Every control stands on the form itself, since a
  // group box passes no notifications on to its parent.
  ui::ForEachControl(peer.form, [&](Control& c) {
    auto cp = std::make_unique<ControlPeer>(peer, c, id++);
    CreateControl(peer, *cp, previous);
    if (cp->hwnd) {
      previous = &c;
      if (c.kind() == ControlKind::GroupBox) groupBoxes.push_back(cp->hwnd);
    }
    c.observer = cp.get();
    peer.controls.push_back(std::move(cp));
  });
  // A group box is drawn behind the controls that stand in it. It takes no
  // focus, and every control after it starts a group of its own, so moving it
  // changes neither Tab nor the arrow keys.
  for (HWND g : groupBoxes)
    SetWindowPos(g, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Application::CreateControl(FormPeer& peer, ControlPeer& cp, const Control* previous) {
  Control& c = cp.model;
  const wchar_t* cls = nullptr;
  DWORD style = WS_CHILD;
  DWORD exStyle = 0;
  std::wstring text = Widen(c.Caption());
  if (ShownInForm(c)) style |= WS_VISIBLE;
  if (!EnabledInForm(c)) style |= WS_DISABLED;
  bool group = true;
  bool tabStop = c.TabStop();

  switch (c.kind()) {
    case ControlKind::Form:
    case ControlKind::Panel:
      return;
    case ControlKind::GroupBox:
      cls = L"BUTTON";
      style |= BS_GROUPBOX;
      tabStop = false;
      break;
    case ControlKind::Label:
      cls = L"STATIC";
      style |= SS_LEFT;
      if (static_cast<ui::Label&>(c).OnClick) style |= SS_NOTIFY;
      break;
    case ControlKind::Button:
      cls = L"BUTTON";
      style |= static_cast<ui::Button&>(c).buttonKind() == ui::ButtonKind::OK ? BS_DEFPUSHBUTTON
                                                                              : BS_PUSHBUTTON;
      break;
    case ControlKind::CheckBox:
      cls = L"BUTTON";
      style |= BS_CHECKBOX;
      break;
    case ControlKind::RadioButton:
      cls = L"BUTTON";
      style |= BS_RADIOBUTTON;
      // Radio buttons of one parent, created one after the other, are one
      // group for the arrow keys; Tab stops only at the checked one.
      group = !(previous && previous->kind() == ControlKind::RadioButton &&
                previous->Parent() == c.Parent());
      tabStop = tabStop && static_cast<ui::RadioButton&>(c).Checked();
      break;
    case ControlKind::DateTimePicker:
      cls = DATETIMEPICK_CLASSW;
      style |= static_cast<ui::DateTimePicker&>(c).pickerKind() == ui::PickerKind::Date
                   ? DTS_SHORTDATEFORMAT
                   : (DTS_UPDOWN | DTS_TIMEFORMAT);
      text.clear();
      break;
    case ControlKind::Edit:
      cls = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::ComboBox:
      cls = WC_COMBOBOXW;
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      text.clear();
      break;
    case ControlKind::Image:
      // The one picture the program shows is its own icon.
      cls = L"STATIC";
      style |= SS_ICON | SS_CENTERIMAGE;
      text.clear();
      tabStop = false;
      break;
  }
  if (tabStop) style |= WS_TABSTOP;
  if (group) style |= WS_GROUP;

  const ui::Rect r = peer.dpi.Px(ui::FormRect(c));
  cp.hwnd = CreateWindowExW(exStyle, cls, text.c_str(), style, r.left, r.top, r.width, r.height,
                            peer.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(cp.id)),
                            instance_, nullptr);
  if (!cp.hwnd) return;
  HFONT font = FontFor(c, peer.dpi.value);
  SendMessageW(cp.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  switch (c.kind()) {
    case ControlKind::CheckBox:
      SendMessageW(cp.hwnd, BM_SETCHECK,
                   static_cast<ui::CheckBox&>(c).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlKind::RadioButton:
      SendMessageW(cp.hwnd, BM_SETCHECK,
                   static_cast<ui::RadioButton&>(c).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlKind::DateTimePicker:
      SendMessageW(cp.hwnd, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
      {
        // The model's range, so that the picker never takes on its own a
        // moment the program cannot hold (nor refuses one it holds).
        SYSTEMTIME range[2] = {ToSystemTime(ui::DateTimePicker::MinValue()),
                               ToSystemTime(ui::DateTimePicker::MaxValue())};
        SendMessageW(cp.hwnd, DTM_SETRANGE, GDTR_MIN | GDTR_MAX,
                     reinterpret_cast<LPARAM>(range));
      }
      Push(cp, Prop::Format);
      Push(cp, Prop::Value);
      break;
    case ControlKind::ComboBox:
      Push(cp, Prop::Items);
      break;
    case ControlKind::Image:
      SendMessageW(cp.hwnd, STM_SETICON, reinterpret_cast<WPARAM>(iconLarge_), 0);
      break;
    default:
      break;
  }
  Place(cp);
  if (c.showHint && !c.hint.empty()) AddHint(peer, cp);
}

void Win32Application::AddHint(FormPeer& peer, ControlPeer& cp) {
  if (!peer.tooltip) {
    peer.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, peer.hwnd,
                                   nullptr, instance_, nullptr);
    if (!peer.tooltip) return;
    // The system's tip font may lack Japanese.
    SendMessageW(peer.tooltip, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontFor(peer.form, peer.dpi.value)), FALSE);
  }
  cp.hint = Widen(cp.model.hint);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = peer.hwnd;
  ti.uId = reinterpret_cast<UINT_PTR>(cp.hwnd);
  ti.lpszText = cp.hint.data();
  SendMessageW(peer.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Win32Application::DestroyWindowOf(Form& form) {
  auto it = peers_.find(&form);
  if (it == peers_.end()) return;
  FormPeer& peer = *it->second;
  peer.alive = false;
  for (ui::Timer* timer : form.timers) timer->observer = nullptr;
  for (auto& cp : peer.controls)
    if (cp->model.observer == cp.get()) cp->model.observer = nullptr;
  if (form.observer == &peer) form.observer = nullptr;
  if (peer.hwnd) DestroyWindow(peer.hwnd);  // its timers and owned tool tip go with it
  peers_.erase(it);
}

void Win32Application::PositionForm(FormPeer& peer) {
  switch (peer.form.position) {
    case ui::FormPosition::Designed:
      break;
    case ui::FormPosition::ScreenCenter:
      CentreOn(peer.hwnd, ScreenRect());
      break;
    case ui::FormPosition::OwnerFormCenter: {
      // Without an owner, the main form stands in for it.
      const Form* centre = peer.form.owner ? peer.form.owner : main_;
      FormPeer* cp = centre && centre != &peer.form ? PeerOf(*centre) : nullptr;
      if (cp && IsWindowVisible(cp->hwnd)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(cp->hwnd, &wp);  // the restored place, also while minimized
        CentreOn(peer.hwnd, wp.rcNormalPosition);
      } else {
        CentreOn(peer.hwnd, ScreenRect());
      }
      break;
    }
  }
}

void Win32Application::ChangeDpi(FormPeer& peer, int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == peer.dpi.value) return;
  // The client area keeps its size in layout units; the frame is the new
  // DPI's.
  RECT client;
  GetClientRect(peer.hwnd, &client);
  const int width = peer.dpi.Units(client.right), height = peer.dpi.Units(client.bottom);
  peer.dpi = Dpi{dpi};
  RECT frame{0, 0, peer.dpi.Px(width), peer.dpi.Px(height)};
  AdjustForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(peer.hwnd, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongPtrW(peer.hwnd, GWL_EXSTYLE)), peer.dpi);
  for (auto& cp : peer.controls) {
    if (!cp->hwnd) continue;
    HFONT font = FontFor(cp->model, dpi);
    SendMessageW(cp->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (cp->model.kind() == ControlKind::DateTimePicker)
      SendMessageW(cp->hwnd, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (peer.tooltip)
    SendMessageW(peer.tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(peer.form, dpi)),
                 FALSE);
  // Where the system suggests; the resize lays the controls out anew.
  SetWindowPos(peer.hwnd, nullptr, suggested.left, suggested.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // A frame drawn at another DPI than the one asked for leaves the client
  // area off by its difference: made up once.
  GetClientRect(peer.hwnd, &client);
  const int dw = peer.dpi.Px(width) - client.right, dh = peer.dpi.Px(height) - client.bottom;
  if (dw != 0 || dh != 0)
    SetWindowPos(peer.hwnd, nullptr, 0, 0, frame.right - frame.left + dw,
                 frame.bottom - frame.top + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(peer.hwnd, &client);
  Relayout(peer, client.right, client.bottom);
}

void Win32Application::Relayout(FormPeer& peer, int width, int height) {
  ui::ApplyLayout(peer.form, peer.dpi.Units(width), peer.dpi.Units(height));
  // A container that moved moves its children, whose own bounds did not change.
  for (auto& cp : peer.controls) Place(*cp);
  if (peer.hwnd && !peer.controls.empty())
    RedrawWindow(peer.hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// --- Application -------------------------------------------------------------

void Win32Application::CreateForm(Form& form) {
  form.AttachHost(this);
  if (!main_) main_ = &form;
  Guard([&] {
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
  Guard([&] { peer.form.RunShowOnce(); });
  if (!peer.alive || (&peer.form == main_ && (mainClosed_ || terminated_))) return;
  if (!peer.shownOnce && &peer.form != main_) PositionForm(peer);
  peer.shownOnce = true;
  ShowWindow(peer.hwnd, showCommand);
  UpdateWindow(peer.hwnd);
  SetForegroundWindow(peer.hwnd);
  peer.form.SetShowing(true);
}

void Win32Application::Run() {
  if (!terminated_ && main_) RunMainForm();
  // The models outlive this call only briefly: let go of them now.
  while (!peers_.empty()) DestroyWindowOf(*const_cast<Form*>(peers_.begin()->first));
}

void Win32Application::RunMainForm() {
  FormPeer* peer = PeerOf(*main_);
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
    if (!PumpOne()) break;
}

void Win32Application::EnterMinimized() {
  if (minimized_) return;
  minimized_ = true;
  Guard([&] {
    if (OnMinimize) OnMinimize();
  });
}

void Win32Application::Minimize() {
  FormPeer* peer = main_ ? PeerOf(*main_) : nullptr;
  // WM_SIZE raises OnMinimize for a shown window, as it does for the user's
  // minimize. A window never shown (a start minimized) stays hidden until the
  // first restore.
  if (peer && IsWindowVisible(peer->hwnd) && !IsIconic(peer->hwnd))
    ShowWindow(peer->hwnd, SW_MINIMIZE);
  EnterMinimized();
}

void Win32Application::Restore() {
  minimized_ = false;
  FormPeer* peer = main_ ? PeerOf(*main_) : nullptr;
  if (!peer) return;
  if (!peer->shownOnce) {
    ShowFirstTime(*peer, IsIconic(peer->hwnd) ? SW_RESTORE : SW_SHOWNORMAL);
    return;
  }
  ShowWindow(peer->hwnd, IsIconic(peer->hwnd) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(peer->hwnd);
  main_->SetShowing(true);
}

std::uintptr_t Win32Application::Handle() const {
  FormPeer* peer = main_ ? PeerOf(*main_) : nullptr;
  return peer ? reinterpret_cast<std::uintptr_t>(peer->hwnd) : 0;
}

ui::Rect Win32Application::BoundsOf(const Form& form) const {
  FormPeer* peer = PeerOf(form);
  if (!peer || !peer->hwnd) return {};
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(peer->hwnd, &wp);  // the restored place, also while minimized
  const RECT& r = wp.rcNormalPosition;
  return ui::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::uintptr_t Win32Application::WindowHandle(const Form& form) const {
  FormPeer* peer = PeerOf(form);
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
  FormPeer* peer = PeerOf(form);
  if (peer) ShowWindow(peer->hwnd, SW_HIDE);
  form.SetShowing(false);
  if (&form == main_) {
    mainClosed_ = true;
    PostQuitMessage(0);
  }
}

// --- Pushing the models' state -----------------------------------------------

void Win32Application::PushForm(FormPeer& peer, Prop what) {
  if (!peer.hwnd) return;
  switch (what) {
    case Prop::Caption:
      SetWindowTextW(peer.hwnd, Widen(peer.form.Caption()).c_str());
      break;
    case Prop::Enabled:
      EnableWindow(peer.hwnd, peer.form.Enabled());
      break;
    case Prop::Focus:
      ApplyFocus(peer);
      break;
    case Prop::CloseBox:
      // The system menu's close item is what the title bar's close box and
      // Alt+F4 follow; the frame is drawn anew to show the box greyed.
      EnableMenuItem(GetSystemMenu(peer.hwnd, FALSE), SC_CLOSE,
                     MF_BYCOMMAND | (peer.form.CloseBox() ? MF_ENABLED : MF_GRAYED));
      RedrawWindow(peer.hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      break;
    default:
      break;
  }
}

void Win32Application::ForSubtree(ControlPeer& cp, void (Win32Application::*fn)(ControlPeer&)) {
  (this->*fn)(cp);
  for (auto& other : cp.owner.controls) {
    if (other.get() == &cp) continue;
    for (const Control* p = other->model.Parent(); p; p = p->Parent())
      if (p == &cp.model) {
        (this->*fn)(*other);
        break;
      }
  }
}

void Win32Application::SyncEnabled(ControlPeer& cp) {
  if (!cp.hwnd) return;
  const bool enable = EnabledInForm(cp.model);
  if (enable == (IsWindowEnabled(cp.hwnd) != FALSE)) return;
  if (!enable) NoteFocusLeaving(cp);
  EnableWindow(cp.hwnd, enable);
}

void Win32Application::SyncVisible(ControlPeer& cp) {
  if (!cp.hwnd) return;
  const bool show = ShownInForm(cp.model);
  if (show == (IsWindowVisible(cp.hwnd) != FALSE)) return;
  if (!show) NoteFocusLeaving(cp);
  ShowWindow(cp.hwnd, show ? SW_SHOWNA : SW_HIDE);
}

void Win32Application::NoteFocusLeaving(ControlPeer& cp) {
  // A disabled or hidden control loses the focus to nowhere, and with it the
  // keyboard. The form model moves it on (to the default button) once the
  // change is done, provided it knows the focus was here.
  HWND focus = GetFocus();
  if (focus && (focus == cp.hwnd || IsChild(cp.hwnd, focus)) &&
      cp.owner.form.ActiveControl() != &cp.model)
    cp.owner.form.UserFocused(cp.model);
}

void Win32Application::Place(ControlPeer& cp) {
  if (!cp.hwnd) return;
  const Dpi& dpi = cp.owner.dpi;
  const ui::Rect r = dpi.Px(ui::FormRect(cp.model));
  int left = r.left;
  int width = r.width;
  int height = r.height;
  const ui::Label* follows =
      cp.model.kind() == ControlKind::Label ? static_cast<ui::Label&>(cp.model).follows : nullptr;
  if (follows)
    for (auto& other : cp.owner.controls)
      if (&other->model == follows && other->hwnd) {
        RECT before;
        GetWindowRect(other->hwnd, &before);
        MapWindowPoints(nullptr, cp.owner.hwnd, reinterpret_cast<POINT*>(&before), 2);
        left = std::max(left, static_cast<int>(before.right) + dpi.Px(kFollowingGap));
      }
  if (cp.model.kind() == ControlKind::Label && static_cast<ui::Label&>(cp.model).autoSize) {
    // The label is as large as its text.
    HDC dc = GetDC(cp.hwnd);
    HGDIOBJ old = SelectObject(dc, FontFor(cp.model, dpi.value));
    const std::wstring text = Widen(cp.model.Caption());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(cp.hwnd, dc);
    width = size.cx;
    height = std::max<int>(size.cy, tm.tmHeight);
  } else if (cp.model.kind() == ControlKind::ComboBox) {
    // A drop-down list's window height includes its open list.
    height += dpi.Px(200);
  }
  SetWindowPos(cp.hwnd, nullptr, left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (follows) KeepWithinForm(cp, left + width);
}

void Win32Application::KeepWithinForm(ControlPeer& cp, int right) {
  // The form widens until the text ends as far from its right edge as the
  // design has it; it never narrows.
  FormPeer& peer = cp.owner;
  const ui::Rect design = ui::FormRect(cp.model);
  const int margin =
      std::max(0, peer.form.clientWidth - design.left - cp.model.DesignBounds().width);
  RECT client;
  GetClientRect(peer.hwnd, &client);
  const int grow = right + peer.dpi.Px(margin) - client.right;
  if (grow <= 0) return;
  RECT frame;
  GetWindowRect(peer.hwnd, &frame);
  SetWindowPos(peer.hwnd, nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Application::RelabelLabel(ControlPeer& cp) {
  // Labels draw no background of their own (so that one never wipes out
  // another's glyphs where their boxes meet): the form repaints the place of
  // the old text, and of every label that follows this one and moves with it.
  std::vector<ControlPeer*> moved{&cp};
  for (auto& other : cp.owner.controls)
    if (other->model.kind() == ControlKind::Label &&
        static_cast<ui::Label&>(other->model).follows == &cp.model)
      moved.push_back(other.get());
  RECT dirty{};
  auto addRect = [&](ControlPeer& p) {
    if (!p.hwnd) return;
    RECT r;
    GetWindowRect(p.hwnd, &r);
    MapWindowPoints(nullptr, cp.owner.hwnd, reinterpret_cast<POINT*>(&r), 2);
    UnionRect(&dirty, &dirty, &r);
  };
  for (ControlPeer* p : moved) addRect(*p);
  SetWindowTextW(cp.hwnd, Widen(cp.model.Caption()).c_str());
  for (ControlPeer* p : moved) Place(*p);
  for (ControlPeer* p : moved) addRect(*p);
  RedrawWindow(cp.owner.hwnd, &dirty, nullptr,
               RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Application::SyncTimer(FormPeer& peer, ui::Timer& timer) {
  if (!peer.hwnd || !peer.alive) return;
  const auto& timers = peer.form.timers;
  const auto it = std::find(timers.begin(), timers.end(), &timer);
  if (it == timers.end()) return;
  const UINT_PTR id = static_cast<UINT_PTR>(it - timers.begin()) + 1;
  if (timer.Enabled())
    SetTimer(peer.hwnd, id, static_cast<UINT>(std::max(timer.Interval, 1)), nullptr);
  else
    KillTimer(peer.hwnd, id);
}

void Win32Application::Push(ControlPeer& cp, Prop what) {
  if (!cp.owner.alive) return;
  Control& c = cp.model;
  switch (what) {
    case Prop::Enabled:
      ForSubtree(cp, &Win32Application::SyncEnabled);
      return;
    case Prop::Visible:
      ForSubtree(cp, &Win32Application::SyncVisible);
      return;
    case Prop::Bounds:
      ForSubtree(cp, &Win32Application::Place);
      return;
    default:
      break;
  }
  if (!cp.hwnd) return;
  cp.pushing = true;
  switch (what) {
    case Prop::Checked: {
      bool checked = false;
      if (c.kind() == ControlKind::CheckBox) checked = static_cast<ui::CheckBox&>(c).Checked();
      if (c.kind() == ControlKind::RadioButton) {
        checked = static_cast<ui::RadioButton&>(c).Checked();
        // Tab reaches a radio group at its checked button.
        LONG_PTR style = GetWindowLongPtrW(cp.hwnd, GWL_STYLE);
        style = checked && c.TabStop() ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongPtrW(cp.hwnd, GWL_STYLE, style);
      }
      SendMessageW(cp.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    }
    case Prop::Caption:
      if (c.kind() == ControlKind::Label) {
        RelabelLabel(cp);
      } else if (c.kind() != ControlKind::DateTimePicker && c.kind() != ControlKind::ComboBox &&
                 c.kind() != ControlKind::Image) {
        SetWindowTextW(cp.hwnd, Widen(c.Caption()).c_str());
      }
      break;
    case Prop::Value:
      if (c.kind() == ControlKind::DateTimePicker) {
        SYSTEMTIME st = ToSystemTime(static_cast<ui::DateTimePicker&>(c).Value());
        SendMessageW(cp.hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
      }
      break;
    case Prop::Format:
      if (c.kind() == ControlKind::DateTimePicker) {
        const std::wstring format =
            Widen(PickerFormat(static_cast<ui::DateTimePicker&>(c).Format()));
        SendMessageW(cp.hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
      }
      break;
    case Prop::Items:
      if (c.kind() == ControlKind::ComboBox) {
        auto& combo = static_cast<ui::ComboBox&>(c);
        SendMessageW(cp.hwnd, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo.Items())
          SendMessageW(cp.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
        SendMessageW(cp.hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
      }
      break;
    case Prop::ItemIndex:
      if (c.kind() == ControlKind::ComboBox)
        SendMessageW(cp.hwnd, CB_SETCURSEL,
                     static_cast<WPARAM>(static_cast<ui::ComboBox&>(c).ItemIndex()), 0);
      break;
    default:
      break;
  }
  cp.pushing = false;
}

// --- What the user did -------------------------------------------------------

void Win32Application::OnCommand(FormPeer&, ControlPeer& cp, UINT code) {
  Control& c = cp.model;
  switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      // A click gives the control the focus first. When the control that
      // lost it took it back (an edit box refusing what was typed), the click
      // is dropped. A double click on a radio button arrives as
      // BN_DOUBLECLICKED after its BN_CLICKED: the button is checked already.
      if (code != BN_CLICKED || focusing_ || cp.owner.form.ClickRefused(c)) break;
      if (c.kind() == ControlKind::Button) static_cast<ui::Button&>(c).Click();
      if (c.kind() == ControlKind::CheckBox) static_cast<ui::CheckBox&>(c).UserClick();
      if (c.kind() == ControlKind::RadioButton) static_cast<ui::RadioButton&>(c).UserClick();
      break;
    case ControlKind::Label:
      if (code == STN_CLICKED) static_cast<ui::Label&>(c).Click();
      break;
    case ControlKind::Edit: {
      auto& edit = static_cast<ui::Edit&>(c);
      if (code == EN_CHANGE && !cp.pushing) {
        edit.UserText(Narrow(WindowText(cp.hwnd)));
      } else if (code == EN_KILLFOCUS) {
        // Only a move to another control of the same form is an exit; a
        // switch to another program or a message box is not.
        HWND to = GetFocus();
        ControlPeer* next = to && IsChild(cp.owner.hwnd, to) ? ControlOfWindow(cp.owner, to)
                                                             : nullptr;
        if (next) cp.owner.form.FocusLeaves(edit, &next->model);
      }
      break;
    }
    case ControlKind::ComboBox:
      if (code == CBN_SELCHANGE)
        static_cast<ui::ComboBox&>(c).UserSelect(
            static_cast<int>(SendMessageW(cp.hwnd, CB_GETCURSEL, 0, 0)));
      break;
    default:
      break;
  }
}

void Win32Application::OnNotify(FormPeer& peer, ControlPeer& cp, NMHDR& header) {
  if (cp.model.kind() != ControlKind::DateTimePicker || header.code != DTN_DATETIMECHANGE) return;
  auto& change = reinterpret_cast<NMDATETIMECHANGE&>(header);
  if (change.dwFlags != GDT_VALID) return;
  auto& picker = static_cast<ui::DateTimePicker&>(cp.model);
  picker.UserEdit(FromSystemTime(change.st));
  // The model kept the part the picker does not show; show the control the
  // whole value again (this sends no notification).
  if (peer.alive && picker.observer == &cp) Push(cp, Prop::Value);
}

bool Win32Application::OnContextMenu(FormPeer& peer, HWND target, LPARAM where) {
  ControlPeer* cp = ControlOfWindow(peer, target);
  if (!cp || !cp->model.popupMenu) return false;
  ui::PopupMenu& menu = *cp->model.popupMenu;
  POINT pt{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {  // from the keyboard: below the control
    RECT r;
    GetWindowRect(cp->hwnd, &r);
    pt = POINT{r.left, r.bottom};
  }
  HMENU popup = CreatePopupMenu();
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const ui::MenuItem& item = menu.Items[i];
    if (item.IsSeparator())
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(popup, MF_STRING, i + 1, Widen(item.Caption).c_str());
  }
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, pt.x,
                     pt.y, 0, peer.hwnd, nullptr));
  DestroyMenu(popup);
  if (chosen >= 1 && chosen <= menu.Items.size()) menu.Click(menu.Items[chosen - 1]);
  return true;
}

void Win32Application::ApplyFocus(FormPeer& peer) {
  // Setting the focus in a window that is not the active one would activate
  // it: the model's choice waits for the next activation instead.
  if (!peer.alive || !peer.hwnd || GetActiveWindow() != peer.hwnd || IsIconic(peer.hwnd)) return;
  const Control* target = peer.form.ActiveControl();
  ControlPeer* cp = nullptr;
  for (auto& c : peer.controls)
    if (&c->model == target) cp = c.get();
  if (cp && cp->hwnd) {
    HWND focus = GetFocus();
    if (focus != cp->hwnd && !IsChild(cp->hwnd, focus)) {
      // Entering an edit box selects its text, as Tab does.
      if (cp->model.kind() == ControlKind::Edit) SendMessageW(cp->hwnd, EM_SETSEL, 0, -1);
      FocusWindow(cp->hwnd);
    }
  }
  ShowDefaultButton(peer);
}

void Win32Application::NoteUserFocus(FormPeer& peer) {
  if (!peer.alive || focusing_) return;
  HWND focus = GetFocus();
  if (!focus || !IsChild(peer.hwnd, focus)) return;
  ControlPeer* cp = ControlOfWindow(peer, focus);
  if (cp && &cp->model != peer.form.ActiveControl()) peer.form.UserFocused(cp->model);
}

void Win32Application::FocusWindow(HWND target) {
  // Windows' radio buttons report a click when they get the focus: a move of
  // the focus by the program is no click of the user's.
  const bool was = focusing_;
  focusing_ = true;
  SetFocus(target);
  focusing_ = was;
}

// --- Window procedure and message loops ---------------------------------------

LRESULT CALLBACK Win32Application::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    if (auto* peer = static_cast<FormPeer*>(cs->lpCreateParams)) peer->hwnd = hwnd;
  }
  auto* peer = reinterpret_cast<FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!peer || !peer->alive) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // No exception may unwind through the system's frames.
  try {
    return peer->app.HandleMessage(*peer, msg, wParam, lParam);
  } catch (const std::exception& e) {
    peer->app.ShowError(e.what());
  } catch (...) {
    peer->app.ShowError("Unknown error");
  }
  return 0;
}

LRESULT Win32Application::HandleMessage(FormPeer& peer, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = peer.hwnd;
  switch (msg) {
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      if (!from) return 0;
      if (ControlPeer* cp = ControlOfWindow(peer, from); cp && cp->hwnd == from)
        OnCommand(peer, *cp, HIWORD(wParam));
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlPeer* cp = ControlOfWindow(peer, header->hwndFrom);
      if (cp && cp->hwnd == header->hwndFrom) OnNotify(peer, *cp, *header);
      return 0;
    }
    case WM_CONTEXTMENU:
      if (OnContextMenu(peer, reinterpret_cast<HWND>(wParam), lParam)) return 0;
      break;
    case WM_CTLCOLORSTATIC: {
      // A label writes its text on the form's own background.
      ControlPeer* cp = ControlOfWindow(peer, reinterpret_cast<HWND>(lParam));
      if (!cp || cp->model.kind() != ControlKind::Label) break;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_SETCURSOR: {
      // A label that reacts to a click shows the hand.
      ControlPeer* cp = ControlOfWindow(peer, reinterpret_cast<HWND>(wParam));
      if (cp && cp->model.kind() == ControlKind::Label &&
          static_cast<ui::Label&>(cp->model).OnClick && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
      }
      break;
    }
    case WM_TIMER: {
      const auto& timers = peer.form.timers;
      if (wParam >= 1 && wParam <= timers.size()) timers[wParam - 1]->Tick();
      return 0;
    }
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        // Every minimize of the main window passes here: the box, the system
        // menu, the taskbar and Minimize().
        if (&peer.form == main_) EnterMinimized();
      } else {
        if (&peer.form == main_) minimized_ = false;
        Relayout(peer, LOWORD(lParam), HIWORD(lParam));
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        NoteUserFocus(peer);
      } else if (!HIWORD(wParam)) {
        // Restored, back from a modal window, clicked: the focus goes home.
        Guard([&] { peer.form.Activated(); });
        ApplyFocus(peer);
      }
      return 0;
    case WM_SETFOCUS:
      Guard([&] { peer.form.Activated(); });
      ApplyFocus(peer);
      return 0;
    case WM_GETMINMAXINFO:
      if (peer.hwnd) {
        // No smaller than the aligned controls' minimum sizes allow.
        const ui::Rect min = peer.dpi.Px(ui::MinClientSize(peer.form));
        RECT r{0, 0, min.width, min.height};
        AdjustForDpi(r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), peer.dpi);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, r.right - r.left);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, r.bottom - r.top);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      // Moved to a screen of another DPI: everything at the new scale, in the
      // place the system suggests.
      ChangeDpi(peer, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOMMAND:
      // A close box that is off takes no close from the system menu or
      // Alt+F4 either, whatever the system does with a greyed item.
      if ((wParam & 0xFFF0) == SC_CLOSE && !peer.form.CloseBox()) return 0;
      break;
    case WM_CLOSE:
      // The close box, Alt+F4 and the system menu: the model decides.
      Guard([&] { peer.form.UserClose(); });
      return 0;
    case WM_QUERYOPEN:
      // The main window of a start minimized is being restored (its taskbar
      // button, the system menu) before it was ever shown: it stays iconic
      // until its first showing, which runs OnShow (a switch's count-down)
      // before the window is drawn, as every other first showing does.
      if (&peer.form == main_ && !peer.shownOnce) {
        if (!firstShowPosted_) {
          firstShowPosted_ = true;
          PostMessageW(hwnd, kFirstShowMessage, 0, 0);
        }
        return FALSE;
      }
      break;
    case kFirstShowMessage:
      if (&peer.form == main_ && !peer.shownOnce) Restore();
      return 0;
    case WM_QUERYENDSESSION: {
      bool canClose = true;
      Guard([&] { canClose = peer.form.CloseQuery(); });
      return canClose ? TRUE : FALSE;
    }
    default:
      if (msg == taskbarCreated_ && taskbarCreated_ && &peer.form == main_) {
        Guard([&] {
          if (OnTaskbarCreated) OnTaskbarCreated();
        });
        return 0;
      }
      if (msg >= WM_USER && msg < 0xC000 && peer.form.OnMessage &&
          peer.form.OnMessage(msg, static_cast<std::uintptr_t>(wParam),
                              static_cast<std::intptr_t>(lParam)))
        return 0;
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool Win32Application::PumpOne() {
  MSG msg;
  const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0) {
    quitCode_ = msg.wParam;
    return false;
  }
  if (got == -1) return false;
  Dispatch(msg);
  return true;
}

bool Win32Application::DroppedDown(FormPeer& peer) const {
  HWND focus = GetFocus();
  ControlPeer* focused = focus ? ControlOfWindow(peer, focus) : nullptr;
  if (!focused) return false;
  return focused->model.kind() == ControlKind::ComboBox &&
         SendMessageW(focused->hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

bool Win32Application::RouteEnterOrEscape(const MSG& msg) {
  FormPeer* peer = PeerOfWindow(GetAncestor(msg.hwnd, GA_ROOT));
  if (!peer || !peer->alive || !IsWindowEnabled(peer->hwnd)) return false;
  // An open drop-down list takes the key itself. (An open calendar is a
  // window of its own and has the focus: its keys never reach this point.)
  if (DroppedDown(*peer)) return false;
  HWND focus = GetFocus();
  ControlPeer* focused = focus ? ControlOfWindow(*peer, focus) : nullptr;
  ui::Button* button = focused && focused->model.kind() == ControlKind::Button
                           ? static_cast<ui::Button*>(&focused->model)
                           : nullptr;
  Form& form = peer->form;
  Guard([&] {
    if (msg.wParam == VK_RETURN)
      form.PressEnter(button);
    else
      form.PressEscape();
  });
  return true;
}

void Win32Application::ShowDefaultButton(FormPeer& peer) {
  // The push button with the focus looks like the default button; with the
  // focus elsewhere, the form's default button does. Only the look: Enter is
  // routed by the form model.
  if (!peer.alive) return;
  HWND focus = GetFocus();
  ControlPeer* focused = focus ? ControlOfWindow(peer, focus) : nullptr;
  const bool onButton = focused && focused->model.kind() == ControlKind::Button;
  for (auto& cp : peer.controls) {
    if (!cp->hwnd || cp->model.kind() != ControlKind::Button) continue;
    const bool isDefault =
        onButton ? cp.get() == focused
                 : static_cast<ui::Button&>(cp->model).buttonKind() == ui::ButtonKind::OK;
    const LONG_PTR type = GetWindowLongPtrW(cp->hwnd, GWL_STYLE) & BS_TYPEMASK;
    if ((type == BS_DEFPUSHBUTTON) != isDefault)
      SendMessageW(cp->hwnd, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void Win32Application::CheckRadioReachedByArrow(FormPeer& peer, HWND before) {
  // An arrow key that moves the focus within a radio group checks the button
  // it lands on, as a click would (Windows' own radio buttons do this by
  // themselves, Wine's do not; a second check changes nothing).
  HWND now = GetFocus();
  if (!peer.alive || !now || now == before) return;
  ControlPeer* from = before ? ControlOfWindow(peer, before) : nullptr;
  ControlPeer* to = ControlOfWindow(peer, now);
  if (!from || !to || to->hwnd != now || from->model.kind() != ControlKind::RadioButton ||
      to->model.kind() != ControlKind::RadioButton)
    return;
  auto& radio = static_cast<ui::RadioButton&>(to->model);
  if (!radio.Checked()) Guard([&] { radio.UserClick(); });
}

void Win32Application::Dispatch(MSG& msg) {
  // Enter and Esc belong to the form model (default and cancel buttons), not
  // to the dialog manager.
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
      !ModifierDown() && RouteEnterOrEscape(msg))
    return;
  // Tab and the arrow keys move between the controls as in a dialog.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (FormPeer* peer = PeerOfWindow(root); peer && !DroppedDown(*peer)) {
    const bool arrow = msg.message == WM_KEYDOWN &&
                       (msg.wParam == VK_UP || msg.wParam == VK_DOWN || msg.wParam == VK_LEFT ||
                        msg.wParam == VK_RIGHT);
    HWND before = arrow ? GetFocus() : nullptr;
    const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                       msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP ||
                       msg.message == WM_RBUTTONDOWN;
    if (IsDialogMessageW(root, &msg)) {
      if (arrow) CheckRadioReachedByArrow(*peer, before);
      if (input) AfterInput(root);
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (input) AfterInput(root);
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void Win32Application::AfterInput(HWND root) {
  // The form may be gone by now (a button that closed its dialog).
  if (FormPeer* peer = PeerOfWindow(root); peer && peer->alive) {
    NoteUserFocus(*peer);
    ShowDefaultButton(*peer);
  }
}

}  // namespace nocturo::win32
