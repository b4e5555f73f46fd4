#include "nocturo.h"

#include "main/Untnocturo.h"

namespace nocturo {

int RunNocturo(OsPort& os, ui::Application& app) {
  // The guard is the named mutex's existence; nobody ever waits on it.
  // A second start ends at once, never arming, acting or writing anything;
  // the user started it to get at the program, so the running copy's window
  // comes back (from the tray, say, where the keyboard cannot reach it).
  Handle mutex = os.OpenMutexA(kMutexAllAccess, false, kMutexName);
  if (mutex != kNullHandle) {
    os.CloseHandle(mutex);
    os.ShowRunningCopy();
    return 0;
  }
  mutex = os.CreateMutexA(false, kMutexName);
  // A copy started at the same instant may have created it between the two
  // calls: then that copy runs and this one ends like any second copy.
  if (mutex != kNullHandle && os.GetLastError() == kErrorAlreadyExists) {
    os.CloseHandle(mutex);
    os.ShowRunningCopy();
    return 0;
  }

  app.Initialize();
  app.SetTitle(kAppTitle);
  {
    Tfrmnocturo form(app, os);
    frmnocturo = &form;
    app.CreateForm(form);
    app.Run();
    frmnocturo = nullptr;
  }
  os.ReleaseMutex(mutex);
  // The handle stays open: the system closes it, and removes the name, when
  // the process ends.
  return 0;
}

}  // namespace nocturo
