#include "defaults/Untnocturoset.h"

#include <optional>
#include <string>
#include <vector>

#include "core/schedule_time_formats.h"
#include "main/Untnocturo.h"
#include "main/condition_settings.h"
#include "settings/defaults.h"
#include "settings/ini_values.h"
#include "settings/settings_file.h"

namespace nocturo {

using ui::PickerKind;
using ui::Rect;

namespace {

// The combo box's items stand for the actions that can be the default, in
// their order.
std::vector<std::string> ItemsOf(const std::vector<const Action*>& actions) {
  std::vector<std::string> items;
  for (const Action* a : actions) items.push_back(a->defaultsItem);
  return items;
}

int ItemOf(const std::vector<const Action*>& actions, const std::string& code) {
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (code == actions[i]->code) return static_cast<int>(i);
  return -1;
}

// The one row the conditions add below the group box.
constexpr int kConditionRowHeight = 28;

std::vector<std::string> ConditionItems() {
  std::vector<std::string> items;
  for (const ConditionKindRow& row : ConditionKinds()) items.push_back(row.item);
  return items;
}

}  // namespace

TfrmnocturoSet::TfrmnocturoSet(Tfrmnocturo& main)
    : Form("frmnocturoSet", "Nocturo", 222, 223 + kConditionRowHeight),
      GB01("GB01", this, Rect{0, 0, 222, 177}, 0, "デフォルト設定"),
      LblCnt1("LblCnt1", &GB01, Rect{10, 150, 77, 12}, "カウントダウン："),
      CB01("CB01", &GB01, Rect{45, 20, 170, 20}, 0, ItemsOf(DefaultableActions())),
      Lbl01("Lbl01", &GB01, Rect{10, 25, 30, 12}, "動作："),
      Lbl02("Lbl02", &GB01, Rect{10, 50, 54, 12}, "予定時間："),
      DTPTime("DTPTime", &GB01, Rect{69, 45, 113, 20}, 1, PickerKind::Time, kTimeOfDayFormat),
      EdtCnt("EdtCnt", &GB01, Rect{88, 145, 25, 20}, 5, "15"),
      LblCnt2("LblCnt2", &GB01, Rect{120, 150, 46, 12}, "秒前から"),
      Lbl03("Lbl03", &GB01, Rect{10, 100, 54, 12}, "復帰時間："),
      DTPWakeTime("DTPWakeTime", &GB01, Rect{69, 95, 113, 20}, 3, PickerKind::Time,
                  kTimeOfDayFormat),
      Pnl01("Pnl01", &GB01, Rect{24, 64, 169, 20}, 2),
      Pnl02("Pnl02", &GB01, Rect{24, 115, 169, 20}, 4),
      RB01("RB01", &Pnl01, Rect{0, 0, 89, 20}, 0, "指定時刻"),
      RB02("RB02", &Pnl01, Rect{80, 0, 89, 20}, 1, "経過時間"),
      RB03("RB03", &Pnl02, Rect{0, 0, 89, 20}, 0, "指定時刻"),
      RB04("RB04", &Pnl02, Rect{80, 0, 89, 20}, 1, "経過時間"),
      PnlCond("PnlCond", this, Rect{0, 177, 222, kConditionRowHeight}, 1),
      LblCond("LblCond", &PnlCond, Rect{10, 8, 30, 12}, "条件："),
      CmbCond("CmbCond", &PnlCond, Rect{45, 4, 130, 20}, 0, ConditionItems()),
      EdtCond("EdtCond", &PnlCond, Rect{178, 4, 27, 20}, 1, ""),
      LblCondUnit("LblCondUnit", &PnlCond, Rect{207, 8, 14, 12}, ""),
      EdtProgram("EdtProgram", &PnlCond, Rect{178, 4, 40, 20}, 2, ""),
      BtnOK("BtnOK", this, Rect{52, 187 + kConditionRowHeight, 70, 25}, 2, "設定",
            ui::ButtonKind::OK),
      BtnCancel("BtnCancel", this, Rect{128, 187 + kConditionRowHeight, 89, 25}, 3, "キャンセル",
                ui::ButtonKind::Cancel),
      main_(main) {
  // Created with no owner: the main window stands in for it when centring.
  position = ui::FormPosition::OwnerFormCenter;
  borderStyle = ui::BorderStyle::Sizeable;
  GB01.align = ui::Align::Top;
  // A screen reader names each field by the label in front of it.
  CB01.labelledBy = &Lbl01;
  DTPTime.labelledBy = &Lbl02;
  DTPWakeTime.labelledBy = &Lbl03;
  EdtCnt.labelledBy = &LblCnt1;
  CmbCond.labelledBy = &LblCond;
  CmbCond.droppedWidth = 160;
  EdtProgram.accessibleName = RowOf(ConditionKind::ProgramEnds).valueName;

  // As the form loads: the second item, the time-of-day modes, 0:30.
  CB01.SetItemIndex(ItemOf(DefaultableActions(), kDefaultCommand));
  RB01.SetChecked(true);
  RB03.SetChecked(true);
  DTPTime.SetTime(EncodeTime(0, 30));
  DTPWakeTime.SetTime(EncodeTime(0, 30));

  for (ui::RadioButton* rb : {&RB01, &RB02, &RB03, &RB04})
    rb->OnClick = [this](ui::Control& sender) { RB01Click(sender); };
  EdtCnt.OnExit = [this](ui::Control&) { EdtCntExit(); };
  CmbCond.OnChange = [this](ui::Control&) { CmbCondChange(); };
  BtnOK.OnClick = [this](ui::Control&) { BtnOKClick(); };
  // Its OnCreate runs while the dialog is made.
  FormCreate();
}

void TfrmnocturoSet::FormCreate() {
  const int item = ItemOf(DefaultableActions(), main_.DefCommand);
  if (item >= 0) CB01.SetItemIndex(item);
  EdtCnt.SetText(std::to_string(main_.DefCount));
  if (main_.DefMode == kModeAfter) RB02.SetChecked(true);
  if (main_.DefWakeMode == kModeAfter) RB04.SetChecked(true);
  DTPTime.SetTime(main_.DefTime);
  DTPWakeTime.SetTime(main_.DefWakeTime);
  condition_ = main_.DefCondition;
  EdtProgram.SetText(condition_.program);
  ShowCondition();
}

void TfrmnocturoSet::ShowCondition() {
  const ConditionKindRow& row = RowOf(condition_.kind);
  CmbCond.SetItemIndex(static_cast<int>(&row - ConditionKinds().data()));
  const bool hasValue = row.max > 0;
  EdtCond.SetVisible(hasValue);
  LblCondUnit.SetVisible(hasValue);
  EdtProgram.SetVisible(condition_.kind == ConditionKind::ProgramEnds);
  if (hasValue) EdtCond.SetText(std::to_string(ValueOf(condition_)));
  LblCondUnit.SetCaption(row.unit);
  EdtCond.accessibleName = *row.valueName ? row.valueName : "条件の値";
}

void TfrmnocturoSet::CmbCondChange() {
  const int index = CmbCond.ItemIndex();
  if (index < 0 || index >= static_cast<int>(ConditionKinds().size())) return;
  if (std::int32_t* value = ValueSlot(condition_))
    if (auto typed = ParseConditionValue(condition_.kind, EdtCond.Text())) *value = *typed;
  condition_.kind = ConditionKinds()[static_cast<std::size_t>(index)].kind;
  ShowCondition();
}

void TfrmnocturoSet::RB01Click(ui::Control& sender) {
  const std::string& name = sender.Name();
  if (name == "RB01") DTPTime.SetFormat(kTimeOfDayFormat);
  if (name == "RB02") DTPTime.SetFormat(kDurationFormat);
  if (name == "RB03") DTPWakeTime.SetFormat(kTimeOfDayFormat);
  if (name == "RB04") DTPWakeTime.SetFormat(kDurationFormat);
}

void TfrmnocturoSet::EdtCntExit() {
  // The way out is never barred: on its way to キャンセル the focus passes
  // without a check, and nothing is written then.
  if (ActiveControl() == &BtnCancel) return;
  if (ParseInteger(EdtCnt.Text())) return;
  main_.app().ShowMessage(kCountNotANumber);
  SetFocus(EdtCnt);
}

void TfrmnocturoSet::BtnOKClick() {
  // Enter reaches here with the focus still in the count: a count that is no
  // number keeps the dialog open with the user's edits, and nothing is
  // written.
  const std::optional<std::int32_t> count = ParseInteger(EdtCnt.Text());
  if (!count) {
    SetModalResult(ui::ModalResult::None);
    main_.app().ShowMessage(kCountNotANumber);
    SetFocus(EdtCnt);
    return;
  }
  // The condition's value too: a bad one keeps the dialog open, nothing
  // written.
  if (std::int32_t* value = ValueSlot(condition_)) {
    const auto typed = ParseConditionValue(condition_.kind, EdtCond.Text());
    if (!typed) {
      SetModalResult(ui::ModalResult::None);
      const ConditionKindRow& row = RowOf(condition_.kind);
      main_.app().ShowMessage(std::string(row.valueName) + "は " + std::to_string(row.min) +
                              " から " + std::to_string(row.max) + " までの数で入れてください。");
      SetFocus(EdtCond);
      return;
    }
    *value = *typed;
  }
  condition_.program = EdtProgram.Text();
  MemIniFile ini(main_.os(), SettingsPath(main_.os().ModuleFileName()));
  const std::vector<const Action*> actions = DefaultableActions();
  const int item = CB01.ItemIndex();
  const Defaults written{
      .DefCommand = item >= 0 && item < static_cast<int>(actions.size()) ? actions[item]->code
                                                                         : kDefaultCommand,
      .DefCount = *count,
      .DefTime = DTPTime.Value(),
      .DefWakeTime = DTPWakeTime.Value(),
      .DefMode = RB01.Checked() ? kModeJust : kModeAfter,
      .DefWakeMode = RB03.Checked() ? kModeJust : kModeAfter,
  };
  WriteDefaults(ini, written);
  // A file that never had the section gets it only when a condition is
  // chosen: saving the moment changes no more of the file than before.
  if (condition_.kind != ConditionKind::Moment ||
      ini.ReadString(kSectionCondition, kKeyKind, "") != "")
    WriteCondition(ini, condition_, main_.os());
  ini.UpdateFile();
  main_.DefCondition = condition_;

  // The new values show at the next opening; the running schedule keeps its
  // own until the next start.
  Defaults& fields = main_;
  fields = written;
}

}  // namespace nocturo
