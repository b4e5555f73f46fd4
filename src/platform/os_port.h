// The operating system as the program sees it: one method per system call it
// makes, taking the arguments the program passes, so that a test can check
// every call. win32/port/ is the real thing; tests use a fake.
// Handles are opaque integers; 0 is the null handle.
//
// A method named after a system call makes that call, in the form its name
// says (the A or the W entry). Text on this side is UTF-8 whatever the form:
// the real port turns it into UTF-16 for the W calls and back, and hands the
// A calls only ASCII names. Three kinds of text are bytes of a code page
// instead, and say so where they are: the tray tip (Shift-JIS), the names of
// the process walk and the user's time format (the ANSI code page). A method
// that does more than one call, or gives the program a result in another
// shape, is named for what it does and says which calls it makes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/locale_format.h"

namespace nocturo {

using Handle = std::uintptr_t;
inline constexpr Handle kNullHandle = 0;
inline constexpr Handle kInvalidHandleValue = ~Handle{0};

// Values the program passes, under names of their own after the system's
// (kEwxLogoff for EWX_LOGOFF), so that this header and <windows.h> go together
// in either order. The Windows side checks each against the system's
// (win32/port/port_constants.cpp).
inline constexpr std::uint32_t kMutexAllAccess = 0x1F0001;
inline constexpr std::uint32_t kErrorAlreadyExists = 183;
inline constexpr std::uint32_t kVerPlatformWin32Windows = 1;
inline constexpr std::uint32_t kVerPlatformWin32Nt = 2;
inline constexpr std::uint32_t kOsVersionInfoASize = 148;  // sizeof(OSVERSIONINFOA)
inline constexpr std::uint32_t kTokenAdjustPrivileges = 0x20;
inline constexpr std::uint32_t kTokenQuery = 0x08;
inline constexpr std::uint32_t kSePrivilegeEnabled = 2;
inline constexpr std::uint32_t kTokenPrivilegesOneSize = 16;  // TOKEN_PRIVILEGES, one entry
inline constexpr std::uint32_t kEwxLogoff = 0;
inline constexpr std::uint32_t kEwxShutdown = 1;
inline constexpr std::uint32_t kEwxReboot = 2;
inline constexpr std::uint32_t kEwxForce = 4;
inline constexpr std::uint32_t kEwxPoweroff = 8;
// ExitWindowsEx's reason on NT: what the System log records the shutdown as.
inline constexpr std::uint32_t kShtdnReasonMajorOther = 0;
inline constexpr std::uint32_t kShtdnReasonMinorOther = 0;
inline constexpr std::uint32_t kShtdnReasonFlagPlanned = 0x80000000;
inline constexpr std::uint32_t kEsSystemRequired = 1;
inline constexpr std::uint32_t kEsDisplayRequired = 2;
inline constexpr std::uint32_t kEsContinuous = 0x80000000;
// SetWaitableTimer's last error after a success when the system will not wake
// for the timer: the documented one, and the one Wine (and NT's own status
// code) gives.
inline constexpr std::uint32_t kErrorNotSupported = 50;
// GetTimeFormatW's TIME_NOSECONDS.
inline constexpr std::uint32_t kTimeNoSeconds = 2;
// The message the notification-area icon's mouse events come as to the main
// window: WM_USER + 1.
inline constexpr std::uint32_t kTrayMessage = 0x0401;
inline constexpr std::uint32_t kErrorTimerResumeIgnored = 722;
inline constexpr std::uint32_t kTh32csSnapProcess = 2;
inline constexpr std::uint32_t kProcessEntry32Size = 296;  // sizeof(PROCESSENTRY32) on 32-bit
inline constexpr std::uint32_t kProcessTerminate = 1;
inline constexpr std::uint32_t kMoveFileReplaceExisting = 1;
inline constexpr std::uint32_t kMoveFileWriteThrough = 8;
inline constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFF;
inline constexpr std::uint32_t kFileAttributeReadonly = 0x01;
inline constexpr std::uint32_t kFileAttributeHidden = 0x02;
inline constexpr std::uint32_t kFileAttributeSystem = 0x04;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;
inline constexpr std::uint32_t kFileAttributeReparsePoint = 0x400;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorDiskFull = 112;

// The power plan's "Allow wake timers" (its values 0, 1 and 2), or that it
// could not be read; and whether the machine runs on its battery, whose value
// is the one that counts then.
enum class WakeTimers { Disabled = 0, Enabled = 1, ImportantOnly = 2, Unreadable };
struct WakeTimerSetting {
  WakeTimers allowed = WakeTimers::Unreadable;
  bool onBattery = false;
  bool operator==(const WakeTimerSetting&) const = default;
};
// The plan's raw value (PowerReadACValueIndex, PowerReadDCValueIndex): 0, 1
// and 2 are the three settings, anything else is none of them.
constexpr WakeTimers WakeTimersOfPlanValue(std::uint32_t value) {
  return value <= 2 ? static_cast<WakeTimers>(value) : WakeTimers::Unreadable;
}
// SYSTEM_POWER_STATUS's ACLineStatus: 0 off the mains, 1 on them, 255
// unknown, which counts as the mains (the plan's AC value).
constexpr bool OnBatteryOfLineStatus(std::uint8_t acLineStatus) { return acLineStatus == 0; }

// The power source and the battery as GetSystemPowerStatus gives them.
inline constexpr std::uint8_t kAcLineOffline = 0;
inline constexpr std::uint8_t kBatteryFlagNoBattery = 128;
inline constexpr std::uint8_t kBatteryFlagUnknown = 255;
inline constexpr std::uint8_t kBatteryPercentUnknown = 255;
struct PowerStatus {
  std::uint8_t ACLineStatus = 255;
  std::uint8_t BatteryFlag = kBatteryFlagUnknown;
  std::uint8_t BatteryLifePercent = kBatteryPercentUnknown;
};
// OpenProcess's right to wait for the process to end; WaitForSingleObject's
// answer when the object is signalled (the process has ended).
inline constexpr std::uint32_t kSynchronize = 0x00100000;
inline constexpr std::uint32_t kWaitObject0 = 0;

// A running process with a window of its own, for the user to choose from.
struct ProgramWindow {
  std::uint32_t processId = 0;
  std::string title;  // UTF-8
};

// The sleep states SYSTEM_POWER_CAPABILITIES reports (GetPwrCapabilities).
// A machine with Modern Standby (S0 low power idle, AoAc) has no S1 to S3:
// its sleep is entered by turning the display off.
struct PowerCapabilities {
  bool SystemS1 = false;
  bool SystemS2 = false;
  bool SystemS3 = false;
  bool SystemS4 = false;
  bool HiberFilePresent = false;
  bool AoAc = false;
  bool operator==(const PowerCapabilities&) const = default;
};

// WM_SYSCOMMAND's SC_MONITORPOWER and its "off" argument.
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kScMonitorPower = 0xF170;
inline constexpr std::intptr_t kMonitorPowerOff = 2;

// What reading a whole file came to.
enum class FileRead { Ok, Missing, Unreadable };

// A file call's outcome: 0 when it did what it says, otherwise the system's
// error code of the call that failed, taken at once, so that no later call
// can put its own in its place.
using FileError = std::uint32_t;
inline constexpr FileError kFileDone = 0;

// What GetFileInformationByHandle tells of a file, its attributes as the
// name itself has them (a symbolic link's FILE_ATTRIBUTE_REPARSE_POINT), and
// whether the file opened by that name has another full path (the system's
// GetFinalPathNameByHandleW): the name is a link, or goes through one.
struct FileInformation {
  std::uint32_t attributes = 0;
  std::uint32_t numberOfLinks = 0;
  std::int64_t creationTime = 0;  // a FILETIME, UTC
  bool leadsElsewhere = false;
};
inline constexpr std::int32_t kSwShow = 5;

// The notification-area icon.
inline constexpr std::uint32_t kNimAdd = 0;
inline constexpr std::uint32_t kNimModify = 1;
inline constexpr std::uint32_t kNimDelete = 2;
inline constexpr std::uint32_t kNimSetVersion = 4;
// The shell's behaviour since Vista: the event in the low word of lParam
// (the icon's id in the high word), the point in wParam; the keyboard's
// selection of the icon reported as NIN_KEYSELECT, its menu (the right click,
// the context-menu key, Shift+F10) as WM_CONTEXTMENU.
inline constexpr std::uint32_t kNotifyIconVersion = 4;
inline constexpr std::uint32_t kWmContextMenu = 0x007B;
inline constexpr std::uint32_t kNinKeySelect = 0x0401;  // WM_USER + 1, in lParam
inline constexpr std::uint32_t kNifMessage = 1;
inline constexpr std::uint32_t kNifIcon = 2;
inline constexpr std::uint32_t kNifTip = 4;
inline constexpr std::uint32_t kNifInfo = 0x10;
inline constexpr std::uint32_t kNiifInfo = 1;  // the balloon's information icon
// NOTIFYICONDATAW in the two forms the program passes as its cbSize: the
// first, whose tip ends 64 characters in, and the second, the first with
// balloons (Windows 2000 and later). The sizes follow the handles' width; the
// Windows side checks them against the system header's own.
inline constexpr std::uint32_t kNotifyIconDataWV1Size = sizeof(void*) == 8 ? 168 : 152;
inline constexpr std::uint32_t kNotifyIconDataWV2Size = sizeof(void*) == 8 ? 952 : 936;
// The tip the program shows: at most 63 bytes of Shift-JIS and the NUL.
inline constexpr std::uint32_t kTipBytes = 64;
// SHQueryUserNotificationState's answers (QUERY_USER_NOTIFICATION_STATE).
inline constexpr std::uint32_t kQunsNotPresent = 1;
inline constexpr std::uint32_t kQunsBusy = 2;
inline constexpr std::uint32_t kQunsRunningD3dFullScreen = 3;
inline constexpr std::uint32_t kQunsPresentationMode = 4;
inline constexpr std::uint32_t kQunsAcceptsNotifications = 5;
inline constexpr std::uint32_t kQunsQuietTime = 6;
inline constexpr std::uint32_t kQunsApp = 7;
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;
inline constexpr std::uint32_t kSwpHideWindow = 0x0080;
inline constexpr std::uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kDateShortDate = 1;
inline constexpr std::uint32_t kShiftJisCodePage = 932;

// The fields of NOTIFYICONDATAW the program fills, cbSize included: the
// system reads as much of the record as cbSize says (kNotifyIconDataWV1Size
// for the icon and its tip, kNotifyIconDataWV2Size for a balloon). szTip
// holds Shift-JIS bytes, NUL-terminated; the balloon's texts are UTF-8, which
// the system cuts to 255 and 63 characters.
struct NotifyIconData {
  std::uint32_t cbSize = 0;
  Handle hWnd = kNullHandle;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  Handle hIcon = kNullHandle;
  std::array<char, kTipBytes> szTip{};
  std::string szInfo;
  std::uint32_t uTimeout = 0;  // ms; later systems take their own
  std::uint32_t uVersion = 0;  // NIM_SETVERSION's; the system's union with uTimeout
  std::string szInfoTitle;
  std::uint32_t dwInfoFlags = 0;
};

// The fields of OSVERSIONINFOA the program sets or reads.
struct OsVersionInfo {
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
};

struct Luid {
  std::uint32_t LowPart = 0;
  std::int32_t HighPart = 0;
  bool operator==(const Luid&) const = default;
};

// TOKEN_PRIVILEGES with its one entry.
struct TokenPrivileges {
  std::uint32_t PrivilegeCount = 0;
  Luid luid;
  std::uint32_t Attributes = 0;
  bool operator==(const TokenPrivileges&) const = default;
};

// The fields of PROCESSENTRY32 the program sets or reads.
struct ProcessEntry {
  std::uint32_t dwSize = 0;
  std::uint32_t th32ProcessID = 0;
  std::string szExeFile;  // up to its first NUL byte, bytes as the system gives them
};

struct FileTime {
  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
  std::int64_t AsInt64() const {
    return static_cast<std::int64_t>((std::uint64_t{dwHighDateTime} << 32) | dwLowDateTime);
  }
  bool operator==(const FileTime&) const = default;
};

class OsPort {
 public:
  virtual ~OsPort() = default;

  // Clock: the local date and time, to the millisecond (GetLocalTime).
  virtual SystemTime GetLocalTime() = 0;
  // The same moment in UTC, in 100-ns intervals since 1601 (a FILETIME;
  // GetSystemTimeAsFileTime). Unlike the local clock it does not jump with
  // daylight saving time or a change of time zone.
  virtual std::int64_t GetSystemTimeAsFileTime() = 0;

  // Process.
  // The whole command line as the process got it, for the program to split
  // by its own rules (GetCommandLineW; UTF-8).
  virtual std::string CommandLine() = 0;
  // The exe's full path (GetModuleFileNameW, the buffer grown until it fits;
  // UTF-8).
  virtual std::string ModuleFileName() = 0;
  virtual std::uint32_t GetLastError() = 0;
  // The system's text for an error code, trailing spaces and line ends cut
  // (FormatMessageW; UTF-8).
  virtual std::string ErrorText(std::uint32_t code) = 0;

  // Synchronisation. The mutex names are ASCII.
  virtual Handle OpenMutexA(std::uint32_t desiredAccess, bool inheritHandle,
                            const std::string& name) = 0;
  virtual Handle CreateMutexA(bool initialOwner, const std::string& name) = 0;  // no attributes
  virtual bool ReleaseMutex(Handle mutex) = 0;
  virtual bool CloseHandle(Handle handle) = 0;
  // Asks the copy of the program that runs already to bring its window back:
  // posts the program's registered message (RegisterWindowMessageW,
  // PostMessageW) to the windows of the program's window class that belong
  // to another process (EnumWindows, GetClassNameW,
  // GetWindowThreadProcessId), after letting that process take the
  // foreground (AllowSetForegroundWindow). Nothing when there are none.
  virtual void ShowRunningCopy() = 0;
  // Asks the running copy to stop what waits (the schedule, a count-down),
  // as its 停止 does: sends the program's registered cancel message
  // (RegisterWindowMessageW, SendMessageTimeoutW) to the same windows, after
  // AllowSetForegroundWindow for the window that comes back. True when one
  // answered that it stopped something.
  virtual bool CancelRunningCopy() = 0;

  // System information and power capabilities (powrprof for the IsPwr calls).
  virtual bool GetVersionExA(OsVersionInfo& info) = 0;
  virtual std::uint8_t IsPwrShutdownAllowed() = 0;
  virtual std::uint8_t IsPwrSuspendAllowed() = 0;
  virtual std::uint8_t IsPwrHibernateAllowed() = 0;
  // GetPwrCapabilities, looked up in powrprof at run time; nullopt where it
  // is missing or fails.
  virtual std::optional<PowerCapabilities> GetPwrCapabilities() = 0;
  // Turns the display off as its idle timeout does, which on a Modern
  // Standby machine is how the sleep begins: WM_SYSCOMMAND SC_MONITORPOWER 2
  // sent to the window (SendMessageW), whose default handling asks the
  // system.
  virtual void TurnDisplayOff(Handle hwnd) = 0;

  // Shutdown privilege. The privilege's name is ASCII.
  virtual Handle GetCurrentProcess() = 0;
  virtual bool OpenProcessToken(Handle process, std::uint32_t desiredAccess, Handle& token) = 0;
  virtual bool LookupPrivilegeValueA(const std::string* systemName, const std::string& name,
                                     Luid& luid) = 0;
  virtual bool AdjustTokenPrivileges(Handle token, bool disableAll,
                                     const TokenPrivileges& newState, std::uint32_t bufferLength,
                                     TokenPrivileges* previousState,
                                     std::uint32_t* returnLength) = 0;

  // Log-off, shutdown and power.
  virtual bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reserved) = 0;
  virtual bool SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) = 0;
  virtual bool SetSystemPowerState(bool suspend, bool force) = 0;
  virtual std::uint32_t SetThreadExecutionState(std::uint32_t flags) = 0;

  // Wake timer.
  virtual bool SystemTimeToFileTime(const SystemTime& st, FileTime& ft) = 0;
  virtual bool LocalFileTimeToFileTime(const FileTime& local, FileTime& utc) = 0;
  virtual Handle CreateWaitableTimerA(bool manualReset) = 0;  // no attributes, no name
  // No completion routine. The last error is cleared first: after a success
  // GetLastError then tells whether the system will wake for the timer
  // (ERROR_NOT_SUPPORTED or ERROR_TIMER_RESUME_IGNORED when it will not).
  virtual bool SetWaitableTimer(Handle timer, std::int64_t dueTime, std::int32_t period,
                                bool resume) = 0;
  virtual std::uint32_t WaitForSingleObject(Handle handle, std::uint32_t milliseconds) = 0;
  // The active power plan's "Allow wake timers" for the power source in use:
  // PowerGetActiveScheme, GetSystemPowerStatus (on battery only when it says
  // the AC line is off), PowerReadDCValueIndex or PowerReadACValueIndex of
  // the sleep subgroup's setting BD3B718A-0680-4D9D-8AB2-E1D2B4AC806D, and
  // LocalFree of the scheme. The powrprof functions are looked up at run time
  // (Vista and later); Unreadable where one is missing or fails, or the
  // value is none of the three.
  virtual WakeTimerSetting ReadAllowWakeTimers() = 0;

  // Processes, through the ToolHelp functions looked up in kernel32 at run
  // time (their ANSI entries: the exe's name comes as the system's bytes); a
  // snapshot of kInvalidHandleValue when they are missing.
  virtual Handle CreateToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) = 0;
  virtual bool Process32First(Handle snapshot, ProcessEntry& entry) = 0;
  virtual bool Process32Next(Handle snapshot, ProcessEntry& entry) = 0;
  // The same walk through the W entries, the exe's name in UTF-8 whatever
  // the system's code page: what a user sees and types, for the program
  // list. dwSize is the port's business.
  virtual bool Process32FirstW(Handle snapshot, ProcessEntry& entry) = 0;
  virtual bool Process32NextW(Handle snapshot, ProcessEntry& entry) = 0;
  virtual Handle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                             std::uint32_t processId) = 0;
  virtual bool TerminateProcess(Handle process, std::uint32_t exitCode) = 0;

  // Files, by full path in UTF-8, through the W calls; a full path of any
  // length (the real port gives the system the "\\?\" form, which has no
  // MAX_PATH limit). The bytes are the file's own, unconverted.
  // Missing: nothing by that name (nor its folder). Unreadable: it is there
  // but cannot be opened or read (locked, no access, a folder), `error` then
  // saying why. CreateFileW, ReadFile and CloseHandle.
  virtual FileRead ReadWholeFile(const std::string& path, std::string& bytes,
                                 FileError& error) = 0;
  // Creates the file only where nothing of that name is (CREATE_NEW:
  // ERROR_FILE_EXISTS otherwise), with these attributes and, when not 0, this
  // creation time, writes the bytes and flushes them to the disk. A write that
  // comes short is a failure (ERROR_DISK_FULL when the system gave no other
  // reason); a file it made and could not fill is removed again.
  // CreateFileW, SetFileTime, WriteFile, FlushFileBuffers, CloseHandle and
  // DeleteFileW.
  virtual FileError CreateNewFile(const std::string& path, const std::string& bytes,
                                  std::uint32_t attributes, std::int64_t creationTime) = 0;
  // Writes the bytes over an existing file from its start, ends it after them
  // and flushes it: the file the name leads to gets them, so every hard link
  // and the target of a symbolic link see them and the links stay. A failure
  // may leave a part written. CreateFileW (OPEN_EXISTING), WriteFile,
  // SetEndOfFile, FlushFileBuffers and CloseHandle.
  virtual FileError OverwriteFile(const std::string& path, const std::string& bytes) = 0;
  // Renames `from` to `to`; with MOVEFILE_REPLACE_EXISTING an existing `to`
  // is replaced in the same step.
  virtual FileError MoveFileExW(const std::string& from, const std::string& to,
                                std::uint32_t flags) = 0;
  virtual FileError DeleteFileW(const std::string& path) = 0;
  // The file's attributes, INVALID_FILE_ATTRIBUTES when it is not there.
  virtual std::uint32_t GetFileAttributesW(const std::string& path) = 0;
  // The file's attributes (the name's own), number of links, creation time
  // and whether it lies elsewhere; ERROR_FILE_NOT_FOUND or
  // ERROR_PATH_NOT_FOUND when it is not there. GetFileAttributesW, then
  // CreateFileW (attributes only, every sharing allowed),
  // GetFileInformationByHandle and GetFinalPathNameByHandleW.
  virtual FileError GetFileInformation(const std::string& path, FileInformation& info) = 0;

  // The program's own icon, large and small: loaded once from the exe's
  // resources (LoadImageW) and shared with the window class and the About
  // dialog, so that nobody but the real port releases them, at exit. Null
  // handles when the resource cannot be loaded.
  virtual void ProgramIcons(Handle& large, Handle& small) = 0;

  // The user's time format (from LOCALE_STIMEFORMAT and the locale's
  // separators and designators), its texts in the ANSI code page, and that
  // code page's lead bytes: GetLocaleInfoW, WideCharToMultiByte to CP_ACP and
  // IsDBCSLeadByte.
  virtual LocaleFormat GetLocaleFormat() = 0;

  // Version resources: the size of a file's version block, the block read
  // into the caller's buffer, and one value looked up in that buffer. The
  // path, the value's path and the value are UTF-8; a value comes up to its
  // first NUL, whatever the system's code page.
  virtual std::uint32_t GetFileVersionInfoSizeW(const std::string& filename,
                                                std::uint32_t& handle) = 0;
  virtual bool GetFileVersionInfoW(const std::string& filename, std::uint32_t handle,
                                   std::uint32_t len, void* data) = 0;
  virtual bool VerQueryValueW(const void* block, const std::string& subBlock,
                              std::string& value) = 0;

  // Notification area and windows.
  // Adds, changes or removes the icon (Shell_NotifyIconW, looked up in
  // shell32 at run time; false where it is missing). The record goes to the
  // system as the program filled it, its cbSize included; the tip's
  // Shift-JIS bytes and the balloon's UTF-8 texts become UTF-16 on the way.
  virtual bool Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& data) = 0;
  virtual bool SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                            std::uint32_t flags) = 0;
  // Whether the user would see a notification now: the shell's answer, one
  // of kQuns* (SHQueryUserNotificationState, looked up in shell32 at run
  // time; Vista and later); nullopt where it is missing or fails.
  virtual std::optional<std::uint32_t> SHQueryUserNotificationState() = 0;
  // The program's own notice in place of a balloon: a small topmost popup by
  // the notification area's corner of the work area, titled `title`,
  // showing `text` in a static control; shown without activation
  // (SW_SHOWNOACTIVATE, WS_EX_NOACTIVATE), so the keyboard focus stays where
  // it is; closed by itself after `milliseconds` or by a click. One at a
  // time: a new one replaces the one shown.
  virtual void ShowNotice(const std::string& title, const std::string& text,
                          std::uint32_t milliseconds) = 0;
  // Closes the notice shown, if any.
  virtual void CloseNotice() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;

  // The reason Windows shows for a window that holds up a log-off or
  // shutdown (Vista and later; looked up in user32 at run time, false where
  // it is missing; the W call). UTF-8.
  virtual bool ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) = 0;
  virtual bool ShutdownBlockReasonDestroy(Handle hwnd) = 0;

  // The user's short date and long time forms of a moment, in the user's
  // locale (GetDateFormatW and GetTimeFormatW; UTF-8); empty when the call
  // fails.
  virtual std::string GetDateFormatW(std::uint32_t flags, const SystemTime& st) = 0;
  virtual std::string GetTimeFormatW(std::uint32_t flags, const SystemTime& st) = 0;

  // Code pages (WideCharToMultiByte and MultiByteToWideChar on the UTF-16
  // form of the text). UTF-8 text in a code page's bytes, unmappable
  // characters as the code page's default character ('?').
  virtual std::string Utf8ToCodePage(std::uint32_t codePage, const std::string& text) = 0;
  // The same, with no best-fit look-alikes and nothing when a character has
  // no form in the code page (the default character would be used).
  virtual std::optional<std::string> Utf8ToCodePageExact(std::uint32_t codePage,
                                                         const std::string& text) = 0;
  // A code page's bytes as UTF-8.
  virtual std::string CodePageToUtf8(std::uint32_t codePage, const std::string& bytes) = 0;

  // Shell: opens a file or an address with the user's program for it
  // (ShellExecuteW, looked up in shell32 at run time; 0 where it is missing).
  // A null string is passed as NULL. The result is above 32 on success.
  virtual std::uintptr_t ShellExecuteW(Handle hwnd, const std::string& operation,
                                       const std::string& file, const std::string* parameters,
                                       const std::string* directory, std::int32_t showCmd) = 0;

  // What the conditions besides the moment read while a schedule waits.
  // The time since the user's last keyboard or mouse input, in ms
  // (GetLastInputInfo and GetTickCount, the 49-day wrap of both allowed for);
  // nullopt when the call fails.
  virtual std::optional<std::uint32_t> IdleMilliseconds() = 0;
  // The bytes received and sent so far by every network interface but the
  // loopback, added up (GetIfTable2 and FreeMibTable, looked up in
  // iphlpapi.dll from System32 at the first call: Vista and later); nullopt
  // where they are missing or fail.
  virtual std::optional<std::uint64_t> NetworkOctets() = 0;
  // The power source and the battery (GetSystemPowerStatus).
  virtual bool GetSystemPowerStatus(PowerStatus& status) = 0;
  // The visible, titled top-level windows with the process each belongs to
  // (EnumWindows, IsWindowVisible, GetWindowTextW,
  // GetWindowThreadProcessId), in the order the system gives them.
  virtual std::vector<ProgramWindow> ProgramWindows() = 0;
};

}  // namespace nocturo
