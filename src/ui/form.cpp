/*
 * A form's focus, closing and showing, held as plain state: decisions are made here, then passed
 * out through Notify or app_. The focus lives in active_, home_ and displaced_, and refused_
 * carries a verdict from FocusLeaves to ClickArrived. MoveFocus pushes a change to the observer,
 * while UserFocused and FocusLeaves only record one.
 */
#include "ui/form.h"

namespace nocturo::ui {

Form::Form(std::string name, std::string caption, int clientWidth, int clientHeight)
    : Control(ControlKind::Form, std::move(name), nullptr, Rect{0, 0, clientWidth, clientHeight},
              -1),
      clientWidth(clientWidth),
      clientHeight(clientHeight) {
  SetCaption(std::move(caption));
}

Button* Form::DefaultButton() {
  Button* found = nullptr;
  ForEachControl(*this, [&](Control& c) {
    if (!found && c.kind() == ControlKind::Button &&
        static_cast<Button&>(c).buttonKind() == ButtonKind::OK)
      found = static_cast<Button*>(&c);
  });
  return found;
}

Button* Form::CancelButton() {
  Button* found = nullptr;
  ForEachControl(*this, [&](Control& c) {
    if (!found && c.kind() == ControlKind::Button &&
        static_cast<Button&>(c).buttonKind() == ButtonKind::Cancel)
      found = static_cast<Button*>(&c);
  });
  return found;
}

void Form::PressEnter(Button* focusedButton) {
  // A focused button that is not usable still wins here, so Enter then does nothing instead of
  // reaching the default button.
  Button* target = focusedButton ? focusedButton : DefaultButton();
  if (target && target->Usable()) target->Click();
}

void Form::PressEscape() {
  Button* target = CancelButton();
  if (target && target->Usable()) target->Click();
}

bool Form::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  return canClose;
}

void Form::SetCloseBox(bool enabled) {
  if (closeBox_ == enabled) return;
  closeBox_ = enabled;
  Notify(Prop::CloseBox);
}

void Form::KeepInSight() {
  if (app_ && stayOnTop && showing_) app_->KeepInSight(*this);
}

void Form::UserClose() {
  if (!closeBox_) return;
  if (OnUserClose)
    OnUserClose();
  else
    Close();
}

void Form::Close() {
  // A modal form leaves before the query: neither OnCloseQuery nor OnClose runs, and closed_ stays
  // false.
  if (modal_) {
    modalResult_ = ModalResult::Cancel;
    return;
  }
  if (closed_) return;
  if (!CloseQuery() || closed_) return;
  // Set before OnClose, so that a Close called from that handler returns at the checks above.
  closed_ = true;
  if (OnClose) OnClose();
  if (app_) app_->CloseForm(*this);
}

ModalResult Form::ShowModal() {
  modalResult_ = ModalResult::None;
  closed_ = false;
  // A dialog is hosted by the application of the form that owns it.
  if (!app_ && owner) app_ = owner->application();
  return app_ ? app_->ShowModal(*this) : ModalResult::Cancel;
}

void Form::Show() {
  closed_ = false;
  if (app_) app_->ShowForm(*this);
}

namespace {
bool TakesFocus(const Control* c) { return c && c->Focusable() && c->Usable(); }
}  // namespace

Control* Form::FirstTabStop() {
  Control* found = nullptr;
  ForEachControl(*this, [&](Control& c) {
    if (found || !TakesFocus(&c)) return;
    if (c.kind() == ControlKind::RadioButton && !static_cast<RadioButton&>(c).TakesGroupTabStop())
      return;
    found = &c;
  });
  return found;
}

Control* Form::FallbackFocus() {
  Button* def = DefaultButton();
  if (TakesFocus(def)) return def;
  return FirstTabStop();
}

void Form::MoveFocus(Control* target) {
  // Without a change there is no Notify. Null is a valid target, and home_ is left to the callers.
  if (target == active_) return;
  active_ = target;
  Notify(Prop::Focus);
}

void Form::SetFocus(Control& control) {
  if (!TakesFocus(&control)) return;
  displaced_ = false;
  home_ = &control;
  MoveFocus(&control);
}

void Form::UserFocused(Control& control) {
  if (control.ParentForm() != this || !control.Focusable()) return;
  displaced_ = false;
  home_ = &control;
  active_ = &control;  // the native control has it already: nothing to push
}

void Form::FocusLeaves(Control& from, Control* to) {
  refused_ = nullptr;
  // Recorded before OnExit runs: if active_ were still `from`, a SetFocus(from) in the handler
  // would look like no change to MoveFocus and would not be pushed.
  if (to && to->ParentForm() == this && to->Focusable()) {
    displaced_ = false;
    active_ = to;
    home_ = to;
  }
  if (from.kind() == ControlKind::Edit)
    if (auto& edit = static_cast<Edit&>(from); edit.OnExit) edit.OnExit(edit);
  // Leaving edit A for button B makes active_ B; if OnExit calls SetFocus(A), active_ is A again,
  // B becomes refused_, and ClickArrived(B) drops the click.
  if (to && active_ != to) refused_ = to;
}

void Form::UserClick(Control& control) {
  if (!TakesFocus(&control)) return;
  if (active_ != &control) {
    // A click on the control that already has the focus skips this, so no OnExit runs.
    if (active_)
      FocusLeaves(*active_, &control);
    else
      UserFocused(control);
  }
  ClickArrived(control);
}

void Form::ClickArrived(Control& control) {
  if (refused_ == &control) {  // taken back: the click is dropped, once
    refused_ = nullptr;
    return;
  }
  switch (control.kind()) {
    case ControlKind::Button:
      static_cast<Button&>(control).Click();
      break;
    case ControlKind::CheckBox:
      static_cast<CheckBox&>(control).UserClick();
      break;
    case ControlKind::RadioButton:
      static_cast<RadioButton&>(control).UserClick();
      break;
    default:
      break;
  }
}

void Form::Activated() {
  if (!home_) home_ = FirstTabStop();
  if (TakesFocus(home_)) {
    displaced_ = false;
    MoveFocus(home_);
  } else {
    // home_ is kept although it cannot take the focus now; FocusMayReturn needs it to go back.
    displaced_ = true;
    MoveFocus(FallbackFocus());
  }
}

void Form::FocusMayBeLost() {
  // A disabled control that does not have the focus changes nothing. The fallback itself may be
  // lost too, and then another is sought while home_ stays.
  if (!active_ || TakesFocus(active_)) return;
  displaced_ = true;
  MoveFocus(FallbackFocus());
}

void Form::FocusMayReturn() {
  if (!displaced_ || !TakesFocus(home_)) return;
  displaced_ = false;
  MoveFocus(home_);
}

void Form::RunShowOnce() {
  if (shownOnce_) return;
  // Set first, so that showing the form again from within OnShow does not run the handler twice.
  shownOnce_ = true;
  if (OnShow) OnShow();
}

}  // namespace nocturo::ui
