// A check box. BS_CHECKBOX, not the automatic kind: a click changes nothing
// by itself, the model decides and the peer shows it.
#include "platform/win32/controls/button_like.h"
#include "platform/win32/controls/control_kinds.h"

namespace nocturo::win32 {

namespace {

constexpr auto ShowCheck = button_like::ShowCheck<ui::CheckBox>;

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"BUTTON";
  made.style = BS_CHECKBOX;
}

void Created(ControlPeer& peer, HFONT) { ShowCheck(peer); }

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Checked) ShowCheck(peer);
  if (what == ui::Prop::Caption) peer.ShowCaption();
}

}  // namespace

const ControlKindPeer kCheckBoxPeer{.describeWindow = DescribeWindow,
                                    .created = Created,
                                    .pushState = PushState,
                                    .onCommand = ClickCommand,
                                    .accessibleRole = ROLE_SYSTEM_CHECKBUTTON};

}  // namespace nocturo::win32
