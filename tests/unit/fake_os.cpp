/*
 * Plays the operating system for tests: nearly every call hands Log a line of text with its
 * arguments, then answers from fields the test has set, so no real mutex, process, timer or power
 * state is touched. Handles are invented numbers, and those for processes carry the process id,
 * which lets a later wait look it up. Some calls leave state for the next: lastError explains a
 * result, the mutex calls share one existence flag, and both process walks share one cursor.
 * Version data is packed into a private byte format by one call and searched by another.
 */
#include "fake_os.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace nocturo::testing {
namespace {

const char* Bool(bool b) { return b ? "TRUE" : "FALSE"; }

// All bits set, so it cannot be confused with the small handles below; OpenProcessToken logs it as
// "current".
constexpr Handle kProcessPseudo = ~Handle{0};  // GetCurrentProcess's pseudo handle
constexpr Handle kToken = 0x7000;
constexpr Handle kMutex = 0x6000;
constexpr Handle kSnapshot = 0x7200;
// LookupPrivilegeValueA gives this out for every name, and AdjustTokenPrivileges compares against
// it to name the privilege in its log line.
constexpr Luid kShutdownLuid{19, 0};

}  // namespace

// Upper-case digits without padding: 0x6001 gives "0x6001". The longest result is 18 characters
// and the terminator, well inside the buffer.
std::string HexText(std::uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
  return buf;
}

// Applies no time zone: local time in gives local file time out, and callers subtract the offset
// themselves.
std::int64_t FileTimeOf(const SystemTime& st) {
  // 100-ns intervals from 1601-01-01 to the TDateTime epoch 1899-12-30.
  constexpr std::int64_t kEpochDiffDays = 109205;
  // Whole milliseconds keep the sum exact before scaling. Midnight of 1899-12-30 is 0 ms in
  // TDateTime terms, so it becomes 109205 days, or 9,435,312,000,000 ms, and 10,000 times that in
  // 100-ns units.
  const std::int64_t ms = ToMilliseconds(SystemTimeToDateTime(st)) + kEpochDiffDays * kMsPerDay;
  return ms * 10000;
}

// `now` is local time, so the offset comes off to give UTC. With 540 minutes that is
// 324,000,000,000 units, nine hours, which needs the 64-bit product. LocalFileTimeToFileTime takes
// off the same amount, so `now` converted by that road equals this result.
std::int64_t FakeOs::GetSystemTimeAsFileTime() {
  return FileTimeOf(now) - std::int64_t{utcOffsetMinutes} * 60 * 10000000;
}

std::string FakeOs::ErrorText(std::uint32_t code) {
  switch (code) {
    case 5:
      return "アクセスが拒否されました。";
    case 32:
      return "プロセスはファイルにアクセスできません。別のプロセスが使用中です。";
    case 112:
      return "ディスクに十分な空き領域がありません。";
    default:
      return "エラー " + std::to_string(code);
  }
}

std::string FakeOs::CommandLine() {
  Log("CommandLine()");
  return commandLine;
}

LocaleFormat FakeOs::GetLocaleFormat() {
  Log("GetLocaleFormat()");
  return locale;
}

void FakeOs::ProgramIcons(Handle& large, Handle& small) {
  Log("ProgramIcons()");
  large = iconsFound ? largeIcon : kNullHandle;
  small = iconsFound ? smallIcon : kNullHandle;
}

void FakeOs::Sleep(std::uint32_t milliseconds) {
  Log("Sleep(" + std::to_string(milliseconds) + ")");
}

// The opened handle is 0x6001 and the created one 0x6000, so a CloseHandle line in the log shows
// which of the two was closed.
Handle FakeOs::OpenMutexA(std::uint32_t access, bool inherit, const std::string& name) {
  Log("OpenMutexA(" + HexText(access) + ", " + Bool(inherit) + ", \"" + name + "\")");
  if (!mutexExists) {
    lastError = 2;
    return kNullHandle;
  }
  return kMutex + 1;
}

// Gives a valid handle even when the mutex already existed, so only lastError tells the caller.
// That answer comes from createFindsExisting, not mutexExists: an open can fail and the create
// right after it still find a mutex, as when another instance gets in between.
Handle FakeOs::CreateMutexA(bool initialOwner, const std::string& name) {
  Log("CreateMutexA(NULL, " + std::string(Bool(initialOwner)) + ", \"" + name + "\")");
  // Cleared on a fresh creation, or the 2 left by a failed OpenMutexA would still be there to
  // read.
  lastError = createFindsExisting ? kErrorAlreadyExists : 0;
  // Later opens now succeed; neither ReleaseMutex nor CloseHandle takes this back.
  mutexExists = true;
  return kMutex;
}

bool FakeOs::ReleaseMutex(Handle mutex) {
  Log("ReleaseMutex(" + HexText(mutex) + ")");
  return false;  // never owned
}

bool FakeOs::CloseHandle(Handle handle) {
  Log("CloseHandle(" + HexText(handle) + ")");
  return true;
}

// The caller must fill in the structure size beforehand, as for the real call; a wrong size fails
// and leaves `info` as it was.
bool FakeOs::GetVersionExA(OsVersionInfo& info) {
  Log("GetVersionExA(size " + std::to_string(info.dwOSVersionInfoSize) + ")");
  if (!versionOk || info.dwOSVersionInfoSize != kOsVersionInfoASize) return false;
  info = version;
  // The assignment above also copied the size field of `version`, which SetVersion does not set.
  info.dwOSVersionInfoSize = kOsVersionInfoASize;
  return true;
}

std::uint8_t FakeOs::IsPwrShutdownAllowed() {
  Log("IsPwrShutdownAllowed()");
  return pwrShutdown;
}
std::uint8_t FakeOs::IsPwrSuspendAllowed() {
  Log("IsPwrSuspendAllowed()");
  return pwrSuspend;
}
std::uint8_t FakeOs::IsPwrHibernateAllowed() {
  Log("IsPwrHibernateAllowed()");
  return pwrHibernate;
}

std::optional<PowerCapabilities> FakeOs::GetPwrCapabilities() {
  Log("GetPwrCapabilities()");
  return pwrCapabilities;
}

void FakeOs::TurnDisplayOff(Handle hwnd) {
  Log("SendMessageW(" + HexText(hwnd) + ", WM_SYSCOMMAND, SC_MONITORPOWER, 2)");
}

Handle FakeOs::GetCurrentProcess() {
  Log("GetCurrentProcess()");
  return kProcessPseudo;
}

// A refusal leaves `token` unwritten.
bool FakeOs::OpenProcessToken(Handle process, std::uint32_t access, Handle& token) {
  Log("OpenProcessToken(" + std::string(process == kProcessPseudo ? "current" : HexText(process)) +
      ", " + HexText(access) + ")");
  if (tokenRefused) return false;
  token = kToken;
  return true;
}

bool FakeOs::LookupPrivilegeValueA(const std::string* systemName, const std::string& name,
                                   Luid& luid) {
  // Since any name succeeds with the same value, this line is where a test sees which privilege
  // was asked for.
  Log("LookupPrivilegeValueA(" + (systemName ? "\"" + *systemName + "\"" : std::string("NULL")) +
      ", \"" + name + "\")");
  luid = kShutdownLuid;
  return true;
}

bool FakeOs::AdjustTokenPrivileges(Handle token, bool disableAll, const TokenPrivileges& s,
                                   std::uint32_t bufferLength, TokenPrivileges* previousState,
                                   std::uint32_t* returnLength) {
  const bool luidOk = s.luid == kShutdownLuid;
  // Logged before returnLength is overwritten, so "len=" shows what the caller passed in. A luid
  // other than the one handed out by LookupPrivilegeValueA appears as "?".
  Log("AdjustTokenPrivileges(" + HexText(token) + ", " + Bool(disableAll) + ", {" +
      std::to_string(s.PrivilegeCount) + ", " + (luidOk ? "SeShutdownPrivilege" : "?") + ", " +
      std::to_string(s.Attributes) + "}, " + std::to_string(bufferLength) + ", " +
      (previousState ? "prev" : "NULL") + ", " +
      (returnLength ? "len=" + std::to_string(*returnLength) : std::string("NULL")) + ")");
  if (returnLength) *returnLength = kTokenPrivilegesOneSize;
  return true;
}

bool FakeOs::ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) {
  Log("ExitWindowsEx(" + std::to_string(flags) + ", " +
      (reserved ? HexText(reserved) : std::string("0")) + ")");
  // lastError changes only on failure; after a success it keeps its older value. The two suspend
  // calls below follow the same rule and share failureError.
  if (!exitWindowsResult) lastError = failureError;
  return exitWindowsResult;
}

bool FakeOs::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  Log("SetSuspendState(" + std::string(Bool(hibernate)) + ", " + Bool(forceCritical) + ", " +
      Bool(disableWakeEvent) + ")");
  if (!suspendResult) lastError = failureError;
  return suspendResult;
}

bool FakeOs::SetSystemPowerState(bool suspend, bool force) {
  Log("SetSystemPowerState(" + std::string(Bool(suspend)) + ", " + Bool(force) + ")");
  if (!systemPowerResult) lastError = failureError;
  return systemPowerResult;
}

std::uint32_t FakeOs::SetThreadExecutionState(std::uint32_t flags) {
  Log("SetThreadExecutionState(" + std::to_string(flags) + ")");
  // Non-zero, because the real call reports failure by returning zero.
  return 0x80000000u;
}

bool FakeOs::SystemTimeToFileTime(const SystemTime& st, FileTime& ft) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "SystemTimeToFileTime(%04u-%02u-%02u %02u:%02u:%02u.%03u)",
                st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                st.wMilliseconds);
  Log(buf);
  // The 64-bit count is split into two 32-bit halves, the low one by truncation; the unsigned type
  // makes the shift plain.
  const auto v = static_cast<std::uint64_t>(FileTimeOf(st));
  ft.dwLowDateTime = static_cast<std::uint32_t>(v);
  ft.dwHighDateTime = static_cast<std::uint32_t>(v >> 32);
  return true;
}

bool FakeOs::LocalFileTimeToFileTime(const FileTime& local, FileTime& utc) {
  Log("LocalFileTimeToFileTime(" + std::to_string(local.AsInt64()) + ")");
  // Local minus offset is UTC: with 540 minutes, 09:00 local becomes 00:00. The log line above
  // holds the value before this shift.
  const auto v = static_cast<std::uint64_t>(local.AsInt64() -
                                            std::int64_t{utcOffsetMinutes} * 60 * 10000000);
  utc.dwLowDateTime = static_cast<std::uint32_t>(v);
  utc.dwHighDateTime = static_cast<std::uint32_t>(v >> 32);
  return true;
}

Handle FakeOs::CreateWaitableTimerA(bool manualReset) {
  Log("CreateWaitableTimerA(NULL, " + std::string(Bool(manualReset)) + ", NULL)");
  return timerHandle;
}

bool FakeOs::SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                              bool resume) {
  Log("SetWaitableTimer(" + HexText(timer) + ", " + std::to_string(dueTime) + ", " +
      std::to_string(period) + ", NULL, NULL, " + Bool(resume) + ")");
  // Set although the call succeeds: the real one also returns success when the machine cannot wake
  // from sleep and reports that only through the last error. A caller asking for `resume` has to
  // look here.
  lastError = wakeTimerError;
  return true;
}

std::uint32_t FakeOs::WaitForSingleObject(Handle handle, std::uint32_t milliseconds) {
  Log("WaitForSingleObject(" + HexText(handle) + ", " + std::to_string(milliseconds) + ")");
  constexpr std::uint32_t kWaitTimeout = 0x102;
  // Undoes the numbering of OpenProcess: process 1234 has handle 0x84D2, and subtracting 0x8000
  // gives 1234 back. While that id is in `running` the wait times out; other handles, and
  // processes no longer listed, get waitResult.
  if (handle >= 0x8000 && running.count(static_cast<std::uint32_t>(handle - 0x8000)))
    return kWaitTimeout;
  return waitResult;
}

WakeTimerSetting FakeOs::ReadAllowWakeTimers() {
  Log("ReadAllowWakeTimers()");
  return wakeTimers;
}

Handle FakeOs::CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) {
  Log("CreateToolhelp32Snapshot(" + std::to_string(flags) + ", " + std::to_string(processId) +
      ")");
  nextProcess_ = 0;
  // Failure is kInvalidHandleValue, not kNullHandle, so a check for null would miss it.
  return toolhelpAvailable ? kSnapshot : kInvalidHandleValue;
}

bool FakeOs::Process32First(Handle snapshot, ProcessEntry& entry) {
  Log("Process32First(" + HexText(snapshot) + ", size " + std::to_string(entry.dwSize) + ")");
  // Rewinds even if the call then fails. With two processes, this call returns index 0, the next
  // returns index 1, and the one after finds the cursor at 2 and ends the walk.
  nextProcess_ = 0;
  if (entry.dwSize != kProcessEntry32Size || processes.empty()) return false;
  entry = processes[nextProcess_++];
  // The copied entry brings its own dwSize; without this the caller's next Process32Next could
  // fail its size check.
  entry.dwSize = kProcessEntry32Size;
  return true;
}

bool FakeOs::Process32Next(Handle snapshot, ProcessEntry& entry) {
  Log("Process32Next(" + HexText(snapshot) + ", size " + std::to_string(entry.dwSize) + ")");
  if (entry.dwSize != kProcessEntry32Size || nextProcess_ >= processes.size()) return false;
  entry = processes[nextProcess_++];
  entry.dwSize = kProcessEntry32Size;
  return true;
}

// Uses the same cursor as the narrow walk, so starting either one restarts the other. Unlike that
// walk it neither checks nor restores dwSize.
bool FakeOs::Process32FirstW(Handle snapshot, ProcessEntry& entry) {
  Log("Process32FirstW(" + HexText(snapshot) + ")");
  nextProcess_ = 0;
  return Process32NextWideName(entry);
}

bool FakeOs::Process32NextW(Handle snapshot, ProcessEntry& entry) {
  Log("Process32NextW(" + HexText(snapshot) + ")");
  return Process32NextWideName(entry);
}

bool FakeOs::Process32NextWideName(ProcessEntry& entry) {
  if (nextProcess_ >= processes.size()) return false;
  entry = processes[nextProcess_++];
  // Entries are shared with the narrow walk; only a process id listed in wideExeNames gets a
  // different name here, so the two walks can disagree about one process.
  const auto wide = wideExeNames.find(entry.th32ProcessID);
  if (wide != wideExeNames.end()) entry.szExeFile = wide->second;
  return true;
}

Handle FakeOs::OpenProcess(std::uint32_t access, bool inherit, std::uint32_t processId) {
  Log("OpenProcess(" + std::to_string(access) + ", " + Bool(inherit) + ", " +
      std::to_string(processId) + ")");
  if (std::find(unopenable.begin(), unopenable.end(), processId) != unopenable.end())
    return kNullHandle;
  // The id is kept inside the handle so that WaitForSingleObject can recover it.
  return 0x8000 + processId;
}

bool FakeOs::TerminateProcess(Handle process, std::uint32_t exitCode) {
  // Only recorded: `running` is untouched, so a process listed there still times out in a later
  // wait until the test removes it.
  Log("TerminateProcess(" + HexText(process) + ", " + std::to_string(exitCode) + ")");
  return true;
}

// The fake's version block: a tag, the block's length, then each value as
// "path\0text\0". Only a buffer that GetFileVersionInfoW filled carries the
// tag, so a lookup in any other buffer finds nothing.
namespace {
constexpr char kBlockTag[8] = {'F', 'A', 'K', 'E', 'V', 'E', 'R', '\0'};

// The length counts the tag and itself. One pair "ab" and "1" makes a body of 3 + 2 bytes, so the
// length is 8 + 4 + 5 = 17.
std::string EncodeBlock(const std::map<std::string, std::string>& values) {
  std::string body;
  for (const auto& [path, text] : values) {
    body += path;
    body += '\0';
    body += text;
    body += '\0';
  }
  const auto length = static_cast<std::uint32_t>(sizeof kBlockTag + 4 + body.size());
  // The explicit size keeps the tag's final zero byte, which building from the pointer alone would
  // drop.
  std::string block(kBlockTag, sizeof kBlockTag);
  block.append(reinterpret_cast<const char*>(&length), 4);
  return block + body;
}
}  // namespace

std::uint32_t FakeOs::GetFileVersionInfoSizeW(const std::string& filename, std::uint32_t& handle) {
  Log("GetFileVersionInfoSizeW(\"" + filename + "\")");
  handle = 0;
  if (!versionBlock) {
    lastError = 1813;  // ERROR_RESOURCE_TYPE_NOT_FOUND
    return 0;
  }
  // Encodes the block just to measure it, so the size agrees with what GetFileVersionInfoW copies
  // as long as versionBlock stays the same in between.
  return static_cast<std::uint32_t>(EncodeBlock(*versionBlock).size());
}

bool FakeOs::GetFileVersionInfoW(const std::string& filename, std::uint32_t handle,
                                 std::uint32_t len, void* data) {
  Log("GetFileVersionInfoW(\"" + filename + "\", " + std::to_string(handle) + ", " +
      std::to_string(len) + ")");
  // Two separate failures for tests: no block at all, or a block whose size can be asked for but
  // whose reading fails.
  if (!versionBlock || !versionReadOk || data == nullptr) return false;
  // Like the system: a buffer too small gets the block cut at its size.
  const std::string block = EncodeBlock(*versionBlock);
  // In a larger buffer the bytes past the block keep their old content.
  std::memcpy(data, block.data(), std::min<std::size_t>(len, block.size()));
  return true;
}

bool FakeOs::VerQueryValueW(const void* block, const std::string& subBlock, std::string& value) {
  Log("VerQueryValueW(\"" + subBlock + "\")");
  const char* p = static_cast<const char*>(block);
  if (p == nullptr || std::memcmp(p, kBlockTag, sizeof kBlockTag) != 0) return false;
  std::uint32_t length = 0;
  // Copied out byte by byte because the caller's buffer need not be aligned for a 32-bit read.
  std::memcpy(&length, p + sizeof kBlockTag, 4);
  // Pairs start at byte 12. For the pair "ab" and "1", the path is read at 12, the text at 15, and
  // the position ends at 17, equal to the length, which stops the loop.
  for (std::size_t at = sizeof kBlockTag + 4; at < length;) {
    const std::string path(p + at);
    at += path.size() + 1;
    const std::string text(p + at);
    at += text.size() + 1;
    // The whole path must match exactly; on a miss `value` keeps what the caller had in it.
    if (path == subBlock) {
      value = text;
      return true;
    }
  }
  return false;
}

std::uintptr_t FakeOs::ShellExecuteW(Handle hwnd, const std::string& operation,
                                     const std::string& file, const std::string* parameters,
                                     const std::string* directory, std::int32_t showCmd) {
  // A null pointer is logged as NULL and an empty string as a pair of quotes, so a test can tell
  // an omitted argument from an empty one.
  auto quoted = [](const std::string* s) { return s ? "\"" + *s + "\"" : std::string("NULL"); };
  Log("ShellExecuteW(" + (hwnd ? HexText(hwnd) : std::string("NULL")) + ", " + quoted(&operation) +
      ", " + quoted(&file) + ", " + quoted(parameters) + ", " + quoted(directory) + ", " +
      std::to_string(showCmd) + ")");
  // A number rather than a flag: the real call signals success by a value above 32.
  return shellExecuteResult;
}

// Sets just these three fields; the rest of `version` stays as it was and is also copied out by
// GetVersionExA.
void FakeOs::SetVersion(std::uint32_t platform, std::uint32_t major, std::uint32_t minor) {
  version.dwPlatformId = platform;
  version.dwMajorVersion = major;
  version.dwMinorVersion = minor;
}

}  // namespace nocturo::testing
