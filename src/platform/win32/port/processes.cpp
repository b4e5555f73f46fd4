// The running processes: ToolHelp's walk (looked up at run time: NT 4.0's
// kernel32 lacks it), and ending one of them.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>
// Under UNICODE tlhelp32.h renames the process walk to its W form; the
// program names the ANSI and the W record and entries each by its own name.
#include <tlhelp32.h>
#undef Process32First
#undef Process32Next
#undef PROCESSENTRY32

#include <cstring>

#include "platform/win32/port/handles.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

#if defined(__i386__)
static_assert(sizeof(tagPROCESSENTRY32) == 296);
static_assert(sizeof(tagPROCESSENTRY32) == kProcessEntry32Size);
#endif

namespace {

// The ToolHelp functions are looked up by name: kernel32 of NT 4.0 lacks them.
// The names are the ANSI entries (Process32First, not Process32FirstW).
using SnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, tagPROCESSENTRY32*);
using ProcessWalkWFn = BOOL(WINAPI*)(HANDLE, tagPROCESSENTRY32W*);

FARPROC Kernel32Proc(const char* name) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? GetProcAddress(kernel, name) : nullptr;
}

template <typename Fn>
Fn Kernel32(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Kernel32Proc(name)));
}

bool WalkProcess(const char* name, Handle snapshot, ProcessEntry& entry) {
  auto fn = Kernel32<ProcessWalkFn>(name);
  if (!fn) return false;
  tagPROCESSENTRY32 pe;
  std::memset(&pe, 0, sizeof pe);
  // The program asks for the record it knows (296 bytes on 32-bit Windows);
  // the system wants the size of the record it fills on this architecture.
  pe.dwSize = sizeof pe;
  if (!fn(SystemHandle(snapshot), &pe)) return false;
  entry.th32ProcessID = pe.th32ProcessID;
  entry.szExeFile.assign(pe.szExeFile, strnlen(pe.szExeFile, sizeof pe.szExeFile));
  return true;
}

// The W walk, the name in UTF-8. Every kernel32 this exe starts on has it
// beside the ANSI one.
bool WalkProcessW(const char* name, Handle snapshot, ProcessEntry& entry) {
  auto fn = Kernel32<ProcessWalkWFn>(name);
  if (!fn) return false;
  tagPROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  if (!fn(SystemHandle(snapshot), &pe)) return false;
  entry.th32ProcessID = pe.th32ProcessID;
  pe.szExeFile[MAX_PATH - 1] = L'\0';
  entry.szExeFile = Narrow(pe.szExeFile);
  return true;
}

}  // namespace

Handle Win32OsPort::CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) {
  auto fn = Kernel32<SnapshotFn>("CreateToolhelp32Snapshot");
  if (!fn) return kInvalidHandleValue;
  return PortHandleOf(fn(flags, processId));
}

bool Win32OsPort::Process32First(Handle snapshot, ProcessEntry& entry) {
  return WalkProcess("Process32First", snapshot, entry);
}

bool Win32OsPort::Process32Next(Handle snapshot, ProcessEntry& entry) {
  return WalkProcess("Process32Next", snapshot, entry);
}

bool Win32OsPort::Process32FirstW(Handle snapshot, ProcessEntry& entry) {
  return WalkProcessW("Process32FirstW", snapshot, entry);
}

bool Win32OsPort::Process32NextW(Handle snapshot, ProcessEntry& entry) {
  return WalkProcessW("Process32NextW", snapshot, entry);
}

Handle Win32OsPort::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                std::uint32_t processId) {
  return PortHandleOf(::OpenProcess(desiredAccess, inheritHandle, processId));
}

bool Win32OsPort::TerminateProcess(Handle process, std::uint32_t exitCode) {
  return ::TerminateProcess(SystemHandle(process), exitCode) != 0;
}

}  // namespace nocturo::win32
