// The DLLs the exe delay-loads (user32, gdi32, advapi32: see CMakeLists.txt)
// come from System32 through LoadSystemDll, like every other DLL the program
// loads.
//
// Only kernel32 and msvcrt are imported the ordinary way: Windows loads them
// before any code of the program runs, from its known DLLs. Every other DLL,
// and every DLL those pull in, is then loaded after the search was
// restricted (dll_search.cpp), so nothing depends on which DLLs a given
// Windows counts as known. Each delay-loaded DLL is loaded at the first call
// of one of its functions; the runtime's helper asks this hook first.
#include <windows.h>
// After windows.h, which it needs.
#include <delayimp.h>

#include <cstddef>
#include <iterator>

#include "platform/win32/lazy_dll.h"

namespace {

FARPROC WINAPI LoadFromSystem32(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliNotePreLoadLibrary) return nullptr;
  // The names are the linker's, short and in ASCII ("USER32.dll"). No heap:
  // an exception could not unwind through the call thunk.
  wchar_t dll[64];
  std::size_t n = 0;
  for (const char* c = info->szDll; *c && n + 1 < std::size(dll); ++c) dll[n++] = *c;
  dll[n] = L'\0';
  if (const HMODULE module = nocturo::win32::LoadSystemDll(dll))
    return reinterpret_cast<FARPROC>(module);
  // Returning nothing would let the helper try a plain LoadLibrary, which on
  // an old Vista or 7 looks in the exe's folder first. Stop where the helper
  // stops when that fails too: a system DLL that cannot be loaded.
  info->dwLastError = GetLastError();
  ULONG_PTR arguments[1] = {reinterpret_cast<ULONG_PTR>(info)};
  RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, arguments);
  return nullptr;
}

}  // namespace

// Read by the helper (__delayLoadHelper2 of the mingw-w64 runtime).
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystem32;
}
