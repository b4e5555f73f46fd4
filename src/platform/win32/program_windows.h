// Names by which the system knows the program's windows: shared by the
// windows themselves and by a second copy of the program that looks for
// them.
#pragma once

namespace nocturo::win32 {

// The window class of every form's window.
inline constexpr wchar_t kFormWindowClass[] = L"NocturoForm";
// Posted by a second start to the running copy's windows: show yourself.
inline constexpr wchar_t kStartedAgainMessage[] = L"NocturoStartedAgain";
// Sent by a copy started with /cancel: stop what waits; the main window
// answers 1 when it stopped something.
inline constexpr wchar_t kCancelMessage[] = L"NocturoCancel";

}  // namespace nocturo::win32
