// The executor: the exact system calls for each action, family and option,
// the refused action, and ending the shell before a 9x power-off.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace nocturo::testing {
namespace {

using Calls = std::vector<std::string>;

// Takes the left list by value, so the append works on a copy and shared constants such as
// kPrivilege keep their contents from row to row. The order of the operands is the order in which
// the calls are expected.
Calls operator+(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The calls that come before the action itself on NT, whatever the action. The token is opened,
// used for the adjustment and closed again, so its handle 0x7000 must be gone before the exit or
// suspend call appears.
const Calls kPrivilege = {
    "GetCurrentProcess()",
    "OpenProcessToken(current, 0x28)",
    "LookupPrivilegeValueA(NULL, \"SeShutdownPrivilege\")",
    "AdjustTokenPrivileges(0x7000, FALSE, {1, SeShutdownPrivilege, 2}, 16, prev, len=0)",
    "CloseHandle(0x7000)",
};

// 2024-05-01 06:45:00 as a local FILETIME, and the same moment in UTC with
// the fake's offset of nine hours (2024-04-30 21:45:00Z).
constexpr const char* kWakeLocal = "133590195000000000";
// FILETIME counts units of 100 ns, so nine hours are 32400 s * 10,000,000 = 324000000000, which is
// exactly kWakeLocal minus this value.
constexpr const char* kWakeUtc = "133589871000000000";

// Only the text of the system time varies here. The two FILETIME values are fixed to 2024-05-01
// 06:45, so a case with another wake moment needs constants of its own. The last TRUE asks the
// system to resume from sleep when the timer is due.
Calls WakeTimerSet(const char* systemTime) {
  return {std::string("SystemTimeToFileTime(") + systemTime + ")",
          std::string("LocalFileTimeToFileTime(") + kWakeLocal + ")",
          "CreateWaitableTimerA(NULL, FALSE, NULL)",
          std::string("SetWaitableTimer(0x7100, ") + kWakeUtc + ", 0, NULL, NULL, TRUE)"};
}

// Expected after the suspend call has returned. The timer's handle has to stay open across the
// sleep, because a timer whose last handle is closed is gone and could not wake the machine; that
// is why the close stands at the very end, after a wait of at most one second.
const Calls kAfterWake = {"WaitForSingleObject(0x7100, 1000)", "SetThreadExecutionState(3)",
                          "CloseHandle(0x7100)"};

// Rows are filled by position. force and wake are neighbours of the same type, so swapping them
// would still compile and quietly test another case.
struct ExecRow {
  const char* name;
  bool nt;
  const char* radio;
  bool force;
  bool wake;
  // The complete list in order, not a selection: one call too many, too few or out of place fails
  // the row.
  Calls calls;
  const char* actionCode;  // ActionCode afterwards
};
// GoogleTest finds this through the row's namespace and prints the case name; without it a failing
// row would be shown as raw bytes.
void PrintTo(const ExecRow& r, std::ostream* os) { *os << r.name; }

// Joins the window fixture with the row parameter, so each row starts from a fresh window, system
// and application fake.
class ExecutorCalls : public WindowTest, public ::testing::WithParamInterface<ExecRow> {};

// Sets the window up as the row says, drops what the start-up logged, runs the action directly
// instead of waiting for the schedule, and compares the log as it stood when the window closed.
TEST_P(ExecutorCalls, MakesExactlyTheseCallsThenClosesTheWindow) {
  const ExecRow& row = GetParam();
  // Has to come before the window is shown, since the start-up sequence asks for the system
  // version.
  if (!row.nt) On9x();
  Tfrmnocturo& w = Shown();
  // The row names the button as text. The result is dereferenced and cast without a check, so the
  // name must belong to an existing radio button of the main window.
  static_cast<ui::RadioButton&>(*ui::FindControl(w, row.radio)).SetChecked(true);
  w.Chk01.SetChecked(row.force);
  w.ChkWake.SetChecked(row.wake);
  // The wake pickers: 2024/05/01, 06:45 and some seconds that do not count.
  w.DTPWakeDate.SetValue(At(2024, 5, 1, 6, 45, 30));
  // Both pickers get the same moment here, so these rows cannot tell which one supplies the date
  // and which the time; a test of its own further down does that.
  w.DTPWakeTime.SetValue(At(2024, 5, 1, 6, 45, 30));
  // Start-up has already made calls of its own. Without clearing both logs the exact comparisons
  // below would fail on them.
  os.calls.clear();
  app.events.clear();

  w.shutdown();

  // Every call is made before the window closes.
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(*callsAtClose, row.calls);
  EXPECT_EQ(w.ActionCode, row.actionCode);
  // A successful action shows no message: closing the window is the single event.
  EXPECT_EQ(app.events, std::vector<std::string>{"Closed: frmnocturo"});
}

// On NT the force option adds 4 to the exit flags: 8 becomes 12 for a shutdown, 0 becomes 4 for a
// logoff, 2 becomes 6 for a reboot. For SetSuspendState the first argument tells hibernation
// (TRUE) from suspend (FALSE) and the second carries the force option.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecutorCalls,
    ::testing::Values(ExecRow{"NT_Shutdown_Force", true, "RB02", true, false,
                              kPrivilege + Calls{"ExitWindowsEx(12, 0x80000000)"}, "shutdown"},
                      ExecRow{"NT_Shutdown", true, "RB02", false, false,
                              kPrivilege + Calls{"ExitWindowsEx(8, 0x80000000)"}, "shutdown"},
                      ExecRow{"NT_Logoff_Force", true, "RB01", true, false,
                              kPrivilege + Calls{"ExitWindowsEx(4, 0x80000000)"}, "logoff"},
                      ExecRow{"NT_Logoff", true, "RB01", false, false,
                              kPrivilege + Calls{"ExitWindowsEx(0, 0x80000000)"}, "logoff"},
                      ExecRow{"NT_Reboot", true, "RB04", false, false,
                              kPrivilege + Calls{"ExitWindowsEx(2, 0x80000000)"}, "reboot"},
                      ExecRow{"NT_Reboot_Force", true, "RB04", true, false,
                              kPrivilege + Calls{"ExitWindowsEx(6, 0x80000000)"}, "reboot"},
                      // A wake timer is for sleeping only.
                      ExecRow{"NT_Shutdown_WakeChecked", true, "RB02", false, true,
                              kPrivilege + Calls{"ExitWindowsEx(8, 0x80000000)"}, "shutdown"},
                      // 9x: no privilege, never forced; the shell goes before a power-off.
                      ExecRow{"Win9x_Shutdown_Force", false, "RB02", true, false,
                              Calls{"CreateToolhelp32Snapshot(2, 0)",
                                    "Process32First(0x7200, size 296)", "CloseHandle(0x7200)",
                                    "ExitWindowsEx(9, 0)"},
                              "shutdown"},
                      ExecRow{"Win9x_Reboot_Force", false, "RB04", true, false,
                              Calls{"ExitWindowsEx(2, 0)"}, "reboot"},
                      ExecRow{"Win9x_Reboot", false, "RB04", false, false,
                              Calls{"ExitWindowsEx(2, 0)"}, "reboot"},
                      ExecRow{"Win9x_Logoff_Force", false, "RB01", true, false,
                              Calls{"ExitWindowsEx(0, 0)"}, "logoff"},
                      // 9x suspend: the force option counts, the wake option does not.
                      ExecRow{"Win9x_Suspend_Force_WakeChecked", false, "RB05", true, true,
                              Calls{"SetSystemPowerState(TRUE, TRUE)"}, "suspend"},
                      ExecRow{"Win9x_Suspend", false, "RB05", false, false,
                              Calls{"SetSystemPowerState(TRUE, FALSE)"}, "suspend"},
                      // Hibernation is not offered on 9x, but a checked RB06 still asks for it.
                      ExecRow{"Win9x_Hibernation_Force", false, "RB06", true, false,
                              Calls{"SetSuspendState(TRUE, TRUE, FALSE)"}, "hibernation"},
                      ExecRow{"NT_Suspend", true, "RB05", false, false,
                              kPrivilege + Calls{"SetSuspendState(FALSE, FALSE, FALSE)"},
                              "suspend"},
                      ExecRow{"NT_Suspend_Force", true, "RB05", true, false,
                              kPrivilege + Calls{"SetSuspendState(FALSE, TRUE, FALSE)"}, "suspend"},
                      ExecRow{"NT_Hibernation", true, "RB06", false, false,
                              kPrivilege + Calls{"SetSuspendState(TRUE, FALSE, FALSE)"},
                              "hibernation"},
                      // The wake moment on a whole minute, local time converted to UTC.
                      ExecRow{"NT_Hibernation_Force_Wake", true, "RB06", true, true,
                              kPrivilege + WakeTimerSet("2024-05-01 06:45:00.000") +
                                  Calls{"SetSuspendState(TRUE, TRUE, FALSE)"} + kAfterWake,
                              "hibernation"},
                      ExecRow{"NT_Suspend_Wake", true, "RB05", false, true,
                              kPrivilege + WakeTimerSet("2024-05-01 06:45:00.000") +
                                  Calls{"SetSuspendState(FALSE, FALSE, FALSE)"} + kAfterWake,
                              "suspend"}),
    [](const auto& info) { return std::string(info.param.name); });

using Executor = WindowTest;

// No radio button checked (the capability rule took the default's away): an
// earlier choice the window no longer shows is not carried out.
TEST_F(Executor, NoRadioCheckedCarriesNothingOut) {
  Tfrmnocturo& w = Shown();
  // Planted on purpose: if shutdown() fell back on the stored code, a reboot call would turn up in
  // the log, which must stay empty.
  w.ActionCode = "reboot";
  for (ui::RadioButton* rb : {&w.RB01, &w.RB02, &w.RB04, &w.RB05, &w.RB06}) rb->SetChecked(false);
  os.calls.clear();
  app.events.clear();

  w.shutdown();

  EXPECT_EQ(os.calls, Calls{});
  EXPECT_EQ(app.events, std::vector<std::string>{});
  // With nothing to carry out the window also stays open, unlike after a refused action, which
  // closes it.
  EXPECT_FALSE(app.mainClosed);
}

// The reverse of the case above: a button is checked and the stored code disagrees. The button
// wins, and the code is brought into line with it.
TEST_F(Executor, CheckedRadioOverridesAStaleCode) {
  Tfrmnocturo& w = Shown();
  w.RB04.SetChecked(true);
  w.ActionCode = "logoff";
  w.shutdown();
  EXPECT_EQ(w.ActionCode, "reboot");
  // 6 is the reboot flag 2 plus 4 for force. The test does not touch the force box, so this also
  // shows that the window starts with it checked.
  EXPECT_TRUE(Contains(os.calls, "ExitWindowsEx(6, 0x80000000)"));
}

TEST_F(Executor, WakeDateFromTheDatePickerHourAndMinuteFromTheTimePicker) {
  Tfrmnocturo& w = Shown();
  Choose(w.RB06);
  w.ChkWake.SetChecked(true);
  // Each picker carries a part that must be ignored: 23:59:59 here, and 9 May with 30.999 seconds
  // in the other. Only 1 May from this one and 06:45 from the other may reach the timer.
  w.DTPWakeDate.SetValue(At(2024, 5, 1, 23, 59, 59));
  w.DTPWakeTime.SetValue(At(2024, 5, 9, 6, 45, 30, 999));
  os.calls.clear();

  w.shutdown();

  EXPECT_TRUE(Contains(os.calls, "SystemTimeToFileTime(2024-05-01 06:45:00.000)"));
  // Checks the converted value as well, so that the moment handed to the timer is the UTC one and
  // not the local one.
  EXPECT_TRUE(Contains(
      os.calls, std::string("SetWaitableTimer(0x7100, ") + kWakeUtc + ", 0, NULL, NULL, TRUE)"));
}

TEST_F(Executor, NineXShutdownEndsTheShellBeforePowerOff) {
  On9x();
  Tfrmnocturo& w = Shown();
  // The fake builds a process handle from the id, 0x8000 + 12 = 0x800C, which ties the terminate
  // and close calls below to this entry.
  os.processes = {{0, 12, "EXPLORER.EXE"}};
  os.calls.clear();

  w.shutdown();

  ASSERT_TRUE(callsAtClose.has_value());
  // The snapshot is walked to its end and closed before the exit call, so the shell is already
  // gone when the power-off is asked for.
  EXPECT_EQ(*callsAtClose, (Calls{"CreateToolhelp32Snapshot(2, 0)",
                                  "Process32First(0x7200, size 296)", "OpenProcess(1, FALSE, 12)",
                                  "TerminateProcess(0x800C, 0)", "CloseHandle(0x800C)",
                                  "Process32Next(0x7200, size 296)", "CloseHandle(0x7200)",
                                  "ExitWindowsEx(9, 0)"}));
}

// ------------------------------------------------------------ refused action

struct RefusedRow {
  const char* name;
  bool nt;
  const char* radio;
  // The call that must have been made and refused. It is checked first, so that the message is
  // known to belong to the intended action.
  const char* refusedCall;
  const char* label;
};
void PrintTo(const RefusedRow& r, std::ostream* os) { *os << r.name; }

class RefusedAction : public WindowTest, public ::testing::WithParamInterface<RefusedRow> {};

// A refusal does not keep the program running: the user sees one message with the action's name
// and the system's reason, and after it the window closes as it does on success.
TEST_P(RefusedAction, IsReportedWithTheSystemsReasonThenTheWindowCloses) {
  const RefusedRow& row = GetParam();
  if (!row.nt) On9x();
  // All three ways to act are refused at once, so a row need not say which one its action uses.
  os.exitWindowsResult = os.suspendResult = os.systemPowerResult = false;
  Tfrmnocturo& w = Shown();
  static_cast<ui::RadioButton&>(*ui::FindControl(w, row.radio)).SetChecked(true);

  w.shutdown();

  ASSERT_TRUE(Contains(os.calls, row.refusedCall));
  // Exactly a message and the closing, in that order. The size is asserted because the lines below
  // index both entries.
  ASSERT_EQ(app.events.size(), 2u);
  const std::string& message = app.events[0];
  EXPECT_EQ(message.rfind("ShowMessage: ", 0), 0u) << message;
  EXPECT_NE(message.find(row.label), std::string::npos) << message;
  EXPECT_NE(message.find(os.ErrorText(os.failureError)), std::string::npos) << message;
  EXPECT_EQ(app.events[1], "Closed: frmnocturo");
}

// The force box is left as the window starts, checked, so the NT exit rows expect the flags with 4
// added (8 + 4 = 12), while the 9x reboot keeps its plain 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAction,
    ::testing::Values(
        RefusedRow{"NT_Shutdown", true, "RB02", "ExitWindowsEx(12, 0x80000000)", "シャットダウン"},
        RefusedRow{"NT_Logoff", true, "RB01", "ExitWindowsEx(4, 0x80000000)", "ログオフ"},
        RefusedRow{"Win9x_Reboot", false, "RB04", "ExitWindowsEx(2, 0)", "再起動"},
        RefusedRow{"NT_Suspend", true, "RB05", "SetSuspendState(FALSE, TRUE, FALSE)", "サスペンド"},
        RefusedRow{"NT_Hibernation", true, "RB06", "SetSuspendState(TRUE, TRUE, FALSE)", "休止"},
        RefusedRow{"Win9x_Suspend", false, "RB05", "SetSystemPowerState(TRUE, TRUE)",
                   "サスペンド"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Executor, RefusalReasonIsTheSystemsTextForItsCode) {
  os.exitWindowsResult = false;
  // A code chosen by the test shows that the reason is looked up from the error the system
  // reported and is not a fixed sentence.
  os.failureError = 1190;
  Tfrmnocturo& w = Shown();
  w.shutdown();
  ASSERT_FALSE(app.events.empty());
  EXPECT_NE(app.events[0].find("エラー 1190"), std::string::npos) << app.events[0];
}

// The timer is set before the suspend is asked for, so a refusal leaves an open handle behind
// unless the clean-up runs on that path too.
TEST_F(Executor, RefusedWakeStillClosesTheTimer) {
  os.suspendResult = false;
  Tfrmnocturo& w = Shown();
  Choose(w.RB05);
  w.ChkWake.SetChecked(true);
  w.shutdown();
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(callsAtClose->back(), "CloseHandle(0x7100)");
  EXPECT_EQ(app.events.back(), "Closed: frmnocturo");
}

// Without the process's token the privilege cannot be asked for; the action
// is still asked for (the system then answers), and no token is closed.
TEST_F(Executor, ARefusedTokenStillAsksForTheActionAndClosesNoToken) {
  // The failed open leaves a null token. The adjustment is still attempted with it, hence the 0x0
  // below, but there is no CloseHandle as in kPrivilege, because nothing was opened.
  os.tokenRefused = true;
  Tfrmnocturo& w = Shown();
  Choose(w.RB02);
  w.shutdown();
  ASSERT_TRUE(callsAtClose.has_value());
  EXPECT_EQ(*callsAtClose,
            (Calls{"GetCurrentProcess()", "OpenProcessToken(current, 0x28)",
                   "LookupPrivilegeValueA(NULL, \"SeShutdownPrivilege\")",
                   "AdjustTokenPrivileges(0x0, FALSE, {1, SeShutdownPrivilege, 2}, 16, prev, len=0)",
                   "ExitWindowsEx(12, 0x80000000)"}));
}

// ------------------------------------------------------------ shell termination

struct KillRow {
  const char* name;
  bool toolhelp;
  // What the snapshot reports, in walking order. The second number of an entry is the process id,
  // the one passed to OpenProcess.
  std::vector<ProcessEntry> processes;
  // Process ids whose opening fails. Such an entry leaves just its OpenProcess call in the log,
  // with no terminate and no close, and the walk goes on.
  std::vector<std::uint32_t> unopenable;
  Calls calls;
};
void PrintTo(const KillRow& r, std::ostream* os) { *os << r.name; }

class ShellTermination : public WindowTest, public ::testing::WithParamInterface<KillRow> {};

// Calls expkill() directly on a window that was constructed but not shown. The log is not cleared
// first, so the rows rely on construction making no system calls, and no exit call follows the
// walk.
TEST_P(ShellTermination, EndsEveryExplorerProcessOnce) {
  const KillRow& row = GetParam();
  On9x();
  os.toolhelpAvailable = row.toolhelp;
  os.processes = row.processes;
  os.unopenable = row.unopenable;
  Tfrmnocturo& w = Constructed();
  w.expkill();
  EXPECT_EQ(os.calls, row.calls);
}

const std::string kSnap = "CreateToolhelp32Snapshot(2, 0)";
const std::string kFirst = "Process32First(0x7200, size 296)";
// Asked once after every entry, the last one included, since only a failing call ends the walk:
// four processes give one first call and four of these.
const std::string kNext = "Process32Next(0x7200, size 296)";
const std::string kCloseSnap = "CloseHandle(0x7200)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellTermination,
    ::testing::Values(
        KillRow{"ShellsEndedOthersLeft",
                true,
                {{0, 4, "MSGSRV32.EXE"},
                 {0, 12, "C:\\WINDOWS\\EXPLORER.EXE"},
                 {0, 16, "IEXPLORE.EXE"},
                 {0, 20, "Explorer.exe"}},
                {},
                {kSnap, kFirst, kNext, "OpenProcess(1, FALSE, 12)", "TerminateProcess(0x800C, 0)",
                 "CloseHandle(0x800C)", kNext, kNext, "OpenProcess(1, FALSE, 20)",
                 "TerminateProcess(0x8014, 0)", "CloseHandle(0x8014)", kNext, kCloseSnap}},
        KillRow{"FirstEntryMatches",
                true,
                {{0, 12, "EXPLORER.EXE"}, {0, 16, "KERNEL32.DLL"}},
                {},
                {kSnap, kFirst, "OpenProcess(1, FALSE, 12)", "TerminateProcess(0x800C, 0)",
                 "CloseHandle(0x800C)", kNext, kNext, kCloseSnap}},
        // The whole reported name counts, folders included.
        KillRow{"FolderNamedExplorer",
                true,
                {{0, 24, "C:\\PROGRAM FILES\\INTERNET EXPLORER\\IEXPLORE.EXE"}},
                {},
                {kSnap, kFirst, "OpenProcess(1, FALSE, 24)", "TerminateProcess(0x8018, 0)",
                 "CloseHandle(0x8018)", kNext, kCloseSnap}},
        KillRow{"NoMatchWalksAll",
                true,
                {{0, 4, "MSGSRV32.EXE"}, {0, 16, "IEXPLORE.EXE"}, {0, 8, "EXPLORE.EXE"}},
                {},
                {kSnap, kFirst, kNext, kNext, kNext, kCloseSnap}},
        KillRow{"UnopenableSkipped",
                true,
                {{0, 12, "EXPLORER.EXE"}, {0, 20, "Explorer.exe"}},
                {12},
                {kSnap, kFirst, "OpenProcess(1, FALSE, 12)", kNext, "OpenProcess(1, FALSE, 20)",
                 "TerminateProcess(0x8014, 0)", "CloseHandle(0x8014)", kNext, kCloseSnap}},
        KillRow{"NoSnapshot", false, {{0, 12, "EXPLORER.EXE"}}, {}, {kSnap}},
        KillRow{"EmptySnapshot", true, {}, {}, {kSnap, kFirst, kCloseSnap}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nocturo::testing
