"""Fails when nocturo.exe would load a DLL that lies beside it, as one
planted in a download folder may, rather than the system's.

    check_dll_loading.py OBJDUMP NM EXE

Windows resolves an exe's imports before any code of the program runs, and
looks for a DLL that is not a "known DLL" in the exe's folder first; which
DLLs are known differs between Windows versions (and Wine has none). So:

- at load time the exe imports only kernel32, which every process has before
  it runs, and msvcrt, the C runtime, a known DLL on every Windows;
- the other system DLLs it calls are delay-loaded (user32, gdi32, advapi32;
  nocturo_delay_import in src/CMakeLists.txt) through the
  program's own hook, which loads them from System32, or loaded with FromDll
  (lazy_dll.h); the hook is the program's when __pfnDliNotifyHook2 is data it
  initialises, not the runtime's empty default;
- the DLL search is restricted to System32 before any code runs, by the TLS
  callback nocturo_restrict_dll_search (dll_search.cpp);
- comctl32 comes from the side-by-side assembly that the manifest names
  (the common controls 6.0), not from a folder.

The symbols are read from the unstripped exe of the build tree.
"""

import re
import sys

from pe_imports import delay_imports, load_time_imports, symbols

LOAD_TIME = {"KERNEL32.DLL", "MSVCRT.DLL"}
COMMON_CONTROLS_6 = re.compile(
    rb'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"')


def main():
    objdump, nm, exe = sys.argv[1:4]
    faults = []
    load_time = sorted({dll for dll, _ in load_time_imports(objdump, exe)})
    if not load_time:
        sys.exit(f"{exe}: no imports read; is it a PE file?")
    for dll in load_time:
        if dll not in LOAD_TIME:
            faults.append(f"{dll}: imported at load time, where Windows may take it from the "
                          "exe's folder; delay-load it (nocturo_delay_import in "
                          "src/CMakeLists.txt) or load it with FromDll "
                          "(lazy_dll.h)")
    delayed = sorted({dll for dll, _ in delay_imports(nm, exe)})
    found = symbols(nm, exe)
    if delayed and found.get("__pfnDliNotifyHook2", ("?",))[0] != "D":
        faults.append("delay-loaded DLLs without the program's hook (delay_load_hook.cpp): the "
                      "runtime's helper would load them by bare name")
    if "nocturo_restrict_dll_search" not in found:
        faults.append("no TLS callback nocturo_restrict_dll_search (dll_search.cpp): nothing "
                      "restricts the DLL search before the program runs")
    with open(exe, "rb") as f:
        if not COMMON_CONTROLS_6.search(f.read()):
            faults.append("the manifest does not name the common controls 6.0: comctl32.dll "
                          "would be looked for in folders")
    print(f"{exe}: imports {', '.join(load_time)} at load time; delay-loads "
          f"{', '.join(delayed) or 'nothing'}")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print("no DLL is looked for beside the exe")


if __name__ == "__main__":
    main()
