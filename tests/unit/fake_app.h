// A windowless application object: forms live as models only, boxes are
// recorded and answered from a script, and modal loops are driven by the test.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"

namespace nocturo::testing {

class FakeApp : public ui::Application {
 public:
  std::vector<std::string> events;    // "ShowMessage: …", "Warning: caption|text", "Minimize", …
  std::deque<ui::WarningAnswer> warningAnswers;  // default OK when empty
  ui::StartShow startShow = ui::StartShow::Normal;
  // Runs while a form is shown modally; it must end the loop (a button press,
  // timer ticks, Close). A loop the driver leaves open ends with Cancel.
  std::function<void(ui::Form&)> modalDriver;

  ui::Form* mainForm = nullptr;
  bool minimized = false;
  bool mainClosed = false;
  std::string title;

  void Initialize() override { events.push_back("Initialize"); }
  void SetTitle(const std::string& t) override { title = t; }
  std::string Title() const override { return title; }
  void CreateForm(ui::Form& form) override;
  void Run() override;
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }
  void Minimize() override;
  void Restore() override;
  std::uintptr_t Handle() const override { return 0x10; }
  std::uintptr_t WindowHandle(const ui::Form&) const override { return 0x20; }
  void ShowMessage(const std::string& text) override;
  ui::WarningAnswer WarningBox(const std::string& caption, const std::string& text) override;
  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void CloseForm(ui::Form& form) override;

 private:
  bool terminated_ = false;
};

}  // namespace nocturo::testing
