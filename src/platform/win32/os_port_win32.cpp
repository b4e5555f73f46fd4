/*
 * Carries the program's system calls over to Win32. Handles pass through H and U as plain casts,
 * records are copied field by field into the system's own and back, and wide text goes through
 * Widen and Narrow, while the ANSI calls take the caller's bytes unconverted. Functions that may
 * be absent are looked up at the call, and their absence is reported as an ordinary failure. Most
 * results are the system's own value or a bool, so the reason for a failure has to be fetched with
 * GetLastError before another system call replaces it.
 */
#include "platform/win32/os_port_win32.h"

// os_port.h names its constants after the system's macros, so it comes
// before the system headers. Under UNICODE tlhelp32.h renames the process walk
// to its W form; the program uses the ANSI record and entries.
#include <windows.h>
#include <powrprof.h>
#include <shellapi.h>
#include <tlhelp32.h>
#undef Process32First
#undef Process32Next
#undef PROCESSENTRY32

#include <cstring>
#include <cwchar>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/program_icons.h"
#include "platform/win32/system_time.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

// The records handed to the system have the sizes the program was written for.
static_assert(sizeof(OSVERSIONINFOA) == kOsVersionInfoASize);
// AdjustTokenPrivileges passes the caller's bufferLength on as the size of a system record on its
// own stack, so a length taken from this constant has to match that record.
static_assert(sizeof(TOKEN_PRIVILEGES) == kTokenPrivilegesOneSize);
#if defined(__i386__)
// Five 4-byte fields and 128 characters of service pack text: 20 + 128 = 148.
static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(NOTIFYICONDATAW_V1_SIZE == 152);
// 24 bytes of leading fields, 256 of tip, 8 of state, 512 of balloon text, 4 of timeout, 128 of
// title and 4 of flags make 936.
static_assert(NOTIFYICONDATAW_V2_SIZE == 936);
// Nine 4-byte fields and a 260-byte name: 36 + 260 = 296. The heap ID is pointer-sized, so a
// 64-bit build has a larger record.
static_assert(sizeof(tagPROCESSENTRY32) == 296);
static_assert(sizeof(tagPROCESSENTRY32) == kProcessEntry32Size);
static_assert(sizeof(TOKEN_PRIVILEGES) == 16);
#endif

namespace {

HANDLE H(Handle h) { return reinterpret_cast<HANDLE>(h); }
Handle U(HANDLE h) { return reinterpret_cast<Handle>(h); }

// The ToolHelp functions are looked up by name: kernel32 of NT 4.0 lacks them.
// The names are the ANSI entries (Process32First, not Process32FirstW).
using SnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, tagPROCESSENTRY32*);

// GetModuleHandleA takes no reference on the module, so there is nothing to free afterwards.
FARPROC Kernel32Proc(const char* name) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? GetProcAddress(kernel, name) : nullptr;
}

// Fn has to match the export's real signature and calling convention; the casts switch off the
// compiler's check.
template <typename Fn>
Fn Kernel32(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Kernel32Proc(name)));
}

// False stands for a missing function, the end of the list and an error alike; entry then keeps
// its old contents.
bool WalkProcess(const char* name, Handle snapshot, ProcessEntry& entry) {
  auto fn = Kernel32<ProcessWalkFn>(name);
  if (!fn) return false;
  tagPROCESSENTRY32 pe;
  std::memset(&pe, 0, sizeof pe);
  // The program asks for the record it knows (296 bytes on 32-bit Windows);
  // the system wants the size of the record it fills on this architecture.
  pe.dwSize = sizeof pe;
  if (!fn(H(snapshot), &pe)) return false;
  entry.th32ProcessID = pe.th32ProcessID;
  // The bound keeps the read inside the array even if no NUL is found. The name stays in the ANSI
  // code page, not UTF-8.
  entry.szExeFile.assign(pe.szExeFile, strnlen(pe.szExeFile, sizeof pe.szExeFile));
  return true;
}

}  // namespace

SystemTime Win32OsPort::GetLocalTime() {
  SYSTEMTIME s;
  ::GetLocalTime(&s);
  return FromSYSTEMTIME(s);
}

// The program splits the line itself: CommandLineToArgvW's backslash rules
// are not the ones its switches are read by.
std::string Win32OsPort::CommandLine() { return Narrow(::GetCommandLineW()); }

// Starts with 260 characters and doubles (520, 1040, ...) until the path fits, since the system
// does not tell the length needed.
std::string Win32OsPort::ModuleFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A cut path returns the full buffer size, so only a smaller n proves that the whole path and
    // its NUL fitted. A path of exactly 260 characters goes round once more.
    if (n < path.size()) {
      path.resize(n);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

// The leading :: matters: without it the name would find this method and call itself forever.
std::uint32_t Win32OsPort::GetLastError() { return ::GetLastError(); }

void Win32OsPort::ProgramIcons(Handle& large, Handle& small) {
  large = reinterpret_cast<Handle>(icons_.Large());
  small = reinterpret_cast<Handle>(icons_.Small());
}

std::string Win32OsPort::ErrorText(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in buffer, hence the cast of a pointer to
  // a pointer. Inserts such as %1 are left as they stand, because no arguments are supplied for
  // them.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // An unknown code gives n == 0 and so an empty string.
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  // System messages end in a line break: "Access is denied.\r\n" becomes "Access is denied."
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  return Narrow(text);
}

Handle Win32OsPort::OpenMutexA(std::uint32_t desiredAccess, bool inheritHandle,
                               const std::string& name) {
  return U(::OpenMutexA(desiredAccess, inheritHandle, name.c_str()));
}

// If the mutex already exists this still returns a handle to it, ignores initialOwner and sets the
// last error to ERROR_ALREADY_EXISTS.
Handle Win32OsPort::CreateMutexA(bool initialOwner, const std::string& name) {
  return U(::CreateMutexA(nullptr, initialOwner, name.c_str()));
}

// Fails unless the calling thread owns the mutex.
bool Win32OsPort::ReleaseMutex(Handle mutex) { return ::ReleaseMutex(H(mutex)) != 0; }

bool Win32OsPort::CloseHandle(Handle handle) { return ::CloseHandle(H(handle)) != 0; }

bool Win32OsPort::GetVersionExA(OsVersionInfo& info) {
  OSVERSIONINFOA vi;
  std::memset(&vi, 0, sizeof vi);
  // The system reads this size to learn which form of the record it was given, and refuses the
  // call without it.
  vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const BOOL ok = ::GetVersionExA(&vi);
#pragma GCC diagnostic pop
  // On failure info is left untouched.
  if (!ok) return false;
  info.dwOSVersionInfoSize = vi.dwOSVersionInfoSize;
  info.dwMajorVersion = vi.dwMajorVersion;
  info.dwMinorVersion = vi.dwMinorVersion;
  info.dwBuildNumber = vi.dwBuildNumber;
  info.dwPlatformId = vi.dwPlatformId;
  return true;
}

std::uint8_t Win32OsPort::IsPwrShutdownAllowed() { return ::IsPwrShutdownAllowed(); }
std::uint8_t Win32OsPort::IsPwrSuspendAllowed() { return ::IsPwrSuspendAllowed(); }
std::uint8_t Win32OsPort::IsPwrHibernateAllowed() { return ::IsPwrHibernateAllowed(); }

// A pseudo-handle that means the calling process; it needs no closing.
Handle Win32OsPort::GetCurrentProcess() { return U(::GetCurrentProcess()); }

bool Win32OsPort::OpenProcessToken(Handle process, std::uint32_t desiredAccess, Handle& token) {
  HANDLE t = nullptr;
  const BOOL ok = ::OpenProcessToken(H(process), desiredAccess, &t);
  // Written on failure too, from a local that starts as null.
  token = U(t);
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

// Success does not prove that the privilege was granted: the system also returns true with the
// last error set to ERROR_NOT_ALL_ASSIGNED.
bool Win32OsPort::AdjustTokenPrivileges(Handle token, bool disableAll,
                                        const TokenPrivileges& newState,
                                        std::uint32_t bufferLength,
                                        TokenPrivileges* previousState,
                                        std::uint32_t* returnLength) {
  TOKEN_PRIVILEGES next{};
  // The record has room for one privilege, so the count may be 0 or 1 and no more.
  next.PrivilegeCount = newState.PrivilegeCount;
  next.Privileges[0].Luid.LowPart = newState.luid.LowPart;
  next.Privileges[0].Luid.HighPart = newState.luid.HighPart;
  next.Privileges[0].Attributes = newState.Attributes;
  TOKEN_PRIVILEGES previous{};
  DWORD length = returnLength ? *returnLength : 0;
  const BOOL ok = ::AdjustTokenPrivileges(H(token), disableAll, &next, bufferLength,
                                          previousState ? &previous : nullptr,
                                          returnLength ? &length : nullptr);
  // After a failure the caller gets the zeroes previous began with, unless the system wrote to it.
  if (previousState) {
    previousState->PrivilegeCount = previous.PrivilegeCount;
    previousState->luid.LowPart = previous.Privileges[0].Luid.LowPart;
    previousState->luid.HighPart = previous.Privileges[0].Luid.HighPart;
    previousState->Attributes = previous.Privileges[0].Attributes;
  }
  if (returnLength) *returnLength = length;
  return ok != 0;
}

// True means that the shutdown has been started, not that it is complete.
bool Win32OsPort::ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) {
  return ::ExitWindowsEx(flags, reserved) != 0;
}

bool Win32OsPort::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  return ::SetSuspendState(hibernate, forceCritical, disableWakeEvent) != 0;
}

// The first flag runs opposite to SetSuspendState's: true here means suspend and false hibernate,
// while there true means hibernate.
bool Win32OsPort::SetSystemPowerState(bool suspend, bool force) {
  return ::SetSystemPowerState(suspend, force) != 0;
}

// Returns the previous flags, with 0 for failure. A continuous request belongs to the calling
// thread and ends with it.
std::uint32_t Win32OsPort::SetThreadExecutionState(std::uint32_t flags) {
  return ::SetThreadExecutionState(flags);
}

// Changes the form alone, not the time zone: a local time gives a local file time, which
// LocalFileTimeToFileTime can then turn into UTC.
bool Win32OsPort::SystemTimeToFileTime(const SystemTime& st, FileTime& ft) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  FILETIME f{};
  const BOOL ok = ::SystemTimeToFileTime(&s, &f);
  ft.dwLowDateTime = f.dwLowDateTime;
  ft.dwHighDateTime = f.dwHighDateTime;
  return ok != 0;
}

// Uses the daylight saving rule in force now, not the one at the given date: a July time converted
// in January gets January's offset.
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

// dueTime counts 100 ns steps: positive is an absolute UTC time, negative a delay, so -10000000 is
// one second from now. The period is in milliseconds, and 0 fires once.
bool Win32OsPort::SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                                   bool resume) {
  LARGE_INTEGER due;
  due.QuadPart = dueTime;
  return ::SetWaitableTimer(H(timer), &due, period, nullptr, nullptr, resume) != 0;
}

std::uint32_t Win32OsPort::WaitForSingleObject(Handle handle, std::uint32_t milliseconds) {
  return ::WaitForSingleObject(H(handle), milliseconds);
}

void Win32OsPort::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

Handle Win32OsPort::CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) {
  auto fn = Kernel32<SnapshotFn>("CreateToolhelp32Snapshot");
  // The real function also fails with an invalid handle rather than null, so callers need one test
  // for both cases.
  if (!fn) return kInvalidHandleValue;
  return U(fn(flags, processId));
}

bool Win32OsPort::Process32First(Handle snapshot, ProcessEntry& entry) {
  return WalkProcess("Process32First", snapshot, entry);
}

bool Win32OsPort::Process32Next(Handle snapshot, ProcessEntry& entry) {
  return WalkProcess("Process32Next", snapshot, entry);
}

Handle Win32OsPort::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                std::uint32_t processId) {
  return U(::OpenProcess(desiredAccess, inheritHandle, processId));
}

// May return before the process is gone; waiting on its handle tells when it has ended.
bool Win32OsPort::TerminateProcess(Handle process, std::uint32_t exitCode) {
  return ::TerminateProcess(H(process), exitCode) != 0;
}

// The version calls and the shell take the wide path: a maker's name in
// Japanese then reads right whatever the system's code page is.

std::uint32_t Win32OsPort::GetFileVersionInfoSizeW(const std::string& filename,
                                                   std::uint32_t& handle) {
  // DWORD is unsigned long, a different type from the port's 32-bit integer, so the system cannot
  // write to the caller's variable directly.
  DWORD h = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(Widen(filename).c_str(), &h);
  handle = h;
  return size;
}

bool Win32OsPort::GetFileVersionInfoW(const std::string& filename, std::uint32_t handle,
                                      std::uint32_t len, void* data) {
  return ::GetFileVersionInfoW(Widen(filename).c_str(), handle, len, data) != 0;
}

bool Win32OsPort::VerQueryValueW(const void* block, const std::string& subBlock,
                                 std::string& value) {
  // Points into block, not to memory of its own; Narrow's result is a copy that may outlive the
  // block.
  void* found = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block, Widen(subBlock).c_str(), &found, &length) || !found) return false;
  // A text value's length counts characters, its NUL included or not.
  const auto* text = static_cast<const wchar_t*>(found);
  // "Hello" yields five characters whether length is 5 or 6. The value is read as text, so
  // sub-blocks with binary data do not belong here.
  value = Narrow(std::wstring(text, wcsnlen(text, length)));
  return true;
}

std::uintptr_t Win32OsPort::ShellExecuteW(Handle hwnd, const std::string& operation,
                                          const std::string& file, const std::string* parameters,
                                          const std::string* directory, std::int32_t showCmd) {
  // Named strings keep the pointers below valid during the call, and the separate null test keeps
  // "not given" apart from "empty".
  const std::wstring params = parameters ? Widen(*parameters) : std::wstring();
  const std::wstring dir = directory ? Widen(*directory) : std::wstring();
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  const auto shellExecute = FromDll<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
  // ShellExecuteW reports success with a value above 32, so 0 reads as a failure.
  if (!shellExecute) return 0;
  const HINSTANCE result = shellExecute(reinterpret_cast<HWND>(hwnd), Widen(operation).c_str(),
                                        Widen(file).c_str(), parameters ? params.c_str() : nullptr,
                                        directory ? dir.c_str() : nullptr, showCmd);
  return reinterpret_cast<std::uintptr_t>(result);
}

}  // namespace nocturo::win32
