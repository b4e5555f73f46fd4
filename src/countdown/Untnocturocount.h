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
  ui::Timer Timer1;

  void FormCreate();
  void Timer1Timer();

 private:
  Tfrmnocturo& main_;
};

}  // namespace nocturo
