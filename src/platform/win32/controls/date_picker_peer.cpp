// A date or time picker (the common controls' date-time picker): the model's
// value, display format and range; the user's edits reported as they come.
#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/controls/control_kinds.h"
#include "platform/win32/forms/form_peer.h"
#include "platform/win32/system_time.h"
#include "platform/win32/text.h"
#include "ui/picker_format.h"

namespace nocturo::win32 {

namespace {

SYSTEMTIME ToSystemTime(TDateTime value) { return ToSYSTEMTIME(DecodeDateTime(value)); }

TDateTime FromSystemTime(const SYSTEMTIME& s) { return SystemTimeToDateTime(FromSYSTEMTIME(s)); }

ui::DateTimePicker& ModelOf(const ControlPeer& peer) {
  return static_cast<ui::DateTimePicker&>(peer.model);
}

void DescribeWindow(const ControlPeer& peer, NativeWindowStyle& made, const ui::Control*) {
  made.windowClass = DATETIMEPICK_CLASSW;
  made.style = ModelOf(peer).pickerKind() == ui::PickerKind::Date ? DTS_SHORTDATEFORMAT
                                                                  : (DTS_UPDOWN | DTS_TIMEFORMAT);
  made.showsCaption = false;
}

void FontChanged(ControlPeer& peer, HFONT font) {
  SendMessageW(peer.hwnd, DTM_SETMCFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Created(ControlPeer& peer, HFONT font) {
  FontChanged(peer, font);  // the calendar's
  // The model's range, so that the picker never takes on its own a moment
  // the program cannot hold (nor refuses one it holds).
  SYSTEMTIME range[2] = {ToSystemTime(ui::DateTimePicker::MinValue()),
                         ToSystemTime(ui::DateTimePicker::MaxValue())};
  SendMessageW(peer.hwnd, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  peer.Push(ui::Prop::Format);
  peer.Push(ui::Prop::Value);
}

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Value) {
    SYSTEMTIME st = ToSystemTime(ModelOf(peer).Value());
    SendMessageW(peer.hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else if (what == ui::Prop::Format) {
    const std::wstring format = Widen(PickerFormat(ModelOf(peer).Format()));
    SendMessageW(peer.hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
  }
}

void Notify(ControlPeer& peer, NMHDR& header) {
  if (header.code != DTN_DATETIMECHANGE) return;
  auto& change = reinterpret_cast<NMDATETIMECHANGE&>(header);
  if (change.dwFlags != GDT_VALID) return;
  auto& picker = ModelOf(peer);
  picker.UserEdit(FromSystemTime(change.st));
  // The model kept the part the picker does not show; show the control the
  // whole value again (this sends no notification).
  if (peer.owner.alive && picker.observer == &peer) peer.Push(ui::Prop::Value);
}

}  // namespace

const ControlKindPeer kDatePickerPeer{.describeWindow = DescribeWindow,
                                      .created = Created,
                                      .pushState = PushState,
                                      .fontChanged = FontChanged,
                                      .notify = Notify};

}  // namespace nocturo::win32
