#include "countdown/Untnocturocount.h"

#include <charconv>
#include <string>

#include "main/Untnocturo.h"

namespace nocturo {

using ui::Rect;

Tfrmnocturocount::Tfrmnocturocount(Tfrmnocturo& main)
    : Form("frmnocturocount", "Nocturo", 222, 73),
      Lbl01("Lbl01", this, Rect{40, 8, 118, 12}, "設定時間になりました。"),
      LblSec("LblSec", this, Rect{16, 24, 6, 12}, "5"),
      // Its box reaches as near the wider dialog's edge as it did before the
      // second button, so that a longer number widens the dialog as before.
      Lbl02("Lbl02", this, Rect{32, 24, 175, 12}, "秒後にシャットダウンします。"),
      BitBtn1("BitBtn1", this, Rect{56, 40, 75, 25}, 0, "中止", ui::ButtonKind::Abort),
      // Beside 中止, which stays the default with Enter, Esc and the focus;
      // the dialog is wider by this button alone.
      BtnPostpone("BtnPostpone", this, Rect{139, 40, 75, 25}, 1, "10分延長"),
      Timer1("Timer1"),
      main_(main) {
  owner = &main;
  position = ui::FormPosition::OwnerFormCenter;
  borderStyle = ui::BorderStyle::Dialog;
  // A close of the count-down (its close box, Alt+F4, the system menu, a
  // close request to it alone, the window-level "End task" when it is the
  // only window shown) stops the action as 中止 does: nobody closing a
  // warning means "go ahead now". Only the count running out goes ahead.
  OnUserClose = [this] { SetModalResult(ui::ModalResult::Abort); };
  // The sentence reads on from the number, however many digits it has.
  Lbl02.follows = &LblSec;
  // Seen while it counts, even over a full-screen program.
  stayOnTop = true;
  // It ends the count as 中止 does, so that the action never follows it.
  BtnPostpone.OnClick = [this](ui::Control&) {
    postponed_ = true;
    SetModalResult(ui::ModalResult::Abort);
  };
  Timer1.Interval = 1000;
  Timer1.OnTimer = [this] { Timer1Timer(); };
  timers = {&Timer1};
  // The timer runs from the dialog's creation; the sentence is composed
  // while the dialog is created.
  Timer1.SetEnabled(true);
  FormCreate();
}

void Tfrmnocturocount::FormCreate() {
  std::string sentence = "秒後に";
  if (const Action* action = ActionOfCode(main_.ActionCode)) sentence += action->countDownWord;
  sentence += "します。";
  Lbl02.SetCaption(sentence);
}

void Tfrmnocturocount::Timer1Timer() {
  // Another program's topmost window, opened or clicked after it, must not
  // hide the count for good.
  KeepInSight();
  const std::string& text = LblSec.Caption();
  int seconds = 0;
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (seconds > 0)
    LblSec.SetCaption(std::to_string(seconds - 1));
  else
    Close();
}

}  // namespace nocturo
