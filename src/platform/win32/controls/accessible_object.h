// What a screen reader learns of a control (MSAA): the system's own object
// for its window, with the name the program gives, the role of its kind and,
// for a check box or a radio button, whether it is checked.
//
// The system's object names a control by its window text, which for a date
// picker, an edit box or a combo box is the value it shows, not what it is
// for; and the system's other ways to name one fall short under Wine (no
// Dynamic Annotation; an edit box takes the static before it in z-order,
// which here is another control's label, and a picker or a combo box takes
// none). So the control's window answers WM_GETOBJECT itself, with an object
// that asks the system's for everything and corrects only these three.
//
// oleacc.dll and ole32.dll are loaded from System32 (lazy_dll.h) at the first
// request, that is only when an accessibility tool asks: the program imports
// neither.
#pragma once

#include <windows.h>
// After windows.h.
#include <oleacc.h>

#include <string>

namespace nocturo::win32 {

struct AccessibleFacts {
  std::wstring name;  // empty: the system's (the caption of a button or a label)
  long role = 0;      // ROLE_SYSTEM_...; 0: the system's
};

// From now on the control's window answers screen readers with these facts;
// checked or not is read from the window (BM_GETCHECK) for the roles of a
// check box and a radio button. Called once, right after the window is made.
void ServeAccessibleObject(HWND control, AccessibleFacts facts);

}  // namespace nocturo::win32
