// A windowless application object: forms live as models only, boxes are
// recorded and answered from a script, and modal loops are driven by the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/modality.h"

namespace nocturo::testing {

// How the process was asked to show its first window (the real application
// object reads it from the system).
enum class StartShow { Normal, Maximized, MinimizedNoActivate };

class FakeApp : public ui::Application {
 public:
  std::vector<std::string> events;    // "ShowMessage: …", "ShowError: …", "Warning: caption|text", …
  std::deque<ui::WarningAnswer> warningAnswers;  // default OK when empty
  // The forms brought above the other topmost windows again, one entry a time.
  std::vector<std::string> keptInSight;
  StartShow startShow = StartShow::Normal;
  // Who has the foreground, as the real application object finds it.
  ui::Foreground front = ui::Foreground::ThisProgram;
  // The windows that came up without taking the foreground and the keyboard
  // (the rule of MayTakeForeground), in order: form names, and "Message",
  // "Error", "Warning" for boxes.
  std::vector<std::string> notActivated;
  // Runs while a form is shown modally; it must end the loop (a button press,
  // timer ticks, Close). A loop the driver leaves open ends with Cancel.
  std::function<void(ui::Form&)> modalDriver;

  // The program's top-level windows as the fake keeps them, in the order they
  // came up: the main form, forms shown modally (by name) and boxes
  // ("Message", "Error", "Warning"), with whether each takes input. Modal windows
  // disable the others by the same rule as the real application object.
  struct Window {
    std::string name;
    ui::WindowId id = 0;
    bool enabled = true;
    ui::Form* form = nullptr;
  };
  std::vector<Window> windows;
  // Runs while a box is up, before its answer is taken: timer ticks arrive in
  // a box's loop as in any other.
  std::function<void(const std::string& text)> boxDriver;
  // Whether the open window of that name takes input; false when none is open.
  bool Enabled(const std::string& name) const;

  ui::Form* mainForm = nullptr;
  bool minimized = false;
  bool mainClosed = false;
  // The main window has been drawn on the screen as a window, not an icon.
  bool mainDrawn = false;
  std::string title;

  void Initialize() override { events.push_back("Initialize"); }
  void SetTitle(const std::string& t) override { title = t; }
  void CreateForm(ui::Form& form) override;
  void Run() override;
  void Terminate() override { terminated_ = true; }
  bool Terminated() const override { return terminated_; }
  void Minimize() override;
  void Restore() override;
  // The user restores the minimized main window from its taskbar button.
  void UserRestore();
  std::uintptr_t Handle() const override { return 0x10; }
  std::uintptr_t WindowHandle(const ui::Form&) const override { return 0x20; }
  ui::Rect BoundsOf(const ui::Form&) const override { return ui::Rect{400, 300, 230, 262}; }
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  ui::WarningAnswer WarningBox(const std::string& caption, const std::string& text) override;
  void KeepInSight(ui::Form& form) override { keptInSight.push_back(form.Name()); }
  // Each menu opened, as "x,y: 表示*|10分延長|-|終了" (* the default item);
  // menuChoice names the item the user then picks ("" for none: Esc or a
  // click elsewhere), and is emptied after each menu.
  std::vector<std::string> menus;
  std::string menuChoice;
  void ShowPopupMenu(ui::Form& owner, ui::PopupMenu& menu, int x, int y) override;
  ui::Foreground InFront() const override { return front; }
  void WithdrawWarning(ui::WarningAnswer answer) override;
  void BringToFront() override;
  ui::ModalResult ShowModal(ui::Form& form) override;
  void ShowForm(ui::Form& form) override;
  void CloseForm(ui::Form& form) override;

 private:
  bool terminated_ = false;
  bool mainShownOnce_ = false;
  ui::ModalWindows modal_;
  ui::WindowId nextBox_ = 0x1000;

  // Brings up a modal window named `name`, runs `body` while it is up, and
  // puts the others back; the window in front before it is activated again.
  // When `body` throws, the window still goes and the others still get their
  // input back before the exception passes on.
  // A window that came up without taking the foreground gives none back.
  void RunModal(const std::string& name, ui::WindowId id, ui::Form* form,
                const std::function<void()>& body, bool activated = true);
  // Whether the window `name` coming up now takes the foreground; noted
  // when it does not.
  bool Activates(const std::string& name);
  int warningsOpen_ = 0;
  std::optional<ui::WarningAnswer> withdrawn_;
  // The modal window `id` goes; the windows it disabled take input again.
  void EndModal(ui::WindowId id);
  void SetEnabled(const std::vector<ui::WindowId>& ids, bool enabled);
  // The main window's first showing: OnShow first (it may end the program),
  // then the window, drawn unless the application is minimized.
  void ShowMainFirstTime();
};

}  // namespace nocturo::testing
