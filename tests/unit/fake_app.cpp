#include "fake_app.h"

namespace nocturo::testing {

void FakeApp::CreateForm(ui::Form& form) {
  form.AttachApplication(this);
  if (form.OnCreate) form.OnCreate();
  if (!mainForm) {
    mainForm = &form;
    windows.push_back({form.Name(), reinterpret_cast<ui::WindowId>(&form), true, &form});
  }
}

bool FakeApp::Enabled(const std::string& name) const {
  for (const Window& w : windows)
    if (w.name == name) return w.enabled;
  return false;
}

void FakeApp::SetEnabled(const std::vector<ui::WindowId>& ids, bool enabled) {
  for (ui::WindowId id : ids)
    for (Window& w : windows)
      if (w.id == id) w.enabled = enabled;
}

bool FakeApp::Activates(const std::string& name) {
  if (MayTakeForeground()) return true;
  notActivated.push_back(name);
  return false;
}

void FakeApp::WithdrawWarning(ui::WarningAnswer answer) {
  events.push_back(std::string("WithdrawWarning: ") +
                   (answer == ui::WarningAnswer::OK ? "OK" : "Cancel"));
  if (warningsOpen_ > 0) withdrawn_ = answer;
}

void FakeApp::RunModal(const std::string& name, ui::WindowId id, ui::Form* form,
                       const std::function<void()>& body, bool activated) {
  // The window in front: the newest one that takes input.
  // (A box in front has no form to activate.)
  ui::Form* front = nullptr;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->enabled) {
      front = it->form;
      break;
    }
  std::vector<ui::TopWindow> tops;
  for (const Window& w : windows) tops.push_back({w.id, w.enabled});
  windows.push_back({name, id, true, form});
  SetEnabled(modal_.Open(id, tops), false);
  // An exception ends the loop too: the window goes all the same and the
  // others get back the input it took, or the program would be left with
  // no window that takes input.
  try {
    body();
  } catch (...) {
    EndModal(id);
    throw;
  }
  EndModal(id);
  if (activated && front && front->Showing() && !(front == mainForm && minimized))
    front->Activated();
}

void FakeApp::EndModal(ui::WindowId id) {
  SetEnabled(modal_.Close(id), true);
  std::erase_if(windows, [&](const Window& w) { return w.id == id; });
}

// The roads of the real application object (app/application.cpp): a start
// minimized shows only an icon and leaves the first showing, with OnShow, to
// the first restore, whether the program or the user restores; later
// restores show the window and run nothing.
void FakeApp::Run() {
  if (terminated_ || !mainForm) return;
  if (startShow == StartShow::MinimizedNoActivate) {
    Minimize();
    return;
  }
  ShowForm(*mainForm);
}

void FakeApp::ShowMainFirstTime() {
  mainForm->RunShowOnce();
  if (mainClosed || terminated_) return;
  mainShownOnce_ = true;
  mainForm->SetShowing(true);
  if (minimized) return;
  mainDrawn = true;
  if (Enabled(mainForm->Name()) && Activates(mainForm->Name())) mainForm->Activated();
}

void FakeApp::Minimize() {
  events.push_back("Minimize");
  if (minimized) return;
  minimized = true;
  if (OnMinimize) OnMinimize();
}

void FakeApp::Restore() {
  events.push_back("Restore");
  minimized = false;
  if (!mainForm) return;
  if (!mainShownOnce_) {
    ShowMainFirstTime();
    return;
  }
  mainForm->SetShowing(true);
  mainDrawn = true;
  if (Enabled(mainForm->Name()) && Activates(mainForm->Name())) mainForm->Activated();
}

void FakeApp::UserRestore() {
  if (!mainForm || !minimized) return;
  // Never shown yet: the restore waits for the first showing, as Restore's.
  if (!mainShownOnce_) {
    Restore();
    return;
  }
  minimized = false;
  mainDrawn = true;
  if (Enabled(mainForm->Name())) mainForm->Activated();
}

void FakeApp::BringToFront() {
  events.push_back("BringToFront");
  if (minimized) Restore();
}

void FakeApp::ShowMessage(const std::string& text) {
  events.push_back("ShowMessage: " + text);
  const bool activated = Activates("Message");
  RunModal(
      "Message", nextBox_++, nullptr,
      [&] {
        if (boxDriver) boxDriver(text);
      },
      activated);
}

void FakeApp::ShowError(const std::string& text) {
  events.push_back("ShowError: " + text);
  const bool activated = Activates("Error");
  RunModal(
      "Error", nextBox_++, nullptr,
      [&] {
        if (boxDriver) boxDriver(text);
      },
      activated);
}

ui::WarningAnswer FakeApp::WarningBox(const std::string& caption, const std::string& text) {
  events.push_back("Warning: " + caption + "|" + text);
  ui::WarningAnswer answer = ui::WarningAnswer::OK;
  const bool activated = Activates("Warning");
  // A box withdrawn from a handler in its loop takes that answer.
  const std::optional<ui::WarningAnswer> outer = withdrawn_;
  withdrawn_.reset();
  ++warningsOpen_;
  RunModal(
      "Warning", nextBox_++, nullptr,
      [&] {
        if (boxDriver) boxDriver(text);
        if (withdrawn_) {
          answer = *withdrawn_;
        } else if (!warningAnswers.empty()) {
          answer = warningAnswers.front();
          warningAnswers.pop_front();
        }
      },
      activated);
  --warningsOpen_;
  withdrawn_ = outer;
  return answer;
}

ui::ModalResult FakeApp::ShowModal(ui::Form& form) {
  form.AttachApplication(this);
  form.SetModalState(true);
  form.SetShowing(true);
  events.push_back("ShowModal: " + form.Name());
  try {
    const bool activated = Activates(form.Name());
    RunModal(
        form.Name(), reinterpret_cast<ui::WindowId>(&form), &form,
        [&] {
          if (activated) form.Activated();
          if (modalDriver) modalDriver(form);
        },
        activated);
  } catch (...) {
    form.SetModalState(false);
    form.SetShowing(false);
    throw;
  }
  if (form.modalResult() == ui::ModalResult::None) form.SetModalResult(ui::ModalResult::Cancel);
  form.SetModalState(false);
  form.SetShowing(false);
  return form.modalResult();
}

void FakeApp::ShowForm(ui::Form& form) {
  if (&form == mainForm) {
    // As Restore, unrecorded: the program shows its main window.
    minimized = false;
    if (!mainShownOnce_) {
      ShowMainFirstTime();
      return;
    }
    form.SetShowing(true);
    mainDrawn = true;
    if (Enabled(form.Name())) form.Activated();
    return;
  }
  const bool first = !form.Showing();
  form.RunShowOnce();
  form.SetShowing(true);
  if (first && !(&form == mainForm && minimized)) form.Activated();
}

void FakeApp::CloseForm(ui::Form& form) {
  events.push_back("Closed: " + form.Name());
  form.SetShowing(false);
  if (&form == mainForm) mainClosed = true;
}

}  // namespace nocturo::testing

namespace nocturo::testing {

void FakeApp::ShowPopupMenu(ui::Form&, ui::PopupMenu& menu, int x, int y) {
  std::string shown = std::to_string(x) + "," + std::to_string(y) + ":";
  ui::MenuItem* chosen = nullptr;
  for (std::size_t i = 0; i < menu.Items.size(); ++i) {
    ui::MenuItem& item = menu.Items[i];
    shown += (i ? "|" : " ") + item.Caption + (item.Default ? "*" : "");
    if (!menuChoice.empty() && item.Caption == menuChoice) chosen = &item;
  }
  menus.push_back(shown);
  events.push_back("PopupMenu");
  menuChoice.clear();
  if (chosen) menu.Click(*chosen);
}

}  // namespace nocturo::testing
