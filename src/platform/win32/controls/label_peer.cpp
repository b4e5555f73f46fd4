// A label: static text on the form's own background. It may be as large as
// its text, follow another label's text (and widen the form to end within
// it), and react to a click with the hand cursor.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace nocturo::win32 {

namespace {

ui::Label& ModelOf(const ControlPeer& peer) { return static_cast<ui::Label&>(peer.model); }

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = L"STATIC";
  made.style = SS_LEFT;
  if (ModelOf(peer).OnClick) made.style |= SS_NOTIFY;
}

void Fit(ControlPeer& peer, ui::Rect& px) {
  ControlHost& form = peer.owner;
  const Dpi& dpi = form.dpi;
  if (const ui::Label* follows = ModelOf(peer).follows)
    if (ControlPeer* other = form.PeerOf(*follows); other && other->hwnd) {
      RECT before;
      GetWindowRect(other->hwnd, &before);
      MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&before), 2);
      px.left = ui::FollowingLabelLeft(ModelOf(peer), before.right, dpi.value);
    }
  if (ModelOf(peer).autoSize) {
    // The label is as large as its text.
    const WindowDc dc(peer.hwnd);
    const SelectedObject font(dc.Get(), form.FontOf(peer.model));
    const std::wstring text = Widen(peer.model.Caption());
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.Get(), &tm);
    px.width = size.cx;
    px.height = std::max<int>(size.cy, tm.tmHeight);
  }
}

// A label that follows another has its form widened to end within it: the
// text ends as far from the form's right edge as the design has it. The form
// never narrows.
void Placed(ControlPeer& peer, const ui::Rect& px) {
  if (!ModelOf(peer).follows) return;
  ControlHost& form = peer.owner;
  RECT client;
  GetClientRect(form.hwnd, &client);
  const int grow =
      ui::ClientWidthForFollowingLabel(ModelOf(peer), px, client.right, form.dpi.value) -
      client.right;
  if (grow <= 0) return;
  RECT frame;
  GetWindowRect(form.hwnd, &frame);
  SetWindowPos(form.hwnd, nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A new text. Labels draw no background of their own (so that one never wipes
// out another's glyphs where their boxes meet): the form repaints the place
// of the old text, and of every label that follows this one and moves with
// it.
void PushState(ControlPeer& peer, ui::Prop what) {
  if (what != ui::Prop::Caption) return;
  ControlHost& form = peer.owner;
  std::vector<ControlPeer*> moved{&peer};
  for (auto& other : form.controls)
    if (other->model.kind() == ui::ControlKind::Label &&
        static_cast<ui::Label&>(other->model).follows == &peer.model)
      moved.push_back(other.get());
  RECT dirty{};
  auto addRect = [&](ControlPeer& p) {
    if (!p.hwnd) return;
    RECT r;
    GetWindowRect(p.hwnd, &r);
    MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT*>(&r), 2);
    UnionRect(&dirty, &dirty, &r);
  };
  for (ControlPeer* p : moved) addRect(*p);
  peer.ShowCaption();
  for (ControlPeer* p : moved) p->Place();
  for (ControlPeer* p : moved) addRect(*p);
  RedrawWindow(form.hwnd, &dirty, nullptr,
               RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void OnCommand(ControlPeer& peer, UINT code) {
  if (code == STN_CLICKED) ModelOf(peer).Click();
}

// The text goes on the form's own background.
LRESULT ColorStatic(ControlPeer&, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

bool ShowsHand(const ControlPeer& peer) { return static_cast<bool>(ModelOf(peer).OnClick); }

}  // namespace

const ControlKindPeer kLabelPeer{.describeWindow = DescribeWindow,
                                 .pushState = PushState,
                                 .fit = Fit,
                                 .placed = Placed,
                                 .onCommand = OnCommand,
                                 .colorStatic = ColorStatic,
                                 .showsHand = ShowsHand,
                                 .accessibleRole = ROLE_SYSTEM_STATICTEXT};

}  // namespace nocturo::win32
