// What the conditions besides the moment read while a schedule waits: the
// user's last input, the network's byte counters, the battery, and the
// programs with a window for the user to choose from. Each is one read at a
// tick (the interface table once in five seconds); nothing here runs unless
// such a condition is chosen.
// The interface table (MIB_IF_TABLE2) is declared for Vista and later only;
// its functions are looked up at run time, so no import depends on this.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
// The socket headers go before windows.h, which would pull in the old ones.
#include <winsock2.h>
#include <ws2ipdef.h>
// After them.
#include <windows.h>
// The interface table wants the Windows and socket types first.
#include <iphlpapi.h>
#include <netioapi.h>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/port/os_port_win32.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

static_assert(kSynchronize == SYNCHRONIZE);
static_assert(kWaitObject0 == WAIT_OBJECT_0);
static_assert(kBatteryFlagNoBattery == BATTERY_FLAG_NO_BATTERY);
static_assert(kBatteryPercentUnknown == BATTERY_PERCENTAGE_UNKNOWN);

namespace {

using GetIfTable2Fn = DWORD(WINAPI*)(PMIB_IF_TABLE2*);
using FreeMibTableFn = VOID(WINAPI*)(PVOID);

}  // namespace

std::optional<std::uint32_t> Win32OsPort::IdleMilliseconds() {
  LASTINPUTINFO info{};
  info.cbSize = sizeof info;
  if (!::GetLastInputInfo(&info)) return std::nullopt;
  // Both are the same 32-bit tick count: the difference is right across its
  // wrap after 49.7 days.
  return static_cast<std::uint32_t>(::GetTickCount() - info.dwTime);
}

std::optional<std::uint64_t> Win32OsPort::NetworkOctets() {
  // Vista and later; loaded from System32 when a download is first watched.
  static const auto getTable = FromDll<GetIfTable2Fn>(L"iphlpapi.dll", "GetIfTable2");
  static const auto freeTable = FromDll<FreeMibTableFn>(L"iphlpapi.dll", "FreeMibTable");
  if (!getTable || !freeTable) return std::nullopt;
  PMIB_IF_TABLE2 table = nullptr;
  if (getTable(&table) != NO_ERROR || !table) return std::nullopt;
  std::uint64_t octets = 0;
  for (ULONG i = 0; i < table->NumEntries; ++i) {
    const MIB_IF_ROW2& row = table->Table[i];
    // Traffic between programs of this machine is no download.
    if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    octets += row.InOctets + row.OutOctets;
  }
  freeTable(table);
  return octets;
}

bool Win32OsPort::GetSystemPowerStatus(PowerStatus& status) {
  SYSTEM_POWER_STATUS power{};
  if (!::GetSystemPowerStatus(&power)) return false;
  status.ACLineStatus = power.ACLineStatus;
  status.BatteryFlag = power.BatteryFlag;
  status.BatteryLifePercent = power.BatteryLifePercent;
  return true;
}

namespace {

BOOL CALLBACK AddProgramWindow(HWND hwnd, LPARAM list) {
  if (!IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
  wchar_t title[256];
  const int n = GetWindowTextW(hwnd, title, static_cast<int>(std::size(title)));
  if (n <= 0) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId()) return TRUE;
  reinterpret_cast<std::vector<ProgramWindow>*>(list)->push_back(
      ProgramWindow{pid, Narrow(std::wstring(title, static_cast<size_t>(n)))});
  return TRUE;
}

}  // namespace

std::vector<ProgramWindow> Win32OsPort::ProgramWindows() {
  std::vector<ProgramWindow> windows;
  EnumWindows(AddProgramWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace nocturo::win32
