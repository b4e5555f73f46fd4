// The count-down dialog: the last chance to abort before the action runs.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace nocturo {

class Tfrmnocturo;

class Tfrmnocturocount : public ui::Form {
 public:
  // `main` is the window whose ActionCode names the action.
  explicit Tfrmnocturocount(Tfrmnocturo& main);

  ui::Label Lbl01;
  ui::Label LblSec;
  ui::Label Lbl02;
  ui::Button BitBtn1;
  // Ten minutes more: ends the count without the action, like 中止, and
  // says so by Postponed.
  ui::Button BtnPostpone;
  ui::Timer Timer1;

  void FormCreate();
  void Timer1Timer();
  bool Postponed() const { return postponed_; }

 private:
  Tfrmnocturo& main_;
  bool postponed_ = false;
};

}  // namespace nocturo
