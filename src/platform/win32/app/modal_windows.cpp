// Modal windows on Win32: dialogs shown modally and the standard boxes. While
// one is up, every other window of the program takes no input, other boxes
// and dialogs included; a dialog that comes up over a box (a timer tick in the
// box's loop) is owned by that box, so it stays in front of it.
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/app/application.h"
#include "platform/win32/app/foreground.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/guard.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

using ui::Form;

namespace {

constexpr wchar_t kBoxClass[] = L"#32770";

bool IsBox(HWND hwnd) {
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  return std::wstring(cls) == kBoxClass;
}

ui::WindowId IdOf(HWND hwnd) { return reinterpret_cast<ui::WindowId>(hwnd); }
HWND WindowOf(ui::WindowId id) { return reinterpret_cast<HWND>(id); }

// The warning box's buttons read "OK" and "キャンセル" whatever the user's
// language: the texts are set when the box is activated.
thread_local HHOOK g_warningHook = nullptr;
// The warning box that is open (the first box made after the hook went in),
// and the window a close request posted to it goes to instead.
thread_local HWND g_openWarning = nullptr;
thread_local HWND g_closeTarget = nullptr;
thread_local HHOOK g_closeHook = nullptr;

LRESULT CALLBACK WarningBoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && !g_openWarning && IsBox(reinterpret_cast<HWND>(wParam)))
    g_openWarning = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    if (IsBox(box)) {
      SetDlgItemTextW(box, IDOK, L"OK");
      SetDlgItemTextW(box, IDCANCEL, L"キャンセル");
    }
  }
  return CallNextHookEx(g_warningHook, code, wParam, lParam);
}

// taskkill and "End task" post WM_CLOSE to each of the program's windows, the
// box included, which would take it as キャンセル and leave the close of the
// main window that follows to ask again. A close posted to the box from
// outside is a request to end the program: it goes to the main window, whose
// close guard takes it as the answer. (The box's own close box and Alt+F4
// send WM_CLOSE, never post it: they stay キャンセル.)
LRESULT CALLBACK PostedCloseToMain(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_CLOSE && msg->hwnd && msg->hwnd == g_openWarning && g_closeTarget)
      msg->hwnd = g_closeTarget;
  }
  return CallNextHookEx(g_closeHook, code, wParam, lParam);
}

// The system may keep the foreground from a program that sits in the tray,
// and another program may take it later: a window that must be seen then
// asks for the user's eye until the user brings it to the front.
void FlashUnlessInFront(FormPeer& peer) {
  if (GetForegroundWindow() == peer.hwnd) {
    peer.flashing = false;
    return;
  }
  if (peer.flashing) return;
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = peer.hwnd;
  flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
  FlashWindowEx(&flash);
  peer.flashing = true;
}

}  // namespace

bool Win32Application::IsProgramWindow(HWND hwnd) const {
  return hwnd && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId() &&
         (windows_.OfWindow(hwnd) || (IsWindowVisible(hwnd) && IsBox(hwnd)));
}

namespace {
struct Walk {
  const Win32Application* app;
  std::vector<ui::TopWindow> found;
};
}  // namespace

BOOL CALLBACK Win32Application::CollectProgramWindow(HWND hwnd, LPARAM param) {
  auto& w = *reinterpret_cast<Walk*>(param);
  if (w.app->IsProgramWindow(hwnd))
    w.found.push_back(ui::TopWindow{IdOf(hwnd), IsWindowEnabled(hwnd) != FALSE});
  return TRUE;
}

std::vector<ui::TopWindow> Win32Application::TopWindows() const {
  Walk walk{this, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectProgramWindow, reinterpret_cast<LPARAM>(&walk));
  return walk.found;
}

HWND Win32Application::ActiveOwner() const {
  // The program's window in front: a box or a dialog when one is up.
  HWND active = GetActiveWindow();
  if (active && IsProgramWindow(active) && IsWindowVisible(active) && !IsIconic(active))
    return active;
  if (FormPeer* p = MainPeer(); p && IsWindowVisible(p->hwnd) && !IsIconic(p->hwnd)) return p->hwnd;
  return nullptr;
}

void Win32Application::Disable(const std::vector<ui::WindowId>& windows) {
  for (ui::WindowId id : windows) EnableWindow(WindowOf(id), FALSE);
}

void Win32Application::Enable(const std::vector<ui::WindowId>& windows) {
  for (ui::WindowId id : windows)
    if (IsWindow(WindowOf(id))) EnableWindow(WindowOf(id), TRUE);
}

int Win32Application::Box(const std::wstring& text, const std::wstring& caption, UINT flags) {
  HWND owner = ActiveOwner();
  // The box's own window does not exist yet: it is known to the modality
  // rule by a token no window handle can have.
  const ui::WindowId token = ~ui::WindowId{0} - modal_.Depth();
  // A box disables its owner and enables it again by itself.
  Disable(modal_.Open(token, TopWindows(), IdOf(owner)));
  ++modalShown_;
  // Up by the program's own doing while the user is in another program: in
  // sight, not activated, the taskbar button flashing.
  std::optional<BoxWithoutActivation> quiet;
  if (!MayTakeForeground()) {
    quiet.emplace();
    if (owner) FlashUntilInFront(owner);
  }
  const int answer =
      MessageBoxW(owner, text.c_str(), caption.c_str(), flags | (owner ? 0 : MB_TASKMODAL));
  quiet.reset();
  modalEndFront_ = InFront();
  Enable(modal_.Close(token));
  return answer;
}

void Win32Application::ShowError(const std::string& text) {
  std::string message = text;
  // Like the platform's own error box: a full stop unless the text ends in
  // one (or in a character sorting before it), or in the Japanese one that
  // ends the system's own sentences.
  const bool endsSentence = message.ends_with("。");
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.' && !endsSentence)
    message += '.';
  Box(Widen(message), Widen(title_), MB_OK | MB_ICONERROR);
}

void Win32Application::ShowMessage(const std::string& text) {
  Box(Widen(text), Widen(title_), MB_OK);
}

ui::WarningAnswer Win32Application::WarningBox(const std::string& caption,
                                               const std::string& text) {
  HHOOK saved = g_warningHook;
  HHOOK savedClose = g_closeHook;
  HWND savedBox = g_openWarning;
  HWND savedTarget = g_closeTarget;
  g_openWarning = nullptr;
  FormPeer* main = MainPeer();
  g_closeTarget = main ? main->hwnd : nullptr;
  g_warningHook = SetWindowsHookExW(WH_CBT, &WarningBoxHook, nullptr, GetCurrentThreadId());
  g_closeHook = SetWindowsHookExW(WH_GETMESSAGE, &PostedCloseToMain, nullptr, GetCurrentThreadId());
  const int answer = Box(Widen(text), Widen(caption), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1);
  if (g_closeHook) UnhookWindowsHookEx(g_closeHook);
  if (g_warningHook) UnhookWindowsHookEx(g_warningHook);
  g_warningHook = saved;
  g_closeHook = savedClose;
  g_openWarning = savedBox;
  g_closeTarget = savedTarget;
  return answer == IDOK ? ui::WarningAnswer::OK : ui::WarningAnswer::Cancel;
}

void Win32Application::WithdrawWarning(ui::WarningAnswer answer) {
  HWND box = g_openWarning;
  if (!box || !IsWindow(box)) return;
  // As a click on the button: the box ends its loop once the handler that
  // asks this has returned to it.
  const int id = answer == ui::WarningAnswer::OK ? IDOK : IDCANCEL;
  SendMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

void Win32Application::KeepInSight(Form& form) {
  FormPeer* peer = windows_.Of(form);
  if (!peer || !IsWindowVisible(peer->hwnd)) return;
  // Above the topmost windows opened or clicked since; the keyboard stays
  // with whatever program the user is in, and the owner keeps its place.
  SetWindowPos(peer->hwnd, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  FlashUnlessInFront(*peer);
}

ui::ModalResult Win32Application::ShowModal(Form& form) {
  form.AttachApplication(this);
  // Owned by the window in front (the main window, or a box whose loop the
  // dialog came up in): an owned window always stays in front of its owner.
  HWND front = ActiveOwner();
  FormPeer& peer = EnsureWindow(form, front);
  form.SetModalResult(ui::ModalResult::None);
  form.SetModalState(true);
  Disable(modal_.Open(IdOf(peer.hwnd), TopWindows()));

  PositionForm(peer);
  ++modalShown_;
  Guard(*this, [&] { form.RunShowOnce(); });
  if (form.modalResult() == ui::ModalResult::None && !terminated_) {
    peer.shownOnce = true;
    if (MayTakeForeground()) {
      ShowWindow(peer.hwnd, SW_SHOW);
      SetForegroundWindow(peer.hwnd);
    } else {
      // Up by the program's own doing while the user is in another program:
      // in sight, the keyboard left where it is until the user comes.
      ShowWithoutActivation(peer.hwnd);
      if (front) FlashUntilInFront(front);
    }
    if (form.stayOnTop) FlashUnlessInFront(peer);
    form.SetShowing(true);
    // Timer ticks and every other message keep flowing meanwhile.
    while (form.modalResult() == ui::ModalResult::None) {
      if (!loop_.PumpOne()) {
        // Somebody ended the program's loop: the outer loop ends too, and
        // nobody goes on as if the dialog had run its course.
        terminated_ = true;
        PostQuitMessage(static_cast<int>(loop_.QuitCode()));
        break;
      }
      if (terminated_ || mainClosed_) break;
    }
  }
  if (form.modalResult() == ui::ModalResult::None) form.SetModalResult(ui::ModalResult::Cancel);

  // Give the other windows back their input before the dialog goes, so that
  // the activation returns to its owner and not to another program; a
  // dialog the user never came to gives the owner nothing: the keyboard
  // stays with the program the user is in.
  modalEndFront_ = InFront();
  const bool wasInFront = GetForegroundWindow() == peer.hwnd;
  Enable(modal_.Close(IdOf(peer.hwnd)));
  if (HWND owner = GetWindow(peer.hwnd, GW_OWNER);
      wasInFront && owner && IsWindowVisible(owner) && IsWindowEnabled(owner))
    SetActiveWindow(owner);
  const ui::ModalResult result = form.modalResult();
  form.SetModalState(false);
  form.SetShowing(false);
  windows_.Remove(form);
  return result;
}

}  // namespace nocturo::win32
