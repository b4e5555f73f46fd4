#include "platform/win32/controls/control_peer.h"

#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/control_windows/control_window.h"
#include "platform/win32/control_windows/tool_tip_window.h"
#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace nocturo::win32 {

using ui::Control;
using ui::ControlKind;
using ui::Prop;

bool ShownInForm(const Control& c) {
  // The walk stops at the form, so a form that is still hidden does not make its controls count as
  // hidden.
  for (const Control* p = &c; p && p->kind() != ControlKind::Form; p = p->Parent())
    if (!p->Visible()) return false;
  return true;
}

bool EnabledInForm(const Control& c) {
  for (const Control* p = &c; p && p->kind() != ControlKind::Form; p = p->Parent())
    if (!p->Enabled()) return false;
  return true;
}

// With describeWindow null, Create returns at once and hwnd stays null.
const ControlKindPeer kPanelPeer{};

const ControlKindPeer& KindPeerFor(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox:
      return kGroupBoxPeer;
    case ControlKind::Label:
      return kLabelPeer;
    case ControlKind::Button:
      return kButtonPeer;
    case ControlKind::CheckBox:
      return kCheckBoxPeer;
    case ControlKind::RadioButton:
      return kRadioButtonPeer;
    case ControlKind::DateTimePicker:
      return kDatePickerPeer;
    case ControlKind::Edit:
      return kEditPeer;
    case ControlKind::ComboBox:
      return kComboBoxPeer;
    case ControlKind::Image:
      return kImagePeer;
    case ControlKind::Form:
    case ControlKind::Panel:
      break;
  }
  return kPanelPeer;
}

ControlPeer::ControlPeer(ControlHost& owner, Control& model, int id)
    : owner(owner), model(model), kind(KindPeerFor(model.kind())), id(id) {}

void ControlPeer::Create(const Control* previous) {
  if (!kind.describeWindow) return;
  NativeWindowStyle made;
  made.tabStop = model.TabStop();
  kind.describeWindow(*this, made, previous);
  DWORD style = WS_CHILD | made.style;
  if (ShownInForm(model)) style |= WS_VISIBLE;
  if (!EnabledInForm(model)) style |= WS_DISABLED;
  if (made.tabStop) style |= WS_TABSTOP;
  if (made.startsGroup) style |= WS_GROUP;
  const std::wstring text = made.showsCaption ? Widen(model.Caption()) : std::wstring();

  const ui::Rect r = owner.dpi.Px(ui::FormRect(model));
  hwnd =
      CreateWindowExW(made.exStyle, made.windowClass, text.c_str(), style, r.left, r.top, r.width,
                      r.height, owner.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      owner.Instance(), nullptr);
  if (!hwnd) return;
  HFONT font = owner.FontOf(model);
  ControlWindow{hwnd}.SetFont(font, false);
  if (kind.created) kind.created(*this, font);
  Place();
  // Before the tool tip, which subclasses the window too and must come on top.
  ServeAccessibleObject(hwnd, AccessibleFacts{Widen(model.AccessibleName()), kind.accessibleRole});
  if (model.showHint && !model.hint.empty()) AddHint();
}

void ControlPeer::AddHint() {
  if (!owner.tooltip) {
    owner.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                    WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner.hwnd,
                                    nullptr, owner.Instance(), nullptr);
    if (!owner.tooltip) return;
    // The system's tip font may lack Japanese.
    ToolTipWindow{owner.tooltip}.SetFont(owner.FontOf(owner.form), false);
  }
  hint = Widen(model.hint);
  ToolTipWindow{owner.tooltip}.AddTool(owner.hwnd, hwnd, hint.data());
  // A disabled control gets no mouse messages, its form does: the same tip
  // over its place in the form, for a control that says why it is out of
  // use. Its id is the control's own, which no window handle is.
  hintArea = true;
  ToolTipWindow{owner.tooltip}.AddAreaTool(owner.hwnd, static_cast<UINT_PTR>(id), HintArea(),
                                           hint.data());
}

RECT ControlPeer::HintArea() const {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, owner.hwnd, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ControlPeer::ShowFont(bool redraw) {
  HFONT font = owner.FontOf(model);
  ControlWindow{hwnd}.SetFont(font, redraw);
  if (kind.fontChanged) kind.fontChanged(*this, font);
}

void ShowFontsAtNewDpi(ControlHost& form) {
  for (auto& cp : form.controls)
    if (cp->hwnd) cp->ShowFont(true);
  if (form.tooltip) ToolTipWindow{form.tooltip}.SetFont(form.FontOf(form.form), false);
}

void ControlPeer::Push(Prop what) {
  if (!owner.alive) return;
  switch (what) {
    case Prop::Enabled:
      ForSubtree(&ControlPeer::SyncEnabled);
      break;
    case Prop::Visible:
      ForSubtree(&ControlPeer::SyncVisible);
      break;
    case Prop::Bounds:
      ForSubtree(&ControlPeer::Place);
      // Returns rather than breaks: a change of bounds does not move where Tab stops.
      return;
    default:
      // Tested only here, since a panel has no window, yet its enabled, visible and bounds changes
      // must still reach the controls inside it.
      if (!hwnd) return;
      pushing = true;
      if (kind.pushState)
        kind.pushState(*this, what);
      else if (what == Prop::Caption)
        ShowCaption();
      pushing = false;
      break;
  }
  if (what == Prop::Enabled || what == Prop::Visible || what == Prop::Checked)
    for (auto& cp : owner.controls)
      if (cp->hwnd && cp->kind.tabStopsMayMove) cp->kind.tabStopsMayMove(*cp);
}

void ControlPeer::ShowCaption() { ControlWindow{hwnd}.SetText(Widen(model.Caption())); }

// Walks up from each other control of the form and applies fn where this model is met, so depth
// does not matter: with an edit in a group box in a panel, a push on the panel matches at the
// edit's second parent. The break keeps it to one call per control.
void ControlPeer::ForSubtree(void (ControlPeer::*fn)()) {
  (this->*fn)();
  for (auto& other : owner.controls) {
    if (other.get() == this) continue;
    for (const Control* p = other->model.Parent(); p; p = p->Parent())
      if (p == &model) {
        (other.get()->*fn)();
        break;
      }
  }
}

void ControlPeer::SyncEnabled() {
  if (!hwnd) return;
  // Worked out from the whole chain, so enabling a panel leaves a child that is itself disabled as
  // it was.
  const bool enable = EnabledInForm(model);
  if (enable == (IsWindowEnabled(hwnd) != FALSE)) return;
  // Must come before EnableWindow, while GetFocus can still find the focus here.
  if (!enable) NoteFocusLeaving();
  EnableWindow(hwnd, enable);
}

void ControlPeer::SyncVisible() {
  if (!hwnd) return;
  const bool show = ShownInForm(model);
  if (show == (IsWindowVisible(hwnd) != FALSE)) return;
  if (!show) NoteFocusLeaving();
  ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
}

void ControlPeer::NoteFocusLeaving() {
  // A disabled or hidden control loses the focus to nowhere, and with it the
  // keyboard. The form model moves it on (to the default button) once the
  // change is done, provided it knows the focus was here.
  HWND focus = GetFocus();
  // IsChild covers a focus that sits in a window inside the control.
  if (focus && (focus == hwnd || IsChild(hwnd, focus)) && owner.form.ActiveControl() != &model)
    owner.form.UserFocused(model);
}

void ControlPeer::Place() {
  if (!hwnd) return;
  ui::Rect r = owner.dpi.Px(ui::FormRect(model));
  if (kind.fit) kind.fit(*this, r);
  SetWindowPos(hwnd, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (kind.placed) kind.placed(*this, r);
  if (hintArea && owner.tooltip)
    ToolTipWindow{owner.tooltip}.MoveAreaTool(owner.hwnd, static_cast<UINT_PTR>(id), HintArea());
}

void ControlPeer::Clicked(UINT code) {
  // A click gives the control the focus first (WM_SETFOCUS, before this);
  // the model drops it when the control that lost the focus took it back
  // (an edit box refusing what was typed). A double click on a radio button
  // arrives as BN_DOUBLECLICKED after its BN_CLICKED: the button is checked
  // already. Windows' radio buttons report a click when they get the focus:
  // when the program moved it, no click of the user's.
  if (code == BN_CLICKED && !owner.ProgramMovesFocus()) owner.form.ClickArrived(model);
}

void ClickCommand(ControlPeer& peer, UINT code) { peer.Clicked(code); }

}  // namespace nocturo::win32
