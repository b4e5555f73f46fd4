// The notification-area icon: the program's record turned into the shell's
// wide one and handed to Shell_NotifyIconW.
#include "platform/win32/port/os_port_win32.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

// The records the program fills are the system's first form (the icon and
// its tip) and second form (a balloon) of the wide record.
static_assert(NOTIFYICONDATAW_V1_SIZE == kNotifyIconDataWV1Size);
static_assert(NOTIFYICONDATAW_V2_SIZE == kNotifyIconDataWV2Size);
#if defined(__i386__)
static_assert(NOTIFYICONDATAW_V1_SIZE == 152);
static_assert(NOTIFYICONDATAW_V2_SIZE == 936);
#endif

namespace {

// UTF-8 text into a fixed field of wide characters, cut to fit with its NUL.
template <std::size_t N>
void CopyWide(const std::string& text, wchar_t (&field)[N]) {
  const std::wstring wide = Widen(text);
  const std::size_t n = std::min(wide.size(), N - 1);
  std::copy_n(wide.begin(), n, field);
  field[n] = L'\0';
}

// The system's record of the program's one. The tip is Shift-JIS bytes; in
// UTF-16 it reads right whatever the system's code page.
NOTIFYICONDATAW WideNotifyIconData(const NotifyIconData& data) {
  NOTIFYICONDATAW nid{};
  nid.cbSize = data.cbSize;
  nid.hWnd = reinterpret_cast<HWND>(data.hWnd);
  nid.uID = data.uID;
  nid.uFlags = data.uFlags;
  nid.uCallbackMessage = data.uCallbackMessage;
  nid.hIcon = reinterpret_cast<HICON>(data.hIcon);
  const auto end = std::find(data.szTip.begin(), data.szTip.end(), '\0');
  const int bytes = static_cast<int>(end - data.szTip.begin());
  const int chars = ::MultiByteToWideChar(kShiftJisCodePage, 0, data.szTip.data(), bytes, nid.szTip,
                                          static_cast<int>(std::size(nid.szTip)) - 1);
  nid.szTip[std::max(chars, 0)] = L'\0';
  CopyWide(data.szInfo, nid.szInfo);
  // One field of the system's record holds either.
  if (data.uVersion)
    nid.uVersion = data.uVersion;
  else
    nid.uTimeout = data.uTimeout;
  CopyWide(data.szInfoTitle, nid.szInfoTitle);
  nid.dwInfoFlags = data.dwInfoFlags;
  return nid;
}

}  // namespace

bool Win32OsPort::Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& data) {
  NOTIFYICONDATAW nid = WideNotifyIconData(data);
  using NotifyFn = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAW*);
  const auto notify = FromDll<NotifyFn>(L"shell32.dll", "Shell_NotifyIconW");
  return notify && notify(message, &nid) != FALSE;
}

}  // namespace nocturo::win32
