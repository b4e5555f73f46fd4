// The notification area, window positions and the user's text forms.
#include "platform/win32/os_port_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/win32/lazy_dll.h"
#include "platform/win32/system_time.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

// The records the program fills are the system's first form (the icon and
// its tip) and second form (a balloon) of the wide record.
static_assert(NOTIFYICONDATAW_V1_SIZE == kNotifyIconDataWV1Size);
// WideNotifyIconData copies the program's cbSize into the system's record unchanged, so both sides
// have to agree on these sizes.
static_assert(NOTIFYICONDATAW_V2_SIZE == kNotifyIconDataWV2Size);

namespace {
// A plain cast, so special values for a window's place in the order, such as HWND_TOPMOST, come
// through intact.
HWND W(Handle h) { return reinterpret_cast<HWND>(h); }

// UTF-8 text into a fixed field of wide characters, cut to fit with its NUL.
template <std::size_t N>
void CopyWide(const std::string& text, wchar_t (&field)[N]) {
  const std::wstring wide = Widen(text);
  // N comes from the array itself: a field of 256 takes at most 255 characters and the NUL.
  const std::size_t n = std::min(wide.size(), N - 1);
  std::copy_n(wide.begin(), n, field);
  field[n] = L'\0';
}

// The system's record of the program's one. The tip is Shift-JIS bytes; in
// UTF-16 it reads right whatever the system's code page.
NOTIFYICONDATAW WideNotifyIconData(const NotifyIconData& data) {
  NOTIFYICONDATAW nid{};
  // The size tells the system how far to read. With the first form's size the balloon fields
  // filled below lie past the end and are ignored.
  nid.cbSize = data.cbSize;
  nid.hWnd = W(data.hWnd);
  nid.uID = data.uID;
  nid.uFlags = data.uFlags;
  nid.uCallbackMessage = data.uCallbackMessage;
  nid.hIcon = reinterpret_cast<HICON>(data.hIcon);
  // A tip that fills its field without a NUL ends at the field's end.
  const auto end = std::find(data.szTip.begin(), data.szTip.end(), '\0');
  const int bytes = static_cast<int>(end - data.szTip.begin());
  const int chars = ::MultiByteToWideChar(kShiftJisCodePage, 0, data.szTip.data(), bytes,
                                          nid.szTip, static_cast<int>(std::size(nid.szTip)) - 1);
  // Given a byte count, the conversion adds no NUL, and the - 1 above reserves its place. An empty
  // or failed conversion returns 0, which leaves an empty tip.
  nid.szTip[std::max(chars, 0)] = L'\0';
  CopyWide(data.szInfo, nid.szInfo);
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
  // A missing function and a refusal by the system both come back as false.
  return notify && notify(message, &nid) != FALSE;
}

// Windows before Vista lacks this function; looking it up lets the program start there and get
// false instead.
bool Win32OsPort::ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) {
  using CreateFn = BOOL(WINAPI*)(HWND, LPCWSTR);
  const auto create = FromDll<CreateFn>(L"user32.dll", "ShutdownBlockReasonCreate");
  return create && create(W(hwnd), Widen(reason).c_str()) != FALSE;
}

bool Win32OsPort::ShutdownBlockReasonDestroy(Handle hwnd) {
  using DestroyFn = BOOL(WINAPI*)(HWND);
  const auto destroy = FromDll<DestroyFn>(L"user32.dll", "ShutdownBlockReasonDestroy");
  return destroy && destroy(W(hwnd)) != FALSE;
}

bool Win32OsPort::SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                               std::uint32_t flags) {
  return ::SetWindowPos(W(hwnd), W(insertAfter), x, y, cx, cy, flags) != FALSE;
}

// For icons the program created itself; shared ones, as LoadIcon returns, are not to be destroyed.
bool Win32OsPort::DestroyIcon(Handle icon) {
  return ::DestroyIcon(reinterpret_cast<HICON>(icon)) != FALSE;
}

void Win32OsPort::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::string Win32OsPort::GetDateFormatW(std::uint32_t flags, const SystemTime& st) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  wchar_t buf[128] = {};
  // The null picture selects the user's own format, in the variant flags asks for. A result of 0,
  // as for text beyond 128 characters, gives an empty string.
  if (!::GetDateFormatW(LOCALE_USER_DEFAULT, flags, &s, nullptr, buf, 128)) return {};
  return Narrow(buf);
}

std::string Win32OsPort::GetTimeFormatW(std::uint32_t flags, const SystemTime& st) {
  const SYSTEMTIME s = ToSYSTEMTIME(st);
  wchar_t buf[128] = {};
  if (!::GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &s, nullptr, buf, 128)) return {};
  return Narrow(buf);
}

std::string Win32OsPort::Utf8ToCodePage(std::uint32_t codePage, const std::string& text) {
  const std::wstring wide = Widen(text);
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (wide.empty()) return {};
  // With no output buffer the first call just measures and the second fills. Two kana in Shift-JIS
  // give n = 4, with no NUL counted, and a failed measurement gives 0 and an empty result.
  const int n = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

}  // namespace nocturo::win32
