// Forms and the application object: the window-level half of the form layer.
// A Form is a model like any control; the Application (win32/ or a test fake)
// gives it a native window, runs the loops and shows the standard boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/foreground.h"

namespace nocturo::ui {

class Application;

enum class FormPosition { Designed, ScreenCenter, OwnerFormCenter };
enum class BorderStyle { Sizeable, Dialog };

class Form : public Control {
 public:
  Form(std::string name, std::string caption, int clientWidth, int clientHeight);

  int clientWidth;
  int clientHeight;
  FormPosition position = FormPosition::ScreenCenter;
  BorderStyle borderStyle = BorderStyle::Sizeable;
  FontSpec formFont;
  Form* owner = nullptr;
  std::vector<Timer*> timers;
  std::vector<PopupMenu*> popupMenus;

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void()> OnClose;
  // A window message of the program's own range (WM_USER and above, such as
  // the tray icon's callback) that reached the form's window; true when
  // handled.
  std::function<bool(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)> OnMessage;

  // The default button (kind OK) and the cancel button (kind Cancel), if any.
  Button* DefaultButton();
  Button* CancelButton();
  // Enter without Shift, Ctrl or Alt: the focused button if a button has the
  // focus, else the default button. Esc: the cancel button.
  void PressEnter(Button* focusedButton);
  void PressEscape();

  // The keyboard focus. ActiveControl is the control that has it (null when
  // none has). Home is where the user put it last, or the program with
  // SetFocus: when the program disables or hides the focused control, the
  // focus moves to the default button (else the first control Tab reaches),
  // never to another button by the program's own doing, and goes back home
  // as soon as home takes input again; whenever the form is activated again
  // (restored, back from a modal window) the focus goes home if home can take
  // it. Changes are pushed to the observer as Prop::Focus.
  Control* ActiveControl() const { return active_; }
  Control* HomeControl() const { return home_; }
  // The program moves the focus on purpose; the control becomes home.
  void SetFocus(Control& control);
  // The native side saw the user move the focus (a click, Tab, an arrow key).
  void UserFocused(Control& control);
  // The user moves the focus from `from` to `to` (Tab, a click): `from`
  // runs its OnExit, which may take the focus back.
  void FocusLeaves(Control& from, Control* to);
  // A user's click on a button, check box or radio button, as the native
  // control takes it: the focus moves to it first (FocusLeaves or
  // UserFocused), then the click arrives (ClickArrived).
  void UserClick(Control& control);
  // The one road of every click, the program's and the tests': a click on
  // `control` once the focus went to it. When the control the focus left
  // took it back in its OnExit, the click is dropped; otherwise a button
  // runs its OnClick, a check box toggles and a radio button is checked.
  void ClickArrived(Control& control);
  // The form's window became the active window.
  void Activated();
  // A control was disabled or hidden: the focus leaves it if it was there.
  void FocusMayBeLost();
  // A control was enabled or shown: the focus the program moved away from
  // home goes back there.
  void FocusMayReturn();
  // The first control that Tab reaches: usable, focusable, and for a radio
  // group the button Tab enters it at (RadioButton::TakesGroupTabStop).
  Control* FirstTabStop();

  // The title bar's close box, and with it Alt+F4 and the system menu's
  // close. A form whose close box is off is shown with it greyed out, and
  // the user's requests to close do nothing; the program's own Close still
  // closes it.
  bool CloseBox() const { return closeBox_; }
  void SetCloseBox(bool enabled);
  // Kept above every other window of the desktop while it is shown.
  bool stayOnTop = false;
  // Back above the topmost windows that came up or were clicked since it was
  // shown, without taking the keyboard from the program the user is in.
  void KeepInSight();

  // The user asks to close: the close box, Alt+F4, the system menu's close,
  // or another program's close request addressed to this window alone.
  void UserClose();
  // When set, what such a request does in place of Close (a dialog whose
  // close means something else than its program's own Close).
  std::function<void()> OnUserClose;
  // Every request to close: the program's own, the close box, the system menu.
  // A modal form just ends its loop with the cancel result. Otherwise
  // OnCloseQuery may refuse; if not, OnClose runs and the application
  // closes the window (the main form's close ends the message loop).
  // A close that a nested loop has completed meanwhile (the executor closing
  // the window while the close guard's question was open) is not done again.
  void Close();
  bool Closed() const { return closed_; }
  // The system asks before a log-off or shutdown: the same OnCloseQuery.
  bool CloseQuery();

  bool IsModal() const { return modal_; }
  ModalResult modalResult() const { return modalResult_; }
  void SetModalResult(ModalResult result) { modalResult_ = result; }
  // Shows the form modally: the program's other windows take no input, the
  // message loop (timer ticks included) keeps running, and the call returns
  // the modal result once one is set.
  ModalResult ShowModal();
  void Show();
  bool Showing() const { return showing_; }

  // The application object the form belongs to (set by it).
  void AttachApplication(Application* app) { app_ = app; }
  Application* application() const { return app_; }
  void SetModalState(bool modal) { modal_ = modal; }
  void SetShowing(bool showing) { showing_ = showing; }
  // OnShow runs on the first showing only.
  void RunShowOnce();

 private:
  Application* app_ = nullptr;
  bool modal_ = false;
  bool showing_ = false;
  bool shownOnce_ = false;
  bool closed_ = false;
  bool closeBox_ = true;
  Control* active_ = nullptr;
  Control* home_ = nullptr;
  Control* refused_ = nullptr;  // where a click's focus was taken back from
  bool displaced_ = false;      // the program moved the focus away from home

  void MoveFocus(Control* target);
  Control* FallbackFocus();
  ModalResult modalResult_ = ModalResult::None;
};

enum class WarningAnswer { OK, Cancel };

// The platform's application object and its native window manager.
class Application {
 public:
  virtual ~Application() = default;

  virtual void Initialize() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Runs the form's OnCreate, then gives it a native window unless the program
  // has been terminated meanwhile. The first form created is the main form.
  virtual void CreateForm(Form& form) = 0;
  // Shows the main form as the start-up show command says and runs the message
  // loop until the main form has closed or Terminate was called.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;

  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  // Raised on every minimize of the application (the minimize box, the
  // taskbar, Minimize(), a start minimized).
  std::function<void()> OnMinimize;
  // Raised when the shell has started anew (after Explorer restarted) and
  // the notification area is empty.
  std::function<void()> OnTaskbarCreated;
  // Raised when the program was started again while it runs (the second
  // copy ends at once and asks this one to show itself).
  std::function<void()> OnStartedAgain;
  // Raised when a copy started with /cancel asks this one to stop what
  // waits; answers whether something was stopped.
  std::function<bool()> OnCancelRequested;
  // The program's window in front (a dialog or a box while one is up, else
  // the main window) comes to the front, the main window restored first
  // when it is minimized.
  virtual void BringToFront() = 0;
  // A form's window on the screen, in its normal (not minimized) place.
  virtual Rect BoundsOf(const Form& form) const = 0;

  // The window behind the taskbar button and a form's own window, as opaque
  // handles for the OS port.
  virtual std::uintptr_t Handle() const = 0;
  virtual std::uintptr_t WindowHandle(const Form& form) const = 0;

  // The plain message box: caption the application title, no icon, one "OK".
  virtual void ShowMessage(const std::string& text) = 0;
  // The error box in which the platform reports an error: caption the
  // application title, the error icon, one "OK"; a full stop is added.
  virtual void ShowError(const std::string& text) = 0;
  // The warning box: warning icon, "OK" (default) and "キャンセル".
  virtual WarningAnswer WarningBox(const std::string& caption, const std::string& text) = 0;

  // Opens the menu at a point of the screen for the form's window (brought
  // to the foreground first, so that a click elsewhere closes the menu) and
  // runs the chosen item's handler once the menu is gone; nothing when the
  // user closes it without a choice.
  virtual void ShowPopupMenu(Form& owner, PopupMenu& menu, int x, int y) = 0;

  // A shown form that stays on top goes above every other topmost window
  // again, without being activated; while another program has the focus,
  // its taskbar button flashes.
  virtual void KeepInSight(Form& form) = 0;

  // Who has the foreground now.
  virtual Foreground InFront() const = 0;
  // Whether a window coming up now may take the foreground and the keyboard
  // (foreground.h): not when it comes by the program's own doing while
  // another program is in front.
  bool MayTakeForeground() const { return ui::MayTakeForeground(byItself_ > 0, InFront()); }
  // While one lives, the windows that come up come by the program's own
  // doing, not at the user's request (the target's tick, a wake).
  class ByItself {
   public:
    explicit ByItself(Application& app) : app_(app) { ++app_.byItself_; }
    ~ByItself() { --app_.byItself_; }
    ByItself(const ByItself&) = delete;
    ByItself& operator=(const ByItself&) = delete;

   private:
    Application& app_;
  };

  // The warning box that is open is answered as if the user had pressed the
  // button of `answer`, once the handler running in its loop returns;
  // nothing when none is open.
  virtual void WithdrawWarning(WarningAnswer answer) = 0;

  // Form services used by Form.
  virtual ModalResult ShowModal(Form& form) = 0;
  virtual void ShowForm(Form& form) = 0;
  virtual void CloseForm(Form& form) = 0;  // after OnClose: hide or end the loop

 private:
  int byItself_ = 0;
};

}  // namespace nocturo::ui
