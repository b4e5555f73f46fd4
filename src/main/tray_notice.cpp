// The balloons the tray icon shows before the target, so that the user can
// save their work in time: at each lead time of the settings file, provided
// the schedule went into the tray longer before the target than that.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "main/Untnocturo.h"
#include "main/tray_icon.h"

namespace nocturo {
namespace {

// Long enough to be read; Vista and later take the user's own setting.
constexpr std::uint32_t kBalloonTimeoutMs = 10000;

}  // namespace

void Tfrmnocturo::PlanNotices() {
  PendingNotices.clear();
  const std::int64_t left = ToMilliseconds(TargetTime) - ToMilliseconds(Now());
  for (std::int32_t minutes : NoticeMinutes)
    if (left > minutes * kMsPerMinute) PendingNotices.push_back(minutes);
}

void Tfrmnocturo::ShowDueNotice(TDateTime now) {
  const std::int64_t left = ToMilliseconds(TargetTime) - ToMilliseconds(now);
  if (PendingNotices.empty() || !InTray || left <= 0) return;
  // Longest first: the due ones are at the front. After the clock jumped past
  // several, one balloon says what is left.
  const auto due =
      std::find_if(PendingNotices.begin(), PendingNotices.end(),
                   [&](std::int32_t minutes) { return left > minutes * kMsPerMinute; });
  if (due == PendingNotices.begin()) return;
  PendingNotices.erase(PendingNotices.begin(), due);

  const std::int64_t minutesLeft = (left + kMsPerMinute - 1) / kMsPerMinute;
  // The second form of the record: the first has no room for a balloon.
  NotifyIconData balloon;
  balloon.cbSize = kNotifyIconDataWV2Size;
  balloon.hWnd = app_.WindowHandle(*this);
  balloon.uID = kTrayIconId;
  balloon.uFlags = kNifInfo;
  balloon.szInfo = std::to_string(minutesLeft) + "分後に" + ActionLabel + "します（" +
                   os_.GetTimeFormatW(kTimeNoSeconds, DecodeDateTime(TargetTime)) + "）";
  balloon.uTimeout = kBalloonTimeoutMs;
  balloon.szInfoTitle = "Nocturo";
  balloon.dwInfoFlags = kNiifInfo;
  // Where Windows would keep the balloon to itself (a full-screen program,
  // presentation settings, quiet time, Do Not Disturb that follows them),
  // the program shows the same words in a notice of its own.
  if (BalloonWouldBeHidden()) {
    os_.ShowNotice(balloon.szInfoTitle, balloon.szInfo, kBalloonTimeoutMs);
    NoticeShown = true;
    return;
  }
  // A shell without balloons just shows none.
  os_.Shell_NotifyIconW(kNimModify, balloon);
}

bool Tfrmnocturo::BalloonWouldBeHidden() {
  const std::optional<std::uint32_t> state = os_.SHQueryUserNotificationState();
  if (!state) return false;
  switch (*state) {
    case kQunsBusy:
    case kQunsRunningD3dFullScreen:
    case kQunsPresentationMode:
    case kQunsQuietTime:
    case kQunsApp:
      return true;
    default:
      // Accepting notifications, or nobody there (a screen saver, the
      // machine locked): the balloon waits in the shell as before.
      return false;
  }
}

void Tfrmnocturo::CloseOwnNotice() {
  if (!NoticeShown) return;
  os_.CloseNotice();
  NoticeShown = false;
}

}  // namespace nocturo
