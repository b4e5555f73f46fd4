// Every DLL the program loads itself goes through here, and comes from
// System32 (or, for the common controls, from the side-by-side assembly the
// manifest names), never from the exe's folder or the current directory: the
// exe is run from download folders where anyone may have left a DLL of a
// system name. Call FromDll (or LoadSystemDll) rather than LoadLibrary, and
// import nothing at load time but kernel32 and msvcrt: a DLL of the system
// that every Windows has may instead be delay-loaded (nocturo_delay_import in
// CMakeLists.txt; its hook loads through here too). A release test reads the
// exe's imports and fails on any other (tests/release/).
//
// It also keeps DLLs out of the start: a system DLL that the program needs
// late or rarely is loaded when first called (shell32 for the tray icon and
// opening an address), and a function newer than the oldest Windows the
// program runs on is looked up rather than imported.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

// The system DLL of this file name ("powrprof.dll"), loaded if it is not
// yet; null when it cannot be (last error set by the loader).
HMODULE LoadSystemDll(const wchar_t* dll);

// The function, or null when the DLL or the function is missing (an old
// system).
template <typename Fn>
Fn FromDll(const wchar_t* dll, const char* name) {
  const HMODULE module = LoadSystemDll(dll);
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace nocturo::win32
