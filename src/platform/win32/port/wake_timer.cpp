// The wake-up timer: the moment in the system's file time, the waitable timer
// that wakes the machine, and the wait on it.
#include "platform/win32/port/os_port_win32.h"

// Before the system headers: os_port.h names its constants after their macros.
#include <windows.h>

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
  return U(::CreateWaitableTimerA(nullptr, manualReset, nullptr));
}

bool Win32OsPort::SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                                   bool resume) {
  LARGE_INTEGER due;
  due.QuadPart = dueTime;
  return ::SetWaitableTimer(H(timer), &due, period, nullptr, nullptr, resume) != 0;
}

std::uint32_t Win32OsPort::WaitForSingleObject(Handle handle, std::uint32_t milliseconds) {
  return ::WaitForSingleObject(H(handle), milliseconds);
}

}  // namespace nocturo::win32
