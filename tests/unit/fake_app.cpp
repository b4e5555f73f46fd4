#include "fake_app.h"

namespace nocturo::testing {

void FakeApp::CreateForm(ui::Form& form) {
  form.AttachHost(this);
  if (form.OnCreate) form.OnCreate();
  if (!mainForm) mainForm = &form;
}

void FakeApp::Run() {
  if (terminated_ || !mainForm) return;
  if (startShow == ui::StartShow::MinimizedNoActivate) {
    Minimize();
    return;
  }
  ShowForm(*mainForm);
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
  if (mainForm && !mainForm->Showing()) ShowForm(*mainForm);
}

void FakeApp::ShowMessage(const std::string& text) {
  events.push_back("ShowMessage: " + text);
}

ui::WarningAnswer FakeApp::WarningBox(const std::string& caption, const std::string& text) {
  events.push_back("Warning: " + caption + "|" + text);
  if (warningAnswers.empty()) return ui::WarningAnswer::OK;
  const ui::WarningAnswer answer = warningAnswers.front();
  warningAnswers.pop_front();
  return answer;
}

ui::ModalResult FakeApp::ShowModal(ui::Form& form) {
  form.AttachHost(this);
  form.SetModalState(true);
  form.SetShowing(true);
  events.push_back("ShowModal: " + form.Name());
  if (modalDriver) modalDriver(form);
  if (form.modalResult() == ui::ModalResult::None) form.SetModalResult(ui::ModalResult::Cancel);
  form.SetModalState(false);
  form.SetShowing(false);
  return form.modalResult();
}

void FakeApp::ShowForm(ui::Form& form) {
  form.RunShowOnce();
  form.SetShowing(true);
}

void FakeApp::CloseForm(ui::Form& form) {
  events.push_back("Closed: " + form.Name());
  form.SetShowing(false);
  if (&form == mainForm) mainClosed = true;
}

}  // namespace nocturo::testing
