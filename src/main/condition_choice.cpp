// The main window's choice of what the schedule waits for: the moment of the
// pickers, or a condition with its value or program; read at arming, and a
// condition found met after the machine did not run.
#include <algorithm>
#include <string>

#include "main/Untnocturo.h"
#include "main/date_time_text.h"

namespace nocturo {

void Tfrmnocturo::ShowCondition() {
  const ConditionKindRow& row = RowOf(WaitCondition.kind);
  const auto index = static_cast<int>(&row - ConditionKinds().data());
  CmbCond.SetItemIndex(index);
  const bool hasValue = row.max > 0;
  EdtCond.SetVisible(hasValue);
  LblCondUnit.SetVisible(hasValue);
  CmbProgram.SetVisible(WaitCondition.kind == ConditionKind::ProgramEnds);
  if (hasValue) EdtCond.SetText(std::to_string(ValueOf(WaitCondition)));
  LblCondUnit.SetCaption(row.unit);
  // Hidden with the moment, it keeps a name all the same.
  EdtCond.accessibleName = *row.valueName ? row.valueName : "条件の値";
  CmbProgram.accessibleName = RowOf(ConditionKind::ProgramEnds).valueName;
}

void Tfrmnocturo::CmbCondChange() {
  const int index = CmbCond.ItemIndex();
  if (index < 0 || index >= static_cast<int>(ConditionKinds().size())) return;
  // A value typed for the kind left is kept for a return to it.
  if (std::int32_t* value = ValueSlot(WaitCondition))
    if (auto typed = ParseConditionValue(WaitCondition.kind, EdtCond.Text())) *value = *typed;
  WaitCondition.kind = ConditionKinds()[static_cast<std::size_t>(index)].kind;
  ShowCondition();
  if (WaitCondition.kind == ConditionKind::ProgramEnds) FillProgramList();
}

void Tfrmnocturo::FillProgramList() {
  // The programs the user can see: those with a titled window, each image
  // name once, with its first window's title; the list is read when the
  // condition is chosen, never while the schedule waits.
  std::vector<std::pair<std::uint32_t, std::string>> names;  // pid, image name
  {
    const PortHandle snapshot(os_, os_.CreateToolhelp32Snapshot(kTh32csSnapProcess, 0));
    // The names in UTF-8, as the list shows them and the settings file
    // keeps them.
    ProcessEntry entry;
    for (bool more = snapshot && os_.Process32FirstW(snapshot.Get(), entry); more;
         more = os_.Process32NextW(snapshot.Get(), entry))
      names.emplace_back(entry.th32ProcessID, entry.szExeFile);
  }
  std::vector<std::string> items;
  programNames_.clear();
  // A program named before (the settings file, a switch) stays choosable.
  if (!WaitCondition.program.empty()) {
    programNames_.push_back(WaitCondition.program);
    items.push_back(WaitCondition.program);
  }
  for (const ProgramWindow& window : os_.ProgramWindows()) {
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const auto& n) { return n.first == window.processId; });
    if (it == names.end()) continue;
    const std::string key = ImageNameKey(it->second);
    if (std::any_of(programNames_.begin(), programNames_.end(),
                    [&](const std::string& n) { return ImageNameKey(n) == key; }))
      continue;
    programNames_.push_back(it->second);
    items.push_back(it->second + "（" + window.title + "）");
  }
  CmbProgram.SetItems(std::move(items));
  if (!programNames_.empty()) {
    CmbProgram.SetItemIndex(0);
    WaitCondition.program = programNames_.front();
  }
}

void Tfrmnocturo::CmbProgramChange() {
  const int index = CmbProgram.ItemIndex();
  if (index >= 0 && index < static_cast<int>(programNames_.size()))
    WaitCondition.program = programNames_[static_cast<std::size_t>(index)];
}

bool Tfrmnocturo::TakeCondition() {
  if (!WaitsForCondition()) return true;
  const ConditionKindRow& row = RowOf(WaitCondition.kind);
  if (std::int32_t* value = ValueSlot(WaitCondition)) {
    const auto typed = ParseConditionValue(WaitCondition.kind, EdtCond.Text());
    if (!typed) {
      app_.ShowError(std::string(row.valueName) + "は " + std::to_string(row.min) + " から " +
                     std::to_string(row.max) + " までの数で入れてください。");
      return false;
    }
    *value = *typed;
  }
  if (const auto why = ConditionWait.Begin(WaitCondition, os_.GetSystemTimeAsFileTime())) {
    app_.ShowMessage(*why);
    return false;
  }
  return true;
}

std::string Tfrmnocturo::WaitWords() {
  return WaitsForCondition() ? ConditionWords(WaitCondition) : DateTimeText(os_, TargetTime);
}

void Tfrmnocturo::MissedCondition() {
  BtnOKClick();  // disarms: the window stays with its inputs enabled
  const Action* action = ActionOfCode(ActionCode);
  app_.ShowMessage("「" + ConditionWords(WaitCondition) +
                   "」の条件は、コンピューターが動いていなかったか時計が進められた間に満たされた"
                   "ため、" +
                   (action ? action->notDoneWords : "") + "しませんでした。");
}

}  // namespace nocturo
