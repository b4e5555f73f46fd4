#include "nocturo.h"

#include "core/command_line.h"
#include "core/command_switches.h"
#include "main/Untnocturo.h"

namespace nocturo {
namespace {

// A wake given with its date must come after the target it wakes from: a
// line that says otherwise is refused with the others.
std::optional<CommandLineError> WakeBeforeTarget(OsPort& os, const CommandRequest& request) {
  if (!request.wake || !request.wake->hasDate || !request.HasMoment()) return std::nullopt;
  const TDateTime now = SystemTimeToDateTime(os.GetLocalTime());
  const TDateTime target =
      request.at
          ? ResolveSwitchMoment(*request.at, now)
          : FromMilliseconds(ToMilliseconds(now) + std::int64_t{*request.inMinutes} * kMsPerMinute);
  if (ToMilliseconds(ResolveSwitchMoment(*request.wake, target)) > ToMilliseconds(target))
    return std::nullopt;
  return CommandLineError{"/wake", "予定時刻より後の日時（/wake YYYY/MM/DD H:MM）"};
}

int RefuseCommandLine(ui::Application& app, const CommandLineError& error) {
  app.Initialize();
  app.SetTitle(kAppTitle);
  app.ShowMessage(CommandLineErrorMessage(error));
  return kExitBadCommandLine;
}

}  // namespace

int RunNocturo(OsPort& os, ui::Application& app) {
  // A line that does not read is said so before anything else, whether a
  // copy runs or not: nothing is armed for it.
  ParsedCommandLine line = ParseCommandLine(SplitCommandLine(os.CommandLine()), ActionSwitches());
  if (!line.error) line.error = WakeBeforeTarget(os, line.request);
  if (line.error) return RefuseCommandLine(app, *line.error);

  // The guard is the named mutex's existence; nobody ever waits on it.
  Handle mutex = os.OpenMutexA(kMutexAllAccess, false, kMutexName);
  if (line.request.cancel) {
    // Started only to stop the running copy's schedule: it ends at once.
    if (mutex == kNullHandle) return kExitNothingWaiting;
    os.CloseHandle(mutex);
    return os.CancelRunningCopy() ? kExitDone : kExitNothingWaiting;
  }
  // A second start ends at once, never arming, acting or writing anything;
  // the user started it to get at the program, so the running copy's window
  // comes back (from the tray, say, where the keyboard cannot reach it).
  if (mutex != kNullHandle) {
    os.CloseHandle(mutex);
    os.ShowRunningCopy();
    return kExitAlreadyRunning;
  }
  mutex = os.CreateMutexA(false, kMutexName);
  // A copy started at the same instant may have created it between the two
  // calls: then that copy runs and this one ends like any second copy.
  if (mutex != kNullHandle && os.GetLastError() == kErrorAlreadyExists) {
    os.CloseHandle(mutex);
    os.ShowRunningCopy();
    return kExitAlreadyRunning;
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
  return kExitDone;
}

}  // namespace nocturo
