// The tray icon's menu: what the window would offer, without bringing it
// back first. Built anew each time, for the schedule as it stands.
#include <string>

#include "countdown/Untnocturocount.h"
#include "main/Untnocturo.h"

namespace nocturo {

void Tfrmnocturo::BuildTrayMenu() {
  TrayMenu.Items.clear();
  const auto add = [this](const char* name, const char* caption, auto handler) {
    ui::MenuItem item;
    item.Name = name;
    item.Caption = caption;
    item.OnClick = [this, handler](ui::MenuItem&) { (this->*handler)(); };
    TrayMenu.Items.push_back(std::move(item));
  };
  add("TrayShow", "表示", &Tfrmnocturo::TaskOut);
  TrayMenu.Items.back().Default = true;  // what the double-click does
  if (Armed) {
    // A condition has no moment to move.
    if (!WaitsForCondition()) add("TrayPostpone", "10分延長", &Tfrmnocturo::PostponeWaiting);
    // 停止 as in the window, which comes back showing 設定.
    add("TrayStop", "停止", &Tfrmnocturo::CancelRequested);
  }
  ui::MenuItem separator;
  separator.Caption = "-";
  TrayMenu.Items.push_back(separator);
  // Through the close guard, as the window's own close.
  add("TrayQuit", "終了", &Tfrmnocturo::Close);
}

void Tfrmnocturo::ShowTrayMenu(int x, int y) {
  BuildTrayMenu();
  app_.ShowPopupMenu(*this, TrayMenu, x, y);
}

bool Tfrmnocturo::CancelRequested() {
  // The count-down ends as by 中止; what follows it (disarming, or the
  // window after a switch's count-down) is the count-down's own road.
  if (countDown_) {
    countDown_->SetModalResult(ui::ModalResult::Abort);
    return true;
  }
  if (!Armed) return false;
  BtnOKClick();  // 停止
  if (InTray)
    TaskOut();
  else
    app_.BringToFront();
  return true;
}

namespace {

constexpr int kPostponeMinutes = 10;

}  // namespace

// The target, and with it a checked wake moment, `shift` ms later, shown in
// the pickers.
void Tfrmnocturo::MoveTargetBy(std::int64_t shift) {
  TargetTime = FromMilliseconds(ToMilliseconds(TargetTime) + shift);
  DTPDate.SetValue(TargetTime);
  DTPTime.SetValue(TargetTime);
  if (ChkWake.Checked()) {
    const TDateTime wake = FromMilliseconds(ToMilliseconds(DTPWakeDate.Value()) + shift);
    DTPWakeDate.SetValue(wake);
    DTPWakeTime.SetValue(wake);
  }
}

void Tfrmnocturo::PostponeWaiting() {
  if (!Armed || WaitsForCondition()) return;
  MoveTargetBy(kPostponeMinutes * kMsPerMinute);
  // Everything that names the moment names the new one, and a Modern
  // Standby machine is woken before the new one; a notice up for the old
  // moment goes.
  HoldShutdownWithReason();
  CloseTargetWakeTimer();
  SetTargetWakeTimer();
  CloseOwnNotice();
  if (InTray) {
    FillTrayTip();
    os_.Shell_NotifyIconW(kNimModify, TrayData);
    PlanNotices();
  }
}

void Tfrmnocturo::PostponeAfterCountDown() {
  const std::int64_t target = ToMilliseconds(Now()) + kPostponeMinutes * kMsPerMinute;
  MoveTargetBy(target - ToMilliseconds(TargetTime));
  // A switch's count-down had nothing armed: 設定 arms it, into the tray.
  if (!Armed) {
    BtnOKClick();
    return;
  }
  // The count-down of an armed schedule: it waits again, as 設定 left it.
  Timer1.SetEnabled(true);
  BeginWaiting();
  app_.Minimize();
}

}  // namespace nocturo
