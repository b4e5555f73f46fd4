// A picture. The one picture the program shows is its own icon.
#include "platform/win32/control_windows/static_window.h"
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"STATIC";
  made.style = SS_ICON | SS_CENTERIMAGE;
  made.showsCaption = false;
  made.tabStop = false;
}

void Created(ControlPeer& peer, HFONT) {
  StaticWindow{peer.hwnd}.SetIcon(peer.owner.ProgramIcon());
}

// A caption is no text of a picture's.
void PushState(ControlPeer&, ui::Prop) {}

}  // namespace

const ControlKindPeer kImagePeer{
    .describeWindow = DescribeWindow, .created = Created, .pushState = PushState};

}  // namespace nocturo::win32
