// What a form's window and its controls ask of the application object that
// made them: the resources they share, and a say in the main window's life.
// The application object implements it; forms/ and controls/ know no more
// of it than this.
#pragma once

#include <windows.h>

#include "ui/form.h"

namespace nocturo::win32 {

class Fonts;
class ProgramIcons;

class FormHost {
 public:
  // Where errors that escape a handler are shown, and the main window restored.
  virtual ui::Application& Application() = 0;
  virtual HINSTANCE Instance() const = 0;
  virtual Fonts& ControlFonts() = 0;
  virtual ProgramIcons& Icons() = 0;

  virtual bool IsMainForm(const ui::Form& form) const = 0;
  // Every minimize of the main window (the box, the system menu, the
  // taskbar, Minimize()) and every other size it takes.
  virtual void MainWindowMinimized() = 0;
  virtual void MainWindowNotMinimized() = 0;
  // The shell's broadcast after it has started anew.
  virtual bool IsTaskbarCreated(UINT message) const = 0;
  virtual void TaskbarCreated() = 0;
  // A second start of the program asked this copy to show itself.
  virtual bool IsStartedAgain(UINT message) const = 0;
  virtual void StartedAgain() = 0;
  // A copy started with /cancel asked this one to stop what waits; true when
  // something was stopped.
  virtual bool IsCancelRequest(UINT message) const = 0;
  virtual bool CancelRequested() = 0;

 protected:
  ~FormHost() = default;
};

}  // namespace nocturo::win32
