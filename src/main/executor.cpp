// Carrying out the chosen action, and ending the shell before a 9x power-off.
#include "core/command_line.h"
#include "main/Untnocturo.h"
#include "platform/port_handle.h"

namespace nocturo {

void Tfrmnocturo::shutdown() {
  // Only the two families the program knows have a road to the action. Any
  // other value means no platform check vetted this window: no power call
  // on a guess, the program ends as on an unsupported platform.
  if (OSType != "NT" && OSType != "9x") {
    app_.ShowMessage(kUnsupportedMessage);
    Close();
    return;
  }

  // The checked radio button decides, and its row says what to ask of the
  // system on this family. With none checked, or for a row that asks
  // nothing here (the hidden power-off), nothing is carried out: an earlier
  // choice that the window no longer shows is no choice.
  const Action* chosen = ChosenAction();
  if (!chosen) return;
  const SystemRequest& request = *RequestHere(*chosen);
  if (request.call == SystemRequest::Call::None) return;
  ActionCode = chosen->code;

  const bool force = request.forced && Chk01.Checked();
  const bool wake = request.wakeTimer && ChkWake.Checked();

  if (OSType == "NT") {
    Handle opened = kNullHandle;
    if (!os_.OpenProcessToken(os_.GetCurrentProcess(), kTokenAdjustPrivileges | kTokenQuery,
                              opened))
      opened = kNullHandle;
    // A failed step does not stop the action. The privilege stays with the
    // process; its token is not needed again.
    PortHandle token(os_, opened);
    TokenPrivileges privilege;
    privilege.PrivilegeCount = 1;
    os_.LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", privilege.luid);
    privilege.Attributes = kSePrivilegeEnabled;
    TokenPrivileges previous;
    std::uint32_t returnLength = 0;
    os_.AdjustTokenPrivileges(token.Get(), false, privilege, kTokenPrivilegesOneSize, &previous,
                              &returnLength);
  }

  bool done = true;
  std::uint32_t error = 0;
  if (request.call == SystemRequest::Call::ExitWindowsEx) {
    if (request.endsShellFirst) expkill();
    done = os_.ExitWindowsEx(request.exitFlags + (force ? kEwxForce : 0), request.exitReason);
    if (!done) error = os_.GetLastError();
  } else {
    PortHandle timer(os_, kNullHandle);
    TDateTime wakeMoment = 0;
    bool wakeIgnored = false;
    if (wake) {
      // The wake moment is the wake pickers' date with their hour and
      // minute, on a whole minute, in local time.
      const SystemTime date = DecodeDateTime(DTPWakeDate.Value());
      const SystemTime time = DecodeDateTime(DTPWakeTime.Value());
      SystemTime st;
      st.wYear = date.wYear;
      st.wMonth = date.wMonth;
      st.wDay = date.wDay;
      st.wHour = time.wHour;
      st.wMinute = time.wMinute;
      FileTime local, utc;
      os_.SystemTimeToFileTime(st, local);
      os_.LocalFileTimeToFileTime(local, utc);
      timer.Reset(os_.CreateWaitableTimerA(false));
      // A system that will not wake for the timer takes it all the same and
      // says so only in the last error. Told after the sleep: a box now
      // would hold the sleep up.
      if (os_.SetWaitableTimer(timer.Get(), utc.AsInt64(), 0, true)) {
        const std::uint32_t e = os_.GetLastError();
        wakeIgnored = e == kErrorNotSupported || e == kErrorTimerResumeIgnored;
      }
      wakeMoment = SystemTimeToDateTime(st);
    }

    if (request.call == SystemRequest::Call::DisplayOff) {
      // Modern Standby begins as the display goes off, and the program goes
      // on at once: the system gives no answer to examine. A wake timer
      // lives only as long as its handle, so the program stays, paused in
      // the standby, until the timer has woken the machine.
      os_.TurnDisplayOff(app_.WindowHandle(*this));
      if (timer) {
        AwaitStandbyWake(timer.Release(), wakeMoment, wakeIgnored);
        return;
      }
      Close();
      return;
    }
    if (request.call == SystemRequest::Call::SetSystemPowerState)
      done = os_.SetSystemPowerState(true, force);
    else
      done = os_.SetSuspendState(request.hibernate, force, false);
    if (!done) error = os_.GetLastError();

    // Back from sleep: let the timer fire, and wake the display.
    if (wake) {
      os_.WaitForSingleObject(timer.Get(), 1000);
      os_.SetThreadExecutionState(kEsSystemRequired | kEsDisplayRequired);
    }
    timer.Close();
    if (done && wakeIgnored) WakeIgnored(wakeMoment);
  }

  // A refused action must not pass for a done one.
  if (!done)
    app_.ShowMessage(std::string(chosen->label) + "できませんでした。\n" + os_.ErrorText(error));

  Close();
}

void Tfrmnocturo::expkill() {
  const PortHandle snapshot(os_, os_.CreateToolhelp32Snapshot(kTh32csSnapProcess, 0));
  if (!snapshot) return;

  ProcessEntry entry;
  entry.dwSize = kProcessEntry32Size;
  bool more = os_.Process32First(snapshot.Get(), entry);
  while (more) {
    // ASCII letters alone: the name is bytes of the ANSI code page.
    const std::string name = LowerAscii(entry.szExeFile);
    if (name.find("explorer") != std::string::npos) {
      const PortHandle process(os_, os_.OpenProcess(kProcessTerminate, false, entry.th32ProcessID));
      if (process) os_.TerminateProcess(process.Get(), 0);
    }
    entry.dwSize = kProcessEntry32Size;
    more = os_.Process32Next(snapshot.Get(), entry);
  }
}

}  // namespace nocturo
