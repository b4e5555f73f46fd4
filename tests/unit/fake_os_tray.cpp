// The fake's notification area: the icons it shows with their tips, and the
// balloons on them.
#include <string>

#include "fake_os.h"

namespace nocturo::testing {
namespace {

std::string ShownTip(const NotifyIconData& d) {
  std::string bytes(d.szTip.data(), d.szTip.size());
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return Reencoded(bytes, "CP932", "UTF-8");
}

}  // namespace

// The shell reads as much of the record as its cbSize says: the first form
// has the icon and its tip, the second a balloon too; it refuses any other
// size. A balloon needs the icon it belongs to.
bool FakeOs::Shell_NotifyIconW(std::uint32_t message, const NotifyIconData& d) {
  const char* verb = message == kNimAdd          ? "NIM_ADD"
                     : message == kNimModify     ? "NIM_MODIFY"
                     : message == kNimDelete     ? "NIM_DELETE"
                     : message == kNimSetVersion ? "NIM_SETVERSION"
                                                 : "?";
  if (message == kNimSetVersion)
    Log("Shell_NotifyIconW(NIM_SETVERSION, {" + std::to_string(d.cbSize) + ", " +
        HexText(d.hWnd) + ", " + std::to_string(d.uID) + ", " + std::to_string(d.uVersion) + "})");
  else if (d.uFlags & kNifInfo)
    Log("Shell_NotifyIconW(" + std::string(verb) + ", {" + std::to_string(d.cbSize) + ", " +
        HexText(d.hWnd) + ", " + std::to_string(d.uID) + ", " + HexText(d.uFlags) + ", \"" +
        d.szInfoTitle + "\", \"" + d.szInfo + "\", " + std::to_string(d.dwInfoFlags) + "})");
  else
    Log("Shell_NotifyIconW(" + std::string(verb) + ", {" + std::to_string(d.cbSize) + ", " +
        HexText(d.hWnd) + ", " + std::to_string(d.uID) + ", " + std::to_string(d.uFlags) + ", " +
        HexText(d.uCallbackMessage) + ", " + HexText(d.hIcon) + ", \"" + ShownTip(d) + "\"})");
  if (d.cbSize != kNotifyIconDataWV1Size && d.cbSize != kNotifyIconDataWV2Size) return false;
  switch (message) {
    case kNimAdd:
      if (!notifyAddOk || trayIcons.count(d.uID)) return false;
      trayIcons[d.uID] = ShownTip(d);
      return true;
    case kNimModify:
      if (!trayIcons.count(d.uID)) return false;
      if (d.uFlags & kNifTip) trayIcons[d.uID] = ShownTip(d);
      if (d.uFlags & kNifInfo) {
        if (!balloonsOk || d.cbSize < kNotifyIconDataWV2Size) return false;
        balloons.push_back(d.szInfoTitle + "|" + d.szInfo);
      }
      return true;
    case kNimDelete:
      trayVersions.erase(d.uID);
      return trayIcons.erase(d.uID) > 0;
    case kNimSetVersion:
      // The version is a field of the second form on.
      if (!trayIcons.count(d.uID) || d.cbSize < kNotifyIconDataWV2Size) return false;
      trayVersions[d.uID] = d.uVersion;
      return true;
    default:
      return false;
  }
}

}  // namespace nocturo::testing
