// The values the program passes through the port, under the port's own names,
// are the system's (the records' sizes are checked where the records are
// filled). The system headers come first: os_port.h goes with them in either
// order.
#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <tlhelp32.h>

#include "platform/os_port.h"

namespace nocturo {

// These checks cost nothing at run time: a value that differs stops the build. They let the port
// hand numbers to the system and back without a table of conversions, so a new constant passed
// straight through belongs here too.
static_assert(kMutexAllAccess == MUTEX_ALL_ACCESS);
static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(kVerPlatformWin32Windows == VER_PLATFORM_WIN32_WINDOWS);
static_assert(kVerPlatformWin32Nt == VER_PLATFORM_WIN32_NT);
static_assert(kTokenAdjustPrivileges == TOKEN_ADJUST_PRIVILEGES);
static_assert(kTokenQuery == TOKEN_QUERY);
static_assert(kSePrivilegeEnabled == SE_PRIVILEGE_ENABLED);
static_assert(kEwxLogoff == EWX_LOGOFF);
static_assert(kEwxShutdown == EWX_SHUTDOWN);
static_assert(kEwxReboot == EWX_REBOOT);
static_assert(kEwxForce == EWX_FORCE);
static_assert(kEwxPoweroff == EWX_POWEROFF);
static_assert(kShtdnReasonMajorOther == SHTDN_REASON_MAJOR_OTHER);
static_assert(kShtdnReasonMinorOther == SHTDN_REASON_MINOR_OTHER);
static_assert(kShtdnReasonFlagPlanned == SHTDN_REASON_FLAG_PLANNED);
static_assert(kEsSystemRequired == ES_SYSTEM_REQUIRED);
static_assert(kEsDisplayRequired == ES_DISPLAY_REQUIRED);
static_assert(kEsContinuous == ES_CONTINUOUS);
static_assert(kErrorNotSupported == ERROR_NOT_SUPPORTED);
static_assert(kTimeNoSeconds == TIME_NOSECONDS);
// The system has no name for this one; it lies in the range from WM_USER (0x0400) that is left to
// a window class, and comes to 0x0401.
static_assert(kTrayMessage == WM_USER + 1);
// Missing from mingw-w64's winerror.h; the Windows SDK's gives 722.
static_assert(kErrorTimerResumeIgnored == 722);
static_assert(kTh32csSnapProcess == TH32CS_SNAPPROCESS);
static_assert(kProcessTerminate == PROCESS_TERMINATE);
// The move flags reach the system call unchanged, so each bit must be the system's.
static_assert(kMoveFileReplaceExisting == MOVEFILE_REPLACE_EXISTING);
static_assert(kMoveFileWriteThrough == MOVEFILE_WRITE_THROUGH);
// This value has every bit set, so a test for any single attribute would succeed on it; compare
// with it before looking at bits.
static_assert(kInvalidFileAttributes == INVALID_FILE_ATTRIBUTES);
static_assert(kFileAttributeReadonly == FILE_ATTRIBUTE_READONLY);
static_assert(kFileAttributeHidden == FILE_ATTRIBUTE_HIDDEN);
static_assert(kFileAttributeSystem == FILE_ATTRIBUTE_SYSTEM);
static_assert(kFileAttributeArchive == FILE_ATTRIBUTE_ARCHIVE);
static_assert(kFileAttributeNormal == FILE_ATTRIBUTE_NORMAL);
static_assert(kFileAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);
// The file calls return the system's error numbers as they are, which is why callers can compare
// them with these.
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kErrorPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(kErrorFileExists == ERROR_FILE_EXISTS);
// Also the answer when a write takes no bytes yet names no error.
static_assert(kErrorDiskFull == ERROR_DISK_FULL);
static_assert(kSwShow == SW_SHOW);
static_assert(kWmSysCommand == WM_SYSCOMMAND);
static_assert(kScMonitorPower == SC_MONITORPOWER);
static_assert(kNimAdd == NIM_ADD);
static_assert(kNimModify == NIM_MODIFY);
static_assert(kNimDelete == NIM_DELETE);
static_assert(kNimSetVersion == NIM_SETVERSION);
// This is version 4 of the icon's behaviour, in which the event comes in the low word of lParam,
// not the whole of it.
static_assert(kNotifyIconVersion == NOTIFYICON_VERSION_4);
static_assert(kWmContextMenu == WM_CONTEXTMENU);
// Its number is WM_USER + 1, the same as kTrayMessage. It arrives as an event in lParam and not as
// a message number, so the two must not be looked for in the same place.
static_assert(kNinKeySelect == NIN_KEYSELECT);
static_assert(kNifMessage == NIF_MESSAGE);
static_assert(kNifIcon == NIF_ICON);
static_assert(kNifTip == NIF_TIP);
static_assert(kNifInfo == NIF_INFO);
static_assert(kNiifInfo == NIIF_INFO);
// The shell's answer is passed on as a plain number from 1 to 7, and the test variable uses the
// same numbers: "5" stands for QUNS_ACCEPTS_NOTIFICATIONS.
static_assert(kQunsNotPresent == QUNS_NOT_PRESENT);
static_assert(kQunsBusy == QUNS_BUSY);
static_assert(kQunsRunningD3dFullScreen == QUNS_RUNNING_D3D_FULL_SCREEN);
static_assert(kQunsPresentationMode == QUNS_PRESENTATION_MODE);
static_assert(kQunsAcceptsNotifications == QUNS_ACCEPTS_NOTIFICATIONS);
static_assert(kQunsQuietTime == QUNS_QUIET_TIME);
static_assert(kQunsApp == QUNS_APP);
// With this bit the system ignores the width and height it is given, and with the next one the
// position, so zeros can stand there.
static_assert(kSwpNoSize == SWP_NOSIZE);
static_assert(kSwpNoMove == SWP_NOMOVE);
static_assert(kSwpNoActivate == SWP_NOACTIVATE);
static_assert(kSwpShowWindow == SWP_SHOWWINDOW);
static_assert(kSwpHideWindow == SWP_HIDEWINDOW);
static_assert(kWmLButtonDblClk == WM_LBUTTONDBLCLK);
static_assert(kDateShortDate == DATE_SHORTDATE);

}  // namespace nocturo
