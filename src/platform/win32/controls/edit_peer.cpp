// A one-line edit box: the user's typing reported as it comes, and leaving it
// for another control of the form reported as an exit (which may take the
// focus back).
#include <string>

#include "platform/win32/control_windows/edit_window.h"
#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/text.h"

namespace nocturo::win32 {

namespace {

void DescribeWindow(const ControlPeer&, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"EDIT";
  made.style = ES_LEFT | ES_AUTOHSCROLL;
  made.exStyle = WS_EX_CLIENTEDGE;
}

void OnCommand(ControlPeer& peer, UINT code) {
  auto& edit = static_cast<ui::Edit&>(peer.model);
  if (code == EN_CHANGE && !peer.pushing) {
    edit.UserText(Narrow(EditWindow{peer.hwnd}.Text()));
  } else if (code == EN_KILLFOCUS) {
    // Only a move to another control of the same form is an exit; a switch
    // to another program or a message box is not.
    ControlHost& form = peer.owner;
    HWND to = GetFocus();
    ControlPeer* next = to && IsChild(form.hwnd, to) ? form.ControlOfWindow(to) : nullptr;
    if (next) form.form.FocusLeaves(edit, &next->model);
  }
}

// Entering an edit box selects its text, as Tab does.
void FocusArriving(ControlPeer& peer) { EditWindow{peer.hwnd}.SelectAll(); }

}  // namespace

const ControlKindPeer kEditPeer{.describeWindow = DescribeWindow,
                                .onCommand = OnCommand,
                                .focusArriving = FocusArriving,
                                .accessibleRole = ROLE_SYSTEM_TEXT};

}  // namespace nocturo::win32
