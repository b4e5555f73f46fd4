// The fake's notification area, windows and text forms.
#include <iconv.h>

#include <cstdio>
#include <stdexcept>

#include "fake_os.h"

namespace nocturo::testing {
namespace {

// Text from one encoding to another, each character that does not convert as
// '?' (as the system's conversion does).
std::string Convert(const std::string& text, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[256];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) && o == buf) {
      // An unconvertible character: skip its UTF-8 bytes, write '?'.
      out += '?';
      do {
        ++in;
        --inLeft;
      } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
      continue;
    }
    out.append(buf, static_cast<size_t>(o - buf));
  }
  iconv_close(cd);
  return out;
}

std::string ShownTip(const NotifyIconData& d) {
  std::string bytes(d.szTip.data(), d.szTip.size());
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return Convert(bytes, "CP932", "UTF-8");
}

}  // namespace

// The shell reads as much of the record as its cbSize says: the first form
// has the icon and its tip, the second a balloon too; it refuses any other
// size. A balloon needs the icon it belongs to.
bool FakeOs::Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& d) {
  const char* verb = message == NIM_ADD      ? "NIM_ADD"
                     : message == NIM_MODIFY ? "NIM_MODIFY"
                     : message == NIM_DELETE ? "NIM_DELETE"
                                             : "?";
  if (d.uFlags & NIF_INFO)
    Log("Shell_NotifyIconW(" + std::string(verb) + ", {" + std::to_string(d.cbSize) + ", " +
        HexText(d.hWnd) + ", " + std::to_string(d.uID) + ", " + HexText(d.uFlags) + ", \"" +
        d.szInfoTitle + "\", \"" + d.szInfo + "\", " + std::to_string(d.dwInfoFlags) + "})");
  else
    Log("Shell_NotifyIconW(" + std::string(verb) + ", {" + std::to_string(d.cbSize) + ", " +
        HexText(d.hWnd) + ", " + std::to_string(d.uID) + ", " + std::to_string(d.uFlags) + ", " +
        HexText(d.uCallbackMessage) + ", " + HexText(d.hIcon) + ", \"" + ShownTip(d) + "\"})");
  if (d.cbSize != kNotifyIconDataWV1Size && d.cbSize != kNotifyIconDataWV2Size) return false;
  switch (message) {
    case NIM_ADD:
      if (!notifyAddOk || trayIcons.count(d.uID)) return false;
      trayIcons[d.uID] = ShownTip(d);
      return true;
    case NIM_MODIFY:
      if (!trayIcons.count(d.uID)) return false;
      if (d.uFlags & NIF_INFO) {
        if (!balloonsOk || d.cbSize < kNotifyIconDataWV2Size) return false;
        balloons.push_back(d.szInfoTitle + "|" + d.szInfo);
      }
      return true;
    case NIM_DELETE:
      return trayIcons.erase(d.uID) > 0;
    default:
      return false;
  }
}

bool FakeOs::ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) {
  Log("ShutdownBlockReasonCreate(" + HexText(hwnd) + ", \"" + reason + "\")");
  if (!blockReasonsOk) return false;
  blockReasons[hwnd] = reason;
  return true;
}

bool FakeOs::ShutdownBlockReasonDestroy(Handle hwnd) {
  Log("ShutdownBlockReasonDestroy(" + HexText(hwnd) + ")");
  return blockReasonsOk && blockReasons.erase(hwnd) > 0;
}

bool FakeOs::SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                          std::uint32_t flags) {
  Log("SetWindowPos(" + HexText(hwnd) + ", " + HexText(insertAfter) + ", " + std::to_string(x) + ", " +
      std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " +
      HexText(flags) + ")");
  return true;
}

bool FakeOs::DestroyIcon(Handle icon) {
  Log("DestroyIcon(" + HexText(icon) + ")");
  return icon != kNullHandle;
}

void FakeOs::Sleep(std::uint32_t milliseconds) {
  Log("Sleep(" + std::to_string(milliseconds) + ")");
}

std::string FakeOs::GetDateFormatW(std::uint32_t flags, const SystemTime& st) {
  if (dateForm) return dateForm(st);
  char buf[32];
  if (americanForms)
    std::snprintf(buf, sizeof buf, "%u/%u/%04u", st.wMonth, st.wDay, st.wYear);
  else
    std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", st.wYear, st.wMonth, st.wDay);
  return flags == DATE_SHORTDATE ? buf : "?";
}

// The flags GetTimeFormatW takes, with the system's values.
constexpr std::uint32_t kTimeNoMinutesOrSeconds = 0x1;
constexpr std::uint32_t kTimeNoSeconds = 0x2;
constexpr std::uint32_t kTimeNoTimeMarker = 0x4;
constexpr std::uint32_t kTimeForce24HourFormat = 0x8;

// The user's long time form, cut down as the flags ask; a flag the system
// does not know fails the call, as the system's does.
std::string FakeOs::GetTimeFormatW(std::uint32_t flags, const SystemTime& st) {
  constexpr std::uint32_t known =
      kTimeNoMinutesOrSeconds | kTimeNoSeconds | kTimeNoTimeMarker | kTimeForce24HourFormat;
  if (flags & ~known) return {};
  const bool twelveHour = americanForms && !(flags & kTimeForce24HourFormat);
  std::string text = std::to_string(twelveHour ? (st.wHour % 12 == 0 ? 12 : st.wHour % 12)
                                               : st.wHour);
  char part[8];
  if (!(flags & kTimeNoMinutesOrSeconds)) {
    std::snprintf(part, sizeof part, ":%02u", st.wMinute);
    text += part;
    if (!(flags & kTimeNoSeconds)) {
      std::snprintf(part, sizeof part, ":%02u", st.wSecond);
      text += part;
    }
  }
  if (americanForms && !(flags & kTimeNoTimeMarker)) text += st.wHour < 12 ? " AM" : " PM";
  return text;
}

std::string FakeOs::Utf8ToCodePage(std::uint32_t codePage, const std::string& text) {
  if (codePage != kShiftJisCodePage) throw std::runtime_error("the fake knows code page 932 only");
  return Convert(text, "UTF-8", "CP932");
}

}  // namespace nocturo::testing
