/*
 * Turns Enter and Escape into clicks on buttons found in the form's control tree, and carries a
 * form from showing to closing. Showing, modal running and removal are handed to the hosting
 * application. A modeless close passes the query and close handlers first, while a modal one only
 * sets the result.
 */
#include "platform/form.h"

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

namespace {
// A button inside a disabled or hidden parent counts as unusable too, hence the walk up to the
// root.
bool Usable(const Control* c) {
  for (; c; c = c->Parent())
    if (!c->Enabled() || !c->Visible()) return false;
  return true;
}
}  // namespace

void Form::PressEnter(Button* focusedButton) {
  // A focused button that is unusable does not fall back to the default one: Enter then does
  // nothing.
  Button* target = focusedButton ? focusedButton : DefaultButton();
  if (target && Usable(target)) target->Click();
}

void Form::PressEscape() {
  Button* target = CancelButton();
  if (target && Usable(target)) target->Click();
}

bool Form::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  return canClose;
}

void Form::Close() {
  if (modal_) {
    modalResult_ = ModalResult::Cancel;
    return;
  }
  if (!CloseQuery()) return;
  if (OnClose) OnClose();
  if (app_) app_->CloseForm(*this);
}

ModalResult Form::ShowModal() {
  modalResult_ = ModalResult::None;
  // A dialog is hosted by the application of the form that owns it.
  if (!app_ && owner) app_ = owner->host();
  return app_ ? app_->ShowModal(*this) : ModalResult::Cancel;
}

void Form::Show() {
  if (app_) app_->ShowForm(*this);
}

void Form::RunShowOnce() {
  if (shownOnce_) return;
  // Set before the handler runs, so that a nested call cannot run OnShow twice.
  shownOnce_ = true;
  if (OnShow) OnShow();
}

}  // namespace nocturo::ui
