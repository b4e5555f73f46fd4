// The notification-area icon that stands in for the minimized program: in on
// every minimize, out on a double-click or when the target has come.
#include <algorithm>
#include <string>

#include "core/shift_jis.h"
#include "countdown/Untnocturocount.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

constexpr std::uint32_t kTrayFlags = kNifMessage | kNifIcon | kNifTip;  // 7

}  // namespace

std::string DateTimeText(OsPort& os, TDateTime moment) {
  const SystemTime st = DecodeDateTime(moment);
  std::string text = os.GetDateFormatW(kDateShortDate, st);
  if (st.wHour != 0 || st.wMinute != 0 || st.wSecond != 0)
    text += " " + os.GetTimeFormatW(0, st);
  return text;
}

void Tfrmnocturo::FillTrayTip() {
  std::string tip = "Nocturo ";
  if (Armed)
    tip += WaitsForCondition() ? ActionLabel + " " + ConditionWords(WaitCondition)
                               : ActionLabel + "予定時間 " + DateTimeText(os_, TargetTime);
  else
    tip += "未設定";
  // The tip field holds 63 bytes of Shift-JIS and the NUL; a character that
  // does not fit whole is left out rather than split.
  const std::string bytes = CutShiftJis(os_.Utf8ToCodePage(kShiftJisCodePage, tip), kTipBytes - 1);
  TrayData.szTip.fill('\0');
  std::copy(bytes.begin(), bytes.end(), TrayData.szTip.begin());
}

void Tfrmnocturo::TaskIn() {
  TrayData = NotifyIconData{};
  TrayData.cbSize = kNotifyIconDataWV1Size;
  FillTrayTip();
  TrayData.uCallbackMessage = kTrayMessage;
  TrayData.uFlags = kTrayFlags;
  TrayData.uID = kTrayIconId;
  TrayData.hWnd = app_.WindowHandle(*this);
  TrayData.hIcon = IconSmall;
  // Without the icon the program stays minimized on the taskbar.
  if (!os_.Shell_NotifyIconW(kNimAdd, TrayData)) return;
  AskForKeyboardSelection();
  const ui::Rect r = app_.BoundsOf(*this);
  os_.SetWindowPos(app_.Handle(), kNullHandle, r.left, r.top, r.width, r.height,
                   kSwpNoSize | kSwpNoMove | kSwpHideWindow);
  InTray = true;
  // A condition's warning is its count-down: no balloons before it.
  if (Armed && !WaitsForCondition()) PlanNotices();
}

void Tfrmnocturo::TaskOut() {
  os_.Shell_NotifyIconW(kNimDelete, TrayData);
  const ui::Rect r = app_.BoundsOf(*this);
  // Back for the target while the user types into another program, it
  // comes back without taking the keyboard.
  os_.SetWindowPos(
      app_.Handle(), kNullHandle, r.left, r.top, r.width, r.height,
      kSwpNoSize | kSwpNoMove | kSwpShowWindow | (app_.MayTakeForeground() ? 0 : kSwpNoActivate));
  app_.Restore();
  InTray = false;
  // The user sees the window: no balloon is due any more, and the notice
  // would only stand in front of it or of the count-down.
  PendingNotices.clear();
  CloseOwnNotice();
}

void Tfrmnocturo::AskForKeyboardSelection() {
  // From this behaviour on, the shell reports the keyboard's choice of the
  // icon (Win+B, the arrows, then Enter or Space) and a request for its menu
  // (a right click, the context-menu key, Shift+F10) as WM_CONTEXTMENU with
  // the point; the event comes in lParam's low word. A shell without it
  // keeps the mouse's way only.
  NotifyIconData version;
  version.cbSize = kNotifyIconDataWV2Size;
  version.hWnd = TrayData.hWnd;
  version.uID = kTrayIconId;
  version.uVersion = kNotifyIconVersion;
  os_.Shell_NotifyIconW(kNimSetVersion, version);
}

void Tfrmnocturo::TrayNotify(std::intptr_t lParam, std::uintptr_t wParam) {
  const auto event = static_cast<std::uint32_t>(lParam) & 0xFFFF;
  if (event == kWmContextMenu && InTray) {
    ShowTrayMenu(static_cast<std::int16_t>(wParam & 0xFFFF),
                 static_cast<std::int16_t>((wParam >> 16) & 0xFFFF));
  } else if (event == kWmLButtonDblClk) {
    os_.Sleep(500);
    TaskOut();
  } else if (event == kNinKeySelect && InTray) {
    // The keyboard's double-click; Enter may come twice.
    TaskOut();
  }
}

void Tfrmnocturo::ApplicationEventsMinimize() {
  // A start minimized (a shortcut so set) shows no window, whose first
  // showing would arm the command line's schedule: it is armed on the way
  // into the tray instead, so that the icon waits for it.
  if (Request.Arms() && !LineArmed && !Armed) ArmFromCommandLine();
  TaskIn();
}

void Tfrmnocturo::TaskbarCreated() {
  // The new shell knows no icon: the same one again, with its tip.
  if (InTray && os_.Shell_NotifyIconW(kNimAdd, TrayData)) AskForKeyboardSelection();
}

void Tfrmnocturo::StartedAgain() {
  // The user started the program again to get at it: its window comes back
  // as a double-click on the icon brings it, or comes to the front with
  // whatever dialog it shows.
  if (InTray)
    TaskOut();
  else
    app_.BringToFront();
}

void Tfrmnocturo::FormClose() {
  // Ending the program while the count-down runs (Task Manager's End task,
  // taskkill) is a way to stop the action: the count-down ends as by 中止,
  // and nothing is asked of the system.
  if (countDown_) countDown_->SetModalResult(ui::ModalResult::Abort);
  EndWaiting();
  EndStandbyWake();
  // The icons are the program's shared ones, released when it exits.
}

}  // namespace nocturo
