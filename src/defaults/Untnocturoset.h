// The defaults dialog: the six defaults of the settings file, edited and
// written back; the running schedule is not touched.
#pragma once

#include "main/condition.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo {

class Tfrmnocturo;

inline constexpr const char* kCountNotANumber = "秒数は数値で入力してください";

class TfrmnocturoSet : public ui::Form {
 public:
  // `main` holds the default fields that the dialog shows and sets.
  explicit TfrmnocturoSet(Tfrmnocturo& main);

  // The group box first: the controls in it are made after it.
  ui::GroupBox GB01;
  ui::Label LblCnt1;
  ui::ComboBox CB01;
  ui::Label Lbl01;
  ui::Label Lbl02;
  ui::DateTimePicker DTPTime;
  ui::Edit EdtCnt;
  ui::Label LblCnt2;
  ui::Label Lbl03;
  ui::DateTimePicker DTPWakeTime;
  ui::Panel Pnl01;
  ui::Panel Pnl02;
  ui::RadioButton RB01;
  ui::RadioButton RB02;
  ui::RadioButton RB03;
  ui::RadioButton RB04;
  // What the schedule waits for by default, below the group box: the kind,
  // and its value or program.
  ui::Panel PnlCond;
  ui::Label LblCond;
  ui::ComboBox CmbCond;
  ui::Edit EdtCond;
  ui::Label LblCondUnit;
  ui::Edit EdtProgram;
  ui::Button BtnOK;
  ui::Button BtnCancel;

  void FormCreate();
  void CmbCondChange();
  void RB01Click(ui::Control& sender);
  void EdtCntExit();
  void BtnOKClick();

 private:
  void ShowCondition();
  Tfrmnocturo& main_;
  // The default condition as the dialog edits it.
  Condition condition_;
};

}  // namespace nocturo
