// A date or time picker (the common controls' date-time picker): the model's
// value, display format and range; the user's edits reported as they come.
#include <windows.h>
// The common controls' header wants the Windows types first.
#include <commctrl.h>

#include "platform/win32/control_windows/date_picker_window.h"
#include "platform/win32/controls/control_kinds.h"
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

// The drop-down calendar's font. A time picker (spin buttons) has no
// calendar, so it is not told: Wine's picker keeps memory for every font its
// calendar is given (about 0.2 KB each time, measured), which a dialog made
// anew at each opening would pile up.
void FontChanged(ControlPeer& peer, HFONT font) {
  if (ModelOf(peer).pickerKind() != ui::PickerKind::Date) return;
  DatePickerWindow{peer.hwnd}.SetMonthCalFont(font);
}

void Created(ControlPeer& peer, HFONT font) {
  FontChanged(peer, font);  // the calendar's
  // The model's range, so that the picker never takes on its own a moment
  // the program cannot hold (nor refuses one it holds).
  DatePickerWindow{peer.hwnd}.SetRange(ToSystemTime(ui::DateTimePicker::MinValue()),
                                       ToSystemTime(ui::DateTimePicker::MaxValue()));
  peer.Push(ui::Prop::Format);
  peer.Push(ui::Prop::Value);
}

void PushState(ControlPeer& peer, ui::Prop what) {
  if (what == ui::Prop::Value) {
    DatePickerWindow{peer.hwnd}.SetTime(ToSystemTime(ModelOf(peer).Value()));
  } else if (what == ui::Prop::Format) {
    const std::wstring format = Widen(PickerFormat(ModelOf(peer).Format()));
    DatePickerWindow{peer.hwnd}.SetFormat(format.c_str());
  }
}

void OnNotify(ControlPeer& peer, NMHDR& header) {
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
                                      .onNotify = OnNotify};

}  // namespace nocturo::win32
