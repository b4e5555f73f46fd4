// A recording OS port: every call is logged as text with its arguments, and
// every answer can be set, failures included.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/os_port.h"

namespace nocturo::testing {

class FakeOs : public OsPort {
 public:
  // Calls in order, e.g. "ExitWindowsEx(12, 0)". Clock reads are not logged.
  std::vector<std::string> calls;

  SystemTime now{2024, 5, 3, 1, 10, 7, 35, 0};  // Wed 2024-05-01 10:07:35.000
  std::string commandLine = "\"C:\\nocturo\\nocturo.exe\"";
  std::string moduleFileName = "C:\\nocturo\\nocturo.exe";
  std::uint32_t lastError = 0;

  // The user's time format; the default is the 24-hour reference form.
  LocaleFormat locale;
  // A disk of whole files by full path, and paths that are there but cannot
  // be read (another program holds them open: a sharing violation).
  std::map<std::string, std::string> files;
  std::set<std::string> unreadable;
  // Attributes of the files that have other than FILE_ATTRIBUTE_ARCHIVE.
  std::map<std::string, std::uint32_t> attributes;
  // More names of a file of `files`: a name here leads to the file it maps to
  // (a hard link, or, when also in symbolicLinks, a symbolic link). A rename
  // onto such a name, or its deletion, takes the name, not the file.
  std::map<std::string, std::string> links;
  std::set<std::string> symbolicLinks;
  // File calls (read, create, overwrite, move, delete, information) are
  // counted from 1; the numbers listed here fail with refusedFileError. A
  // refused overwrite leaves half the new bytes in the file; a refused
  // creation leaves nothing (the port removes what it made).
  std::set<int> refusedFileCalls;
  std::uint32_t refusedFileError = 5;
  int fileCalls = 0;
  // The creation times the files were made with (CreateNewFile), by path.
  std::map<std::string, std::int64_t> creationTimes;
  // ProgramIcons: the handles it gives, or null ones when the exe's icon
  // cannot be loaded.
  bool iconsFound = true;
  Handle largeIcon = 0x9100, smallIcon = 0x9200;

  // Mutex: names that exist already, and what CreateMutexA finds.
  bool mutexExists = false;
  bool createFindsExisting = false;

  // GetVersionExA: nullopt fails the call.
  bool versionOk = true;
  OsVersionInfo version{kOsVersionInfoASize, 10, 0, 19045, kVerPlatformWin32Nt};
  std::uint8_t pwrShutdown = 1, pwrSuspend = 1, pwrHibernate = 1;
  // GetPwrCapabilities: nullopt as where the function is missing.
  std::optional<PowerCapabilities> pwrCapabilities;

  // OpenProcessToken refused: it answers FALSE and gives no token.
  bool tokenRefused = false;
  bool exitWindowsResult = true;
  bool suspendResult = true;
  bool systemPowerResult = true;
  std::uint32_t failureError = 5;  // last error after a refused power call
  Handle timerHandle = 0x7100;
  // WaitForSingleObject's answer: WAIT_OBJECT_0 (0), or WAIT_TIMEOUT (258)
  // for a timer that has not fired yet.
  std::uint32_t waitResult = 0;
  // local = UTC + offset (Japan). The UTC clock is `now` less the offset: a
  // test of daylight saving time or of a new time zone changes both.
  int utcOffsetMinutes = 9 * 60;
  // SetWaitableTimer's last error after its success: 0, or the system's word
  // that it will not wake for the timer.
  std::uint32_t wakeTimerError = 0;
  // The power plan's "Allow wake timers" as ReadAllowWakeTimers reads it.
  WakeTimerSetting wakeTimers{WakeTimers::Enabled, false};

  bool toolhelpAvailable = true;
  // szExeFile as the ANSI walk gives it (the system's code page's bytes).
  std::vector<ProcessEntry> processes;
  // The W walk's names (UTF-8) by pid, where they differ from those bytes.
  std::map<std::uint32_t, std::string> wideExeNames;
  std::vector<std::uint32_t> unopenable;  // pids OpenProcess refuses

  // Processes still running: a wait on their handle (0x8000 + the pid, as
  // OpenProcess gives it) times out; any other handle is signalled.
  std::set<std::uint32_t> running;

  // The conditions' readings: the user's idle time (nullopt: the call
  // fails), the network's byte counter outside the loopback (nullopt: no
  // iphlpapi), and the power status (powerStatusOk false: the call fails).
  std::optional<std::uint32_t> idleMs = 0;
  std::optional<std::uint64_t> networkOctets = 0;
  PowerStatus powerStatus{1, kBatteryFlagNoBattery, kBatteryPercentUnknown};
  bool powerStatusOk = true;
  std::vector<ProgramWindow> programWindows;

  // The exe's version block: the values of its string tables, by the path
  // VerQueryValueW is asked for ("\StringFileInfo\041103A4\CompanyName").
  // nullopt: the exe carries no block. versionReadOk false: the block is
  // there but GetFileVersionInfoW fails.
  std::optional<std::map<std::string, std::string>> versionBlock;
  bool versionReadOk = true;
  std::uintptr_t shellExecuteResult = 42;  // above 32: the shell opened it

  // The notification area: whether an add goes through, and the icons shown
  // now by their id, with the tip as the shell shows it (UTF-8).
  bool notifyAddOk = true;
  std::map<std::uint32_t, std::string> trayIcons;
  // The behaviour each icon asked for with NIM_SETVERSION.
  std::map<std::uint32_t, std::uint32_t> trayVersions;
  // Balloons shown, as "title|text", and whether the shell shows them at all
  // (false: a shell older than balloons).
  std::vector<std::string> balloons;
  bool balloonsOk = true;
  // SHQueryUserNotificationState's answer; nullopt as where it is missing.
  std::optional<std::uint32_t> notificationState = kQunsAcceptsNotifications;
  // The program's own notices, as "title|text|ms", and the one on the
  // screen now ("" for none).
  std::vector<std::string> notices;
  std::string noticeOnScreen;
  // Shutdown-block reasons held now, by window; false: a system before Vista.
  std::map<Handle, std::string> blockReasons;
  bool blockReasonsOk = true;
  // The user's short date and long time forms: the Japanese ones
  // ("yyyy/MM/dd", "H:mm:ss"), or the American ones ("M/d/yyyy", "h:mm:ss tt").
  bool americanForms = false;
  // A short date form of the test's own, when set.
  std::string (*dateForm)(const SystemTime&) = nullptr;

  SystemTime GetLocalTime() override { return now; }
  std::int64_t GetSystemTimeAsFileTime() override;
  std::string CommandLine() override;
  std::string ModuleFileName() override { return moduleFileName; }
  std::uint32_t GetLastError() override { return lastError; }
  std::string ErrorText(std::uint32_t code) override;
  void ProgramIcons(Handle& large, Handle& small) override;
  LocaleFormat GetLocaleFormat() override;

  Handle OpenMutexA(std::uint32_t access, bool inherit, const std::string& name) override;
  Handle CreateMutexA(bool initialOwner, const std::string& name) override;
  bool ReleaseMutex(Handle mutex) override;
  bool CloseHandle(Handle handle) override;
  void ShowRunningCopy() override { Log("ShowRunningCopy()"); }
  // The running copy, as a test wires it: its answer to a cancel (another
  // window's OnCancelRequested); none running answers false.
  std::function<bool()> runningCopyCancel;
  bool CancelRunningCopy() override {
    Log("CancelRunningCopy()");
    return runningCopyCancel && runningCopyCancel();
  }

  bool GetVersionExA(OsVersionInfo& info) override;
  std::uint8_t IsPwrShutdownAllowed() override;
  std::uint8_t IsPwrSuspendAllowed() override;
  std::uint8_t IsPwrHibernateAllowed() override;
  std::optional<PowerCapabilities> GetPwrCapabilities() override;
  void TurnDisplayOff(Handle hwnd) override;

  Handle GetCurrentProcess() override;
  bool OpenProcessToken(Handle process, std::uint32_t access, Handle& token) override;
  bool LookupPrivilegeValueA(const std::string* systemName, const std::string& name,
                             Luid& luid) override;
  bool AdjustTokenPrivileges(Handle token, bool disableAll, const TokenPrivileges& newState,
                             std::uint32_t bufferLength, TokenPrivileges* previousState,
                             std::uint32_t* returnLength) override;

  bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) override;
  bool SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  bool SetSystemPowerState(bool suspend, bool force) override;
  std::uint32_t SetThreadExecutionState(std::uint32_t flags) override;

  bool SystemTimeToFileTime(const SystemTime& st, FileTime& ft) override;
  bool LocalFileTimeToFileTime(const FileTime& local, FileTime& utc) override;
  Handle CreateWaitableTimerA(bool manualReset) override;
  bool SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                        bool resume) override;
  std::uint32_t WaitForSingleObject(Handle handle, std::uint32_t milliseconds) override;
  WakeTimerSetting ReadAllowWakeTimers() override;
  void Sleep(std::uint32_t milliseconds) override;

  Handle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) override;
  bool Process32First(Handle snapshot, ProcessEntry& entry) override;
  bool Process32Next(Handle snapshot, ProcessEntry& entry) override;
  bool Process32FirstW(Handle snapshot, ProcessEntry& entry) override;
  bool Process32NextW(Handle snapshot, ProcessEntry& entry) override;
  Handle OpenProcess(std::uint32_t access, bool inherit, std::uint32_t processId) override;
  bool TerminateProcess(Handle process, std::uint32_t exitCode) override;

  std::uint32_t GetFileVersionInfoSizeW(const std::string& filename,
                                        std::uint32_t& handle) override;
  bool GetFileVersionInfoW(const std::string& filename, std::uint32_t handle, std::uint32_t len,
                           void* data) override;
  bool VerQueryValueW(const void* block, const std::string& subBlock, std::string& value) override;
  std::uintptr_t ShellExecuteW(Handle hwnd, const std::string& operation, const std::string& file,
                               const std::string* parameters, const std::string* directory,
                               std::int32_t showCmd) override;

  // fake_os_conditions.cpp; the clock reads are not logged.
  std::optional<std::uint32_t> IdleMilliseconds() override { return idleMs; }
  std::optional<std::uint64_t> NetworkOctets() override { return networkOctets; }
  bool GetSystemPowerStatus(PowerStatus& status) override;
  std::vector<ProgramWindow> ProgramWindows() override;

  // fake_os_files.cpp
  FileRead ReadWholeFile(const std::string& path, std::string& bytes, FileError& error) override;
  FileError CreateNewFile(const std::string& path, const std::string& bytes,
                          std::uint32_t attributes, std::int64_t creationTime) override;
  FileError OverwriteFile(const std::string& path, const std::string& bytes) override;
  FileError MoveFileExW(const std::string& from, const std::string& to,
                        std::uint32_t flags) override;
  FileError DeleteFileW(const std::string& path) override;
  std::uint32_t GetFileAttributesW(const std::string& path) override;
  FileError GetFileInformation(const std::string& path, FileInformation& info) override;
  // The file a name leads to (itself when it is no link).
  std::string FileOf(const std::string& path) const;
  // What a name shows: its file's bytes; nullopt when nothing is there.
  std::optional<std::string> Shown(const std::string& path) const;

  // fake_os_tray.cpp
  bool Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& data) override;

  // fake_os_windows.cpp
  bool ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) override;
  bool ShutdownBlockReasonDestroy(Handle hwnd) override;
  bool SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;
  std::optional<std::uint32_t> SHQueryUserNotificationState() override;
  void ShowNotice(const std::string& title, const std::string& text,
                  std::uint32_t milliseconds) override;
  void CloseNotice() override;

  // fake_os_text_forms.cpp
  std::string GetDateFormatW(std::uint32_t flags, const SystemTime& st) override;
  std::string GetTimeFormatW(std::uint32_t flags, const SystemTime& st) override;

  // fake_os_code_pages.cpp: code page 932 only.
  std::string Utf8ToCodePage(std::uint32_t codePage, const std::string& text) override;
  std::optional<std::string> Utf8ToCodePageExact(std::uint32_t codePage,
                                                 const std::string& text) override;
  std::string CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) override;

  // Windows version presets.
  void SetVersion(std::uint32_t platform, std::uint32_t major, std::uint32_t minor);

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
  // A refused file call says why as the system does (access denied unless
  // told otherwise).
  bool FileCallRefused() {
    if (!refusedFileCalls.count(++fileCalls)) return false;
    lastError = refusedFileError;
    return true;
  }
  std::size_t nextProcess_ = 0;
  bool Process32NextWideName(ProcessEntry& entry);
};

// Text from one iconv encoding to another, each character that does not
// convert as '?' (as the system's conversion does).
std::string Reencoded(const std::string& text, const char* from, const char* to);

// A handle or flags as the fake writes them in its calls: "0x1A2B".
std::string HexText(std::uint64_t v);

// FILETIME of a local calendar moment, as SystemTimeToFileTime gives it.
std::int64_t FileTimeOf(const SystemTime& st);

}  // namespace nocturo::testing
