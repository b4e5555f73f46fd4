// The fake's windows as the shell sees them: their positions and the
// shutdown reasons they hold.
#include <string>

#include "fake_os.h"

namespace nocturo::testing {

// The call is logged before blockReasonsOk is looked at, so a refused one shows in the log too; a
// second reason for the same window replaces the first.
bool FakeOs::ShutdownBlockReasonCreate(Handle hwnd, const std::string& reason) {
  Log("ShutdownBlockReasonCreate(" + HexText(hwnd) + ", \"" + reason + "\")");
  if (!blockReasonsOk) return false;
  blockReasons[hwnd] = reason;
  return true;
}

bool FakeOs::ShutdownBlockReasonDestroy(Handle hwnd) {
  Log("ShutdownBlockReasonDestroy(" + HexText(hwnd) + ")");
  // When blockReasonsOk is false the erase is skipped and a held reason stays; a window without
  // one also gives false.
  return blockReasonsOk && blockReasons.erase(hwnd) > 0;
}

bool FakeOs::SetWindowPos(Handle hwnd, Handle insertAfter, int x, int y, int cx, int cy,
                          std::uint32_t flags) {
  // Handles and flags are logged in hex, the rest in decimal; tests match this exact text, as in
  // "SetWindowPos(0x10, 0x0, 400, 300, 230, 262, 0x43)".
  Log("SetWindowPos(" + HexText(hwnd) + ", " + HexText(insertAfter) + ", " + std::to_string(x) +
      ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy) + ", " +
      HexText(flags) + ")");
  return true;
}

std::optional<std::uint32_t> FakeOs::SHQueryUserNotificationState() {
  Log("SHQueryUserNotificationState()");
  return notificationState;
}

void FakeOs::ShowNotice(const std::string& title, const std::string& text,
                        std::uint32_t milliseconds) {
  Log("ShowNotice(\"" + title + "\", \"" + text + "\", " + std::to_string(milliseconds) + ")");
  // notices gathers each notice as "title|text|milliseconds", while noticeOnScreen holds just the
  // latest text, which CloseNotice clears without touching notices.
  notices.push_back(title + "|" + text + "|" + std::to_string(milliseconds));
  noticeOnScreen = text;
}

void FakeOs::CloseNotice() {
  Log("CloseNotice()");
  noticeOnScreen.clear();
}

}  // namespace nocturo::testing
