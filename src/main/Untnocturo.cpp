// Construction of the main window, its controls and their wiring.
#include "main/Untnocturo.h"

#include <exception>
#include <utility>

#include "about/Untnocturoabout.h"
#include "core/picker_formats.h"
#include "defaults/Untnocturoset.h"

namespace nocturo {

Tfrmnocturo* frmnocturo = nullptr;

using ui::PickerKind;
using ui::Rect;

namespace {
constexpr const char* kDateFormat = "yyyy/MM/dd";
// The one row the conditions add below the group box: the window grows by it.
constexpr int kConditionRowHeight = 28;

std::vector<std::string> ConditionItems() {
  std::vector<std::string> items;
  for (const ConditionKindRow& row : ConditionKinds()) items.push_back(row.item);
  return items;
}

const char* CaptionOf(ui::RadioButton Tfrmnocturo::*radio) {
  return ActionOfRadio(radio)->radioCaption;
}
}  // namespace

Tfrmnocturo::Tfrmnocturo(ui::Application& app, OsPort& os)
    : Form("frmnocturo", "Nocturo", 222, 235 + kConditionRowHeight),
      GroupBox1("GroupBox1", this, Rect{0, 0, 222, 200}, 0, "予定時間"),
      DTPDate("DTPDate", &GroupBox1, Rect{10, 15, 105, 20}, 0, PickerKind::Date, kDateFormat),
      DTPTime("DTPTime", &GroupBox1, Rect{120, 15, 90, 20}, 1, PickerKind::Time, kTimeOfDayFormat),
      RB01("RB01", &GroupBox1, Rect{30, 40, 100, 15}, 2, CaptionOf(&Tfrmnocturo::RB01)),
      RB02("RB02", &GroupBox1, Rect{30, 55, 167, 15}, 3, CaptionOf(&Tfrmnocturo::RB02)),
      RB03("RB03", &GroupBox1, Rect{90, 80, 100, 15}, 4, CaptionOf(&Tfrmnocturo::RB03)),
      RB04("RB04", &GroupBox1, Rect{30, 70, 100, 15}, 5, CaptionOf(&Tfrmnocturo::RB04)),
      RB05("RB05", &GroupBox1, Rect{30, 85, 143, 15}, 6, CaptionOf(&Tfrmnocturo::RB05)),
      RB06("RB06", &GroupBox1, Rect{30, 100, 143, 15}, 7, CaptionOf(&Tfrmnocturo::RB06)),
      ChkWake("ChkWake", &GroupBox1, Rect{15, 120, 79, 17}, 8, "復帰させる"),
      DTPWakeDate("DTPWakeDate", &GroupBox1, Rect{108, 120, 100, 20}, 9, PickerKind::Date,
                  kDateFormat),
      DTPWakeTime("DTPWakeTime", &GroupBox1, Rect{108, 140, 100, 20}, 10, PickerKind::Time,
                  kTimeOfDayFormat),
      Chk01("Chk01", &GroupBox1, Rect{15, 140, 95, 17}, 11, "強制的に終了"),
      Chk02("Chk02", &GroupBox1, Rect{15, 160, 81, 17}, 12, "今すぐ実行"),
      BtnDef("BtnDef", &GroupBox1, Rect{126, 165, 85, 25}, 13, "デフォルト設定"),
      RB07("RB07", &GroupBox1, Rect{144, 72, 73, 17}, 14, CaptionOf(&Tfrmnocturo::RB07)),
      PnlCond("PnlCond", this, Rect{0, 200, 222, kConditionRowHeight}, 1),
      CmbCond("CmbCond", &PnlCond, Rect{10, 4, 132, 20}, 0, ConditionItems()),
      EdtCond("EdtCond", &PnlCond, Rect{146, 4, 38, 20}, 1, ""),
      LblCondUnit("LblCondUnit", &PnlCond, Rect{188, 8, 24, 12}, ""),
      CmbProgram("CmbProgram", &PnlCond, Rect{146, 4, 66, 20}, 2, {}),
      Pnl01("Pnl01", this, Rect{0, 200 + kConditionRowHeight, 222, 35}, 2),
      BtnOK("BtnOK", &Pnl01, Rect{85, 5, 60, 25}, 0, "設定", ui::ButtonKind::OK),
      BtnCancel("BtnCancel", &Pnl01, Rect{160, 5, 60, 25}, 1, "終了", ui::ButtonKind::Cancel),
      Timer1("Timer1"),
      TimerWake("TimerWake"),
      PopupTime1("PopupTime1"),
      PopupTime2("PopupTime2"),
      TrayMenu("TrayMenu"),
      ConditionWait(os),
      app_(app),
      os_(os) {
  position = ui::FormPosition::ScreenCenter;
  borderStyle = ui::BorderStyle::Sizeable;

  GroupBox1.align = ui::Align::Top;
  GroupBox1.minSize = Rect{0, 0, 100, 140};
  PnlCond.align = ui::Align::Top;
  CmbCond.accessibleName = "実行の条件";
  CmbCond.droppedWidth = 160;
  CmbProgram.droppedWidth = 320;
  CmbCond.SetItemIndex(0);
  Pnl01.align = ui::Align::Client;
  Pnl01.minSize = Rect{0, 0, 100, 35};
  for (ui::Button* b : {&BtnOK, &BtnCancel}) b->anchors = ui::Anchors{false, false, true, true};

  for (const Action& action : Actions())
    if (action.hidden) (this->*action.radio).SetVisible(false);
  // The pickers show only a date or a time; a screen reader names each by
  // what stands beside it (the group's caption, the wake check box) and by
  // the half of the moment it holds.
  for (auto [picker, name] :
       {std::pair{&DTPDate, "予定時間の日付"}, std::pair{&DTPTime, "予定時間の時刻"},
        std::pair{&DTPWakeDate, "復帰させる日付"}, std::pair{&DTPWakeTime, "復帰させる時刻"}})
    picker->accessibleName = name;
  Chk01.hint = "この項目をチェックすると、セーブしてないファイルなどがあっても強制的に終了させます";
  Chk01.showHint = true;

  // RB02 is checked while the form loads, before its click handler is wired.
  RB02.SetChecked(true);

  BuildPopupMenus();
  DTPDate.popupMenu = &PopupTime1;
  DTPTime.popupMenu = &PopupTime1;
  DTPWakeDate.popupMenu = &PopupTime2;
  DTPWakeTime.popupMenu = &PopupTime2;
  popupMenus = {&PopupTime1, &PopupTime2};
  ShowCondition();

  Timer1.Interval = 1000;
  TimerWake.Interval = 1000;
  timers = {&Timer1, &TimerWake};

  // Event wiring.
  DTPDate.OnChange = [this](ui::Control&) { DTPDateChange(); };
  DTPTime.OnChange = [this](ui::Control&) { DTPTimeChange(); };
  DTPWakeDate.OnChange = [this](ui::Control&) { DTPWakeDateChange(); };
  DTPWakeTime.OnChange = [this](ui::Control&) { DTPWakeTimeChange(); };
  for (const Action& action : Actions())
    if (action.choosable) (this->*action.radio).OnClick = [this](ui::Control&) { RBClick(); };
  BtnDef.OnClick = [this](ui::Control&) { BtnDefClick(); };
  CmbCond.OnChange = [this](ui::Control&) { CmbCondChange(); };
  CmbProgram.OnChange = [this](ui::Control&) { CmbProgramChange(); };
  BtnOK.OnClick = [this](ui::Control&) { BtnOKClick(); };
  BtnCancel.OnClick = [this](ui::Control&) { BtnCancelClick(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  TimerWake.OnTimer = [this] { TimerWakeTimer(); };
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  OnClose = [this] { FormClose(); };
  OnMessage = [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message != kTrayMessage) return false;
    TrayNotify(lParam, wParam);
    return true;
  };
  // The application events component of the window.
  app_.OnMinimize = [this] { ApplicationEventsMinimize(); };
  app_.OnTaskbarCreated = [this] { TaskbarCreated(); };
  app_.OnStartedAgain = [this] { StartedAgain(); };
  app_.OnCancelRequested = [this] { return CancelRequested(); };
}

Tfrmnocturo::~Tfrmnocturo() {
  app_.OnMinimize = nullptr;
  app_.OnTaskbarCreated = nullptr;
  app_.OnStartedAgain = nullptr;
  app_.OnCancelRequested = nullptr;
}

void Tfrmnocturo::BuildPopupMenus() {
  struct Row {
    const char* name1; const char* caption1;
    const char* name2; const char* caption2;
    int tag;
  };
  static const Row rows[] = {
      {"N1", "現在時間にあわせる", "MenuItem1", "シャットダウン時間にあわせる", 0},
      {"N101", "現在+10分", "MenuItem2", "シャットダウン+10分", 10},
      {"N301", "現在+30分", "MenuItem3", "シャットダウン+30分", 30},
      {"N11", "現在+1時間", "MenuItem4", "シャットダウン+1時間", 60},
      {"N21", "現在+3時間", "MenuItem5", "シャットダウン+3時間", 180},
      {"N61", "現在+6時間", "MenuItem6", "シャットダウン+6時間", 360},
      {"N3", "-", "MenuItem7", "-", 0},
      {"N102", "表示+10分", "MenuItem8", "表示+10分", 10},
      {"N302", "表示+30分", "MenuItem9", "表示+30分", 30},
      {"N12", "表示+1時間", "MenuItem10", "表示+1時間", 60},
      {"N31", "表示+3時間", "MenuItem11", "表示+3時間", 180},
      {"N62", "表示+6時間", "MenuItem12", "表示+6時間", 360},
      {"N4", "-", "MenuItem13", "-", 0},
      {"About1", "バージョン情報", "MenuItem14", "バージョン情報", 0},
  };
  auto about = [this](ui::MenuItem&) { AboutClick(); };
  for (const Row& r : rows) {
    ui::MenuItem a{r.name1, r.caption1, r.tag, {}};
    ui::MenuItem b{r.name2, r.caption2, r.tag, {}};
    if (a.Name == "About1") {
      a.OnClick = about;
      b.OnClick = about;
    } else if (!a.IsSeparator()) {
      a.OnClick = [this](ui::MenuItem& s) { popClick(s); };
      b.OnClick = [this](ui::MenuItem& s) { popwakeClick(s); };
    }
    PopupTime1.Items.push_back(std::move(a));
    PopupTime2.Items.push_back(std::move(b));
  }
}

TDateTime Tfrmnocturo::Now() { return SystemTimeToDateTime(os_.GetLocalTime()); }

void Tfrmnocturo::AboutClick() {
  // Freed when it goes out of scope, also when an exception passes.
  TfrmAbout dialog(*this, os_);
  dialog.ShowModal();
}

void Tfrmnocturo::BtnDefClick() {
  // The dialog shows what the file holds, and saves it back with the user's
  // changes. A file the start-up could not read is read now; while it still
  // cannot be, the dialog stays closed: the built-in values it would show
  // stand for nothing the user wrote, and a save would put them over it.
  if (SettingsUnread) {
    try {
      IniRead();
      SettingsUnread = false;
    } catch (const std::exception& e) {
      app_.ShowError(e.what());
      return;
    }
  }
  // Made with no owner, it is centred on this window all the same; freed when
  // it goes out of scope, also when an exception passes.
  TfrmnocturoSet dialog(*this);
  dialog.AttachHost(&app_);
  dialog.ShowModal();
}

}  // namespace nocturo
