// The native side of one control model: its child window on the form, kept
// in step with the model, and the user's actions on it reported back.
//
// The models decide every change of state; a peer pushes each change to its
// native control and reports back only what the user did. Changes pushed
// from the program never come back as user actions: the control styles used
// (BS_CHECKBOX, BS_RADIOBUTTON) change nothing by themselves, and the few
// pushes that echo a notification (an edit's text) are fenced off.
//
// What all kinds share lives here; what one kind does differently lives in
// that kind's own file (controls/*_peer.cpp), as a table of its ways. Panels
// have no window of their own: their children stand directly on the form.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/controls/control_host.h"
#include "ui/controls.h"

namespace nocturo::win32 {

class ControlPeer;

// How a kind of control is made: its window class and styles.
struct NativeWindowStyle {
  const wchar_t* windowClass = nullptr;  // null: no window of its own
  DWORD style = 0;
  DWORD exStyle = 0;
  bool showsCaption = true;  // the model's caption is the window's text
  bool startsGroup = true;   // WS_GROUP
  bool tabStop = true;       // WS_TABSTOP; starts as the model's TabStop
};

// What one kind of control does in its own way, one table per kind in that
// kind's own file (controls/*_peer.cpp). A null member does nothing.
struct ControlKindPeer {
  // Window class and styles; without it the control has no window (a panel).
  void (*describeWindow)(const ControlPeer&, NativeWindowStyle&,
                         const ui::Control* previous) = nullptr;
  // The state the window takes right after it was made.
  void (*created)(ControlPeer&, HFONT font) = nullptr;
  // A change of the kind's own state (checked, caption, value, items...).
  // Without it, a caption is the window's text and nothing else is shown.
  void (*pushState)(ControlPeer&, ui::Prop what) = nullptr;
  // The font changed with the DPI (WM_SETFONT is sent already).
  void (*fontChanged)(ControlPeer&, HFONT font) = nullptr;
  // The place and size the window takes, in pixels on the form, from the
  // model's bounds; then what follows from the place taken.
  void (*fit)(ControlPeer&, ui::Rect& px) = nullptr;
  void (*placed)(ControlPeer&, const ui::Rect& px) = nullptr;
  // What the user did: WM_COMMAND's notification code, WM_NOTIFY's header.
  void (*onCommand)(ControlPeer&, UINT code) = nullptr;
  void (*onNotify)(ControlPeer&, NMHDR& header) = nullptr;
  // The program gives it the focus.
  void (*focusArriving)(ControlPeer&) = nullptr;
  // The keys this kind takes itself right now, Enter, Esc, Tab and the
  // arrows included (an open drop-down list): the form routes none of them.
  bool (*keepsKeys)(const ControlPeer&) = nullptr;
  // The focus may have moved, to `focused` (null: to none of the form's
  // controls); called on every control of the form.
  void (*focusMoved)(ControlPeer&, const ControlPeer* focused) = nullptr;
  // An arrow key moved the focus here from `from`.
  void (*reachedByArrow)(ControlPeer&, const ControlPeer& from) = nullptr;
  // WM_CTLCOLORSTATIC: the brush to draw with, or 0 for the system's.
  LRESULT (*colorStatic)(ControlPeer&, HDC dc) = nullptr;
  // Shows the hand over it: it reacts to a click.
  bool (*showsHand)(const ControlPeer&) = nullptr;
  // A control of the form was checked, unchecked, enabled, disabled, shown
  // or hidden, which may move where Tab stops.
  void (*tabStopsMayMove)(ControlPeer&) = nullptr;
  // What a screen reader is told the control is (ROLE_SYSTEM_...), for the
  // systems whose own object says only "client" (Wine); 0: the system's.
  long accessibleRole = 0;
  // Its window goes behind every other control of the form once all are
  // made (a group box, behind the controls that stand in it).
  bool standsBehind = false;
};

class ControlPeer final : public ui::ControlObserver {
 public:
  ControlPeer(ControlHost& owner, ui::Control& model, int id);
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  void Changed(ui::Control&, ui::Prop what) override { Push(what); }

  // Makes the child window, in tab order after `previous` (the control made
  // before it, if any), with its state, place and tool tip.
  void Create(const ui::Control* previous);
  // The model's change onto the window; enabled, visible and bounds go to
  // the controls inside this one as well.
  void Push(ui::Prop what);
  // The model's bounds (and the kind's own sizing) onto the window.
  void Place();
  // The focus is in this control, which is about to be disabled or hidden:
  // the form model learns so, to move it on.
  void NoteFocusLeaving();

  // The font at the form's DPI onto the window (after the DPI changed);
  // `redraw` draws it anew at once.
  void ShowFont(bool redraw);

  // The kind's own ways (see ControlKindPeer).
  void OnCommand(UINT code) {
    if (kind.onCommand) kind.onCommand(*this, code);
  }
  void OnNotify(NMHDR& header) {
    if (kind.onNotify) kind.onNotify(*this, header);
  }
  void FocusArriving() {
    if (kind.focusArriving) kind.focusArriving(*this);
  }
  bool KeepsKeys() const { return kind.keepsKeys && kind.keepsKeys(*this); }
  void FocusMoved(const ControlPeer* focused) {
    if (kind.focusMoved) kind.focusMoved(*this, focused);
  }
  void ReachedByArrow(const ControlPeer& from) {
    if (kind.reachedByArrow) kind.reachedByArrow(*this, from);
  }
  LRESULT ColorStatic(HDC dc) { return kind.colorStatic ? kind.colorStatic(*this, dc) : 0; }
  bool ShowsHand() const { return kind.showsHand && kind.showsHand(*this); }

  // The model's caption as the window's text.
  void ShowCaption();
  // A button's notification: a click that is the user's own goes to the
  // form model's one road of clicks (ui::Form::ClickArrived).
  void Clicked(UINT code);

  ControlHost& owner;
  ui::Control& model;
  const ControlKindPeer& kind;
  const int id;
  HWND hwnd = nullptr;
  // Set while the program writes to the control, so that the control's echo
  // of that write (EN_CHANGE) is not taken for typing.
  bool pushing = false;
  std::wstring hint;  // the tool tip keeps a pointer to it
  // Whether the tip also has the control's place in the form as a tool.
  bool hintArea = false;

 private:
  void AddHint();
  // The control's place in its form's client area, in pixels.
  RECT HintArea() const;
  void SyncEnabled();
  void SyncVisible();
  // `fn` on this control and on every control inside it.
  void ForSubtree(void (ControlPeer::*fn)());
};

// The fonts of the form's controls and of its tool tip at the form's DPI,
// which has just changed.
void ShowFontsAtNewDpi(ControlHost& form);

// Whether the control and every container around it is visible, and enabled.
bool ShownInForm(const ui::Control& control);
bool EnabledInForm(const ui::Control& control);

// The OnCommand of a push button, a check box and a radio button: its click
// (ControlPeer::Clicked).
void ClickCommand(ControlPeer& peer, UINT code);

}  // namespace nocturo::win32
