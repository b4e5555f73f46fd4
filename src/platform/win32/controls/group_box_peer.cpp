// A group box: a frame with a caption, drawn behind the controls that stand
// in it (they stand on the form itself: a group box passes no notifications
// on to its parent). It takes no focus, and every control after it starts a
// group of its own, so standing behind them changes neither Tab nor the
// arrow keys.
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"BUTTON";
  made.style = BS_GROUPBOX;
  made.tabStop = false;
}

}  // namespace

const ControlKindPeer kGroupBoxPeer{.describeWindow = DescribeWindow,
                                    .accessibleRole = ROLE_SYSTEM_GROUPING,
                                    .standsBehind = true};

}  // namespace nocturo::win32
