// Functions of a system DLL that the program needs late or rarely, looked up
// when first called, so that the DLL is not loaded with the program: shell32
// (the tray icon, opening an address) costs start-up time and memory that a
// program waiting in the background should not pay at once.
#pragma once

#include <windows.h>

namespace nocturo::win32 {

// The function, or null when the DLL or the function is missing (an old
// system).
template <typename Fn>
Fn FromDll(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) module = LoadLibraryW(dll);
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace nocturo::win32
