// The operating system behind OsPort: each method makes the system call it is
// named after, or the calls os_port.h names for it, with the text turned from
// UTF-8 into UTF-16 at the system.
#pragma once

#include "platform/os_port.h"

namespace nocturo::win32 {

// Declared only: the port keeps a reference, which does not need the full type here.
class ProgramIcons;

// Many methods bear the name of the system call they make, so their bodies must write :: before
// it; without that the name would find the member itself.
class Win32OsPort final : public OsPort {
 public:
  // The icons are the ones the application's windows show; they outlive the
  // port.
  explicit Win32OsPort(win32::ProgramIcons& icons) : icons_(icons) {}

  // process.cpp
  SystemTime GetLocalTime() override;
  std::int64_t GetSystemTimeAsFileTime() override;

  std::string CommandLine() override;
  std::string ModuleFileName() override;
  // The system keeps this value per thread and later calls may overwrite it, so read it right
  // after the call that failed.
  std::uint32_t GetLastError() override;
  std::string ErrorText(std::uint32_t code) override;

  // Within the class this name hides the type of the same name, which is why the constructor and
  // the member spell out win32::ProgramIcons.
  void ProgramIcons(Handle& large, Handle& small) override;

  Handle OpenMutexA(std::uint32_t desiredAccess, bool inheritHandle,
                    const std::string& name) override;
  // For a name already in use the system still gives a valid handle; only the last error,
  // ERROR_ALREADY_EXISTS, tells that another holder came first.
  Handle CreateMutexA(bool initialOwner, const std::string& name) override;
  bool ReleaseMutex(Handle mutex) override;
  bool CloseHandle(Handle handle) override;
  void Sleep(std::uint32_t milliseconds) override;

  // notice.cpp
  std::optional<std::uint32_t> SHQueryUserNotificationState() override;
  // Replaces a notice still shown. Its closing timer and its clicks arrive as window messages, so
  // the calling thread must go on dispatching messages.
  void ShowNotice(const std::string& title, const std::string& text,
                  std::uint32_t milliseconds) override;
  // Does nothing when no notice is shown. Call it on the thread that showed the notice, since a
  // window can be destroyed only by its own thread.
  void CloseNotice() override;

  // windows.cpp
  void ShowRunningCopy() override;
  bool CancelRunningCopy() override;
  void TurnDisplayOff(Handle hwnd) override;

  // power.cpp
  bool GetVersionExA(OsVersionInfo& info) override;
  std::uint8_t IsPwrShutdownAllowed() override;
  std::uint8_t IsPwrSuspendAllowed() override;
  std::uint8_t IsPwrHibernateAllowed() override;
  std::optional<PowerCapabilities> GetPwrCapabilities() override;

  Handle GetCurrentProcess() override;
  bool OpenProcessToken(Handle process, std::uint32_t desiredAccess, Handle& token) override;
  bool LookupPrivilegeValueA(const std::string* systemName, const std::string& name,
                             Luid& luid) override;
  // The system call reports success even when it could not adjust every privilege; the last error
  // is then ERROR_NOT_ALL_ASSIGNED.
  bool AdjustTokenPrivileges(Handle token, bool disableAll, const TokenPrivileges& newState,
                             std::uint32_t bufferLength, TokenPrivileges* previousState,
                             std::uint32_t* returnLength) override;

  bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) override;
  bool SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  bool SetSystemPowerState(bool suspend, bool force) override;
  // With ES_CONTINUOUS the state lasts until the same thread sets another; without it the call
  // only restarts the idle timers once.
  std::uint32_t SetThreadExecutionState(std::uint32_t flags) override;

  // wake_timer.cpp
  bool SystemTimeToFileTime(const SystemTime& st, FileTime& ft) override;
  // The system call applies the daylight saving in force now, not the one in force at the given
  // time.
  bool LocalFileTimeToFileTime(const FileTime& local, FileTime& utc) override;
  Handle CreateWaitableTimerA(bool manualReset) override;
  // For the system a negative due time is relative and a positive one an absolute UTC time, both
  // in units of 100 ns: -10,000,000 is one second from now.
  bool SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                        bool resume) override;
  std::uint32_t WaitForSingleObject(Handle handle, std::uint32_t milliseconds) override;
  WakeTimerSetting ReadAllowWakeTimers() override;

  // processes.cpp
  Handle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) override;
  bool Process32First(Handle snapshot, ProcessEntry& entry) override;
  bool Process32Next(Handle snapshot, ProcessEntry& entry) override;
  bool Process32FirstW(Handle snapshot, ProcessEntry& entry) override;
  bool Process32NextW(Handle snapshot, ProcessEntry& entry) override;
  Handle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                     std::uint32_t processId) override;
  bool TerminateProcess(Handle process, std::uint32_t exitCode) override;

  // version_resource.cpp
  std::uint32_t GetFileVersionInfoSizeW(const std::string& filename,
                                        std::uint32_t& handle) override;
  bool GetFileVersionInfoW(const std::string& filename, std::uint32_t handle, std::uint32_t len,
                           void* data) override;
  bool VerQueryValueW(const void* block, const std::string& subBlock, std::string& value) override;

  // shell_execute.cpp
  std::uintptr_t ShellExecuteW(Handle hwnd, const std::string& operation, const std::string& file,
                               const std::string* parameters, const std::string* directory,
                               std::int32_t showCmd) override;

  // files.cpp
  FileRead ReadWholeFile(const std::string& path, std::string& bytes, FileError& error) override;
  // Fails if the name exists. Zero attributes mean a normal file, and a zero creationTime leaves
  // the system's own. The bytes are flushed before it returns, and a file it could not fill is
  // deleted.
  FileError CreateNewFile(const std::string& path, const std::string& bytes,
                          std::uint32_t attributes, std::int64_t creationTime) override;
  // The file must exist. It is written from the start and then cut: 100 bytes over 300 leave 100.
  // An error on the way does not bring the old content back.
  FileError OverwriteFile(const std::string& path, const std::string& bytes) override;
  // A failure for which the system names no error gets a fallback code, so it can't be taken for
  // kFileDone.
  FileError MoveFileExW(const std::string& from, const std::string& to,
                        std::uint32_t flags) override;
  FileError DeleteFileW(const std::string& path) override;
  std::uint32_t GetFileAttributesW(const std::string& path) override;
  // The attributes are those of the name itself, a link included; the link count and creation time
  // come from the file it opens. On an error info stays cleared.
  FileError GetFileInformation(const std::string& path, FileInformation& info) override;

  // locale.cpp
  LocaleFormat GetLocaleFormat() override;

  // tray.cpp
  bool Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& data) override;

  // windows.cpp, with ShowRunningCopy above
  bool ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) override;
  bool ShutdownBlockReasonDestroy(Handle hwnd) override;
  bool SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;

  // text_forms.cpp
  std::string GetDateFormatW(std::uint32_t flags, const SystemTime& st) override;
  std::string GetTimeFormatW(std::uint32_t flags, const SystemTime& st) override;

  // code_pages.cpp
  std::string Utf8ToCodePage(std::uint32_t codePage, const std::string& text) override;
  // An empty text gives an empty string, so nullopt always means that the conversion failed.
  std::optional<std::string> Utf8ToCodePageExact(std::uint32_t codePage,
                                                 const std::string& text) override;
  std::string CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) override;

  // conditions.cpp
  std::optional<std::uint32_t> IdleMilliseconds() override;
  // A sum of running totals, received and sent, over the interfaces except loopback: traffic is
  // the difference of two readings. An interface that goes away takes its count along, so a later
  // sum can be smaller.
  std::optional<std::uint64_t> NetworkOctets() override;
  bool GetSystemPowerStatus(PowerStatus& status) override;
  // One entry for each visible, titled window without an owner, so a program with two such windows
  // appears twice. This program's own are left out, and titles end at 255 UTF-16 units.
  std::vector<ProgramWindow> ProgramWindows() override;

 private:
  win32::ProgramIcons& icons_;
};

}  // namespace nocturo::win32
