// The system's version and power capabilities, the shutdown privilege, and
// the log-off, shutdown and power calls.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>
// The power calls want the Windows types first.
#include <powrprof.h>

#include <cstddef>
#include <cstring>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/port/handles.h"

namespace nocturo::win32 {

// The records handed to the system have the sizes the program was written for.
static_assert(sizeof(OSVERSIONINFOA) == kOsVersionInfoASize);
static_assert(sizeof(TOKEN_PRIVILEGES) == kTokenPrivilegesOneSize);
// AoAc's place in the Windows SDK's SYSTEM_POWER_CAPABILITIES: byte 20, after
// FastSystemS4, Hiberboot and WakeAlarmPresent.
static_assert(offsetof(SYSTEM_POWER_CAPABILITIES, spare2) + 2 == 20);
#if defined(__i386__)
static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);
#endif

bool Win32OsPort::GetVersionExA(OsVersionInfo& info) {
  OSVERSIONINFOA vi;
  std::memset(&vi, 0, sizeof vi);
  vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const BOOL ok = ::GetVersionExA(&vi);
#pragma GCC diagnostic pop
  if (!ok) return false;
  info.dwOSVersionInfoSize = vi.dwOSVersionInfoSize;
  info.dwMajorVersion = vi.dwMajorVersion;
  info.dwMinorVersion = vi.dwMinorVersion;
  info.dwBuildNumber = vi.dwBuildNumber;
  info.dwPlatformId = vi.dwPlatformId;
  return true;
}

namespace {

// powrprof.dll is not a known DLL: loaded from System32 when first asked.
// Where it cannot be loaded, no power action is allowed and SetSuspendState
// fails, as on a system that lacks them.
template <typename Fn>
Fn FromPowrprof(const char* name) {
  return FromDll<Fn>(L"powrprof.dll", name);
}

std::uint8_t AskPowrprof(const char* name) {
  const auto allowed = FromPowrprof<decltype(&::IsPwrShutdownAllowed)>(name);
  return allowed ? allowed() : 0;
}

}  // namespace

std::uint8_t Win32OsPort::IsPwrShutdownAllowed() { return AskPowrprof("IsPwrShutdownAllowed"); }
std::uint8_t Win32OsPort::IsPwrSuspendAllowed() { return AskPowrprof("IsPwrSuspendAllowed"); }
std::uint8_t Win32OsPort::IsPwrHibernateAllowed() { return AskPowrprof("IsPwrHibernateAllowed"); }

std::optional<PowerCapabilities> Win32OsPort::GetPwrCapabilities() {
  const auto get = FromPowrprof<decltype(&::GetPwrCapabilities)>("GetPwrCapabilities");
  SYSTEM_POWER_CAPABILITIES caps;
  std::memset(&caps, 0, sizeof caps);
  if (!get || !get(&caps)) return std::nullopt;
  PowerCapabilities c;
  c.SystemS1 = caps.SystemS1 != 0;
  c.SystemS2 = caps.SystemS2 != 0;
  c.SystemS3 = caps.SystemS3 != 0;
  c.SystemS4 = caps.SystemS4 != 0;
  c.HiberFilePresent = caps.HiberFilePresent != 0;
  // mingw-w64's record still calls it spare: the Windows SDK's has Hiberboot,
  // WakeAlarmPresent and AoAc in these three bytes.
  c.AoAc = caps.spare2[2] != 0;
  return c;
}

Handle Win32OsPort::GetCurrentProcess() { return PortHandleOf(::GetCurrentProcess()); }

bool Win32OsPort::OpenProcessToken(Handle process, std::uint32_t desiredAccess, Handle& token) {
  HANDLE t = nullptr;
  const BOOL ok = ::OpenProcessToken(SystemHandle(process), desiredAccess, &t);
  token = PortHandleOf(t);
  return ok != 0;
}

bool Win32OsPort::LookupPrivilegeValueA(const std::string* systemName, const std::string& name,
                                        Luid& luid) {
  LUID l{};
  const BOOL ok =
      ::LookupPrivilegeValueA(systemName ? systemName->c_str() : nullptr, name.c_str(), &l);
  luid.LowPart = l.LowPart;
  luid.HighPart = l.HighPart;
  return ok != 0;
}

bool Win32OsPort::AdjustTokenPrivileges(Handle token, bool disableAll,
                                        const TokenPrivileges& newState, std::uint32_t bufferLength,
                                        TokenPrivileges* previousState,
                                        std::uint32_t* returnLength) {
  TOKEN_PRIVILEGES next{};
  next.PrivilegeCount = newState.PrivilegeCount;
  next.Privileges[0].Luid.LowPart = newState.luid.LowPart;
  next.Privileges[0].Luid.HighPart = newState.luid.HighPart;
  next.Privileges[0].Attributes = newState.Attributes;
  TOKEN_PRIVILEGES previous{};
  DWORD length = returnLength ? *returnLength : 0;
  const BOOL ok = ::AdjustTokenPrivileges(SystemHandle(token), disableAll, &next, bufferLength,
                                          previousState ? &previous : nullptr,
                                          returnLength ? &length : nullptr);
  if (previousState) {
    previousState->PrivilegeCount = previous.PrivilegeCount;
    previousState->luid.LowPart = previous.Privileges[0].Luid.LowPart;
    previousState->luid.HighPart = previous.Privileges[0].Luid.HighPart;
    previousState->Attributes = previous.Privileges[0].Attributes;
  }
  if (returnLength) *returnLength = length;
  return ok != 0;
}

bool Win32OsPort::ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) {
  return ::ExitWindowsEx(flags, reserved) != 0;
}

bool Win32OsPort::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  const auto setSuspendState = FromPowrprof<decltype(&::SetSuspendState)>("SetSuspendState");
  return setSuspendState && setSuspendState(hibernate, forceCritical, disableWakeEvent) != 0;
}

bool Win32OsPort::SetSystemPowerState(bool suspend, bool force) {
  return ::SetSystemPowerState(suspend, force) != 0;
}

std::uint32_t Win32OsPort::SetThreadExecutionState(std::uint32_t flags) {
  return ::SetThreadExecutionState(flags);
}

}  // namespace nocturo::win32
