// The wake-up timer: the moment in the system's file time, the waitable timer
// that wakes the machine, the wait on it, and the power plan's word on whether
// such a timer may wake the machine at all.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/port/handles.h"
#include "platform/win32/system_time.h"

namespace nocturo::win32 {

bool Win32OsPort::SystemTimeToFileTime(const SystemTime& st, FileTime& ft) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  FILETIME f{};
  const BOOL ok = ::SystemTimeToFileTime(&s, &f);
  ft.dwLowDateTime = f.dwLowDateTime;
  ft.dwHighDateTime = f.dwHighDateTime;
  return ok != 0;
}

bool Win32OsPort::LocalFileTimeToFileTime(const FileTime& local, FileTime& utc) {
  FILETIME l{local.dwLowDateTime, local.dwHighDateTime};
  FILETIME u{};
  const BOOL ok = ::LocalFileTimeToFileTime(&l, &u);
  utc.dwLowDateTime = u.dwLowDateTime;
  utc.dwHighDateTime = u.dwHighDateTime;
  return ok != 0;
}

Handle Win32OsPort::CreateWaitableTimerA(bool manualReset) {
  return PortHandleOf(::CreateWaitableTimerA(nullptr, manualReset, nullptr));
}

bool Win32OsPort::SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                                   bool resume) {
  LARGE_INTEGER due;
  due.QuadPart = dueTime;
  // A success leaves the last error alone unless the system will not wake
  // for the timer; an earlier call's error must not pass for that.
  ::SetLastError(ERROR_SUCCESS);
  return ::SetWaitableTimer(SystemHandle(timer), &due, period, nullptr, nullptr, resume) != 0;
}

std::uint32_t Win32OsPort::WaitForSingleObject(Handle handle, std::uint32_t milliseconds) {
  return ::WaitForSingleObject(SystemHandle(handle), milliseconds);
}

namespace {

// The power plan's sleep subgroup and its "Allow wake timers" setting.
constexpr GUID kSleepSubgroup = {
    0x238C9FA8, 0x0AAD, 0x41ED, {0x83, 0xF4, 0x97, 0xBE, 0x24, 0x2C, 0x8F, 0x20}};
constexpr GUID kAllowWakeTimers = {
    0xBD3B718A, 0x0680, 0x4D9D, {0x8A, 0xB2, 0xE1, 0xD2, 0xB4, 0xAC, 0x80, 0x6D}};

using PowerGetActiveSchemeFn = DWORD(WINAPI*)(HKEY, GUID**);
using PowerReadValueIndexFn = DWORD(WINAPI*)(HKEY, const GUID*, const GUID*, const GUID*, LPDWORD);

}  // namespace

WakeTimerSetting Win32OsPort::ReadAllowWakeTimers() {
  WakeTimerSetting setting;
  SYSTEM_POWER_STATUS power{};
  setting.onBattery = ::GetSystemPowerStatus(&power) && OnBatteryOfLineStatus(power.ACLineStatus);

  const auto getActive = FromDll<PowerGetActiveSchemeFn>(L"powrprof.dll", "PowerGetActiveScheme");
  const auto read = FromDll<PowerReadValueIndexFn>(
      L"powrprof.dll", setting.onBattery ? "PowerReadDCValueIndex" : "PowerReadACValueIndex");
  if (!getActive || !read) return setting;
  GUID* scheme = nullptr;
  if (getActive(nullptr, &scheme) != ERROR_SUCCESS || !scheme) return setting;
  const OwnedLocal<GUID> ownedScheme(scheme);
  DWORD value = 0;
  const DWORD status = read(nullptr, scheme, &kSleepSubgroup, &kAllowWakeTimers, &value);
  if (status == ERROR_SUCCESS) setting.allowed = WakeTimersOfPlanValue(value);
  return setting;
}

}  // namespace nocturo::win32
