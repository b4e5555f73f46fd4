// Where the process looks for DLLs: in System32 only, set before any code of
// the program runs.
//
// Users run nocturo.exe where the browser saved it, a Downloads folder full
// of files nobody looked at. Windows looks for a DLL that is not a "known
// DLL" in the exe's own folder before System32, so a version.dll saved there
// would run inside the program. At load time the exe imports only kernel32
// and msvcrt (a release test checks it); every other DLL is loaded after this
// point, through LoadSystemDll (lazy_dll.h) or delay-loaded through the same
// (delay_load_hook.cpp), and the DLLs that system DLLs load for us by bare
// name (uxtheme under the common controls, for one) follow the search set
// here.
#include <windows.h>

namespace {

// Every later LoadLibrary of the process, ours and the system DLLs', then
// searches System32 alone. SetDefaultDllDirectories came with Windows 8 and
// with an update of Vista and 7 (KB2533623): looked up, not imported. Without
// it, the current directory at least is taken out of the search, and
// LoadSystemDll names System32 by its full path.
void RestrictDllSearchToSystem32() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  SetDllDirectoryW(L"");
}

// A TLS callback: the loader calls it once the exe's imports are bound and
// before the entry point, that is before the C runtime's start-up, the static
// constructors of the runtime and of the program, and wWinMain, any of which
// might otherwise load a DLL first.
void NTAPI OnProcessAttach(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_PROCESS_ATTACH) RestrictDllSearchToSystem32();
}

}  // namespace

// The runtime's TLS directory calls the pointers between its .CRT$XLA and
// .CRT$XLZ in name order; .CRT$XLB comes before the runtime's own.
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK nocturo_restrict_dll_search = OnProcessAttach;
