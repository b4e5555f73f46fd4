"""Fails when nocturo.exe imports a function that the oldest Windows the
READMEs promise does not have: for a load-time import Windows would refuse to
start the program there, with no message of the program's own; a
delay-loaded one (user32, gdi32, advapi32) would end it at its first call.

    check_imports.py OBJDUMP NM EXE TABLE OLDEST README...

OBJDUMP and NM are the mingw-w64 tools that read the exe's imports
(pe_imports.py), TABLE is windows_functions.tsv, OLDEST one of its Windows
names; each README must name "Windows OLDEST" as the oldest Windows the
program runs on.
"""

import sys

from pe_imports import delay_imports, load_time_imports

ORDER = ["2000", "XP", "Vista", "7", "8", "8.1", "10"]


def read_table(path):
    first = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            dll, function, windows = line.rstrip("\n").split("\t")
            if windows not in ORDER:
                sys.exit(f"{path}: {dll} {function}: unknown Windows {windows!r}")
            first[(dll.upper(), function)] = windows
    return first


def main():
    objdump, nm, exe, table, oldest, readmes = *sys.argv[1:6], sys.argv[6:]
    first = read_table(table)
    imports = load_time_imports(objdump, exe) + delay_imports(nm, exe)
    if not imports:
        sys.exit(f"{exe}: no imports read; is it a PE file?")
    faults = []
    for dll, function in imports:
        windows = first.get((dll, function))
        if windows is None:
            faults.append(f"{dll} {function}: not in {table}; add it with the first Windows its "
                          "documentation names")
        elif ORDER.index(windows) > ORDER.index(oldest):
            faults.append(f"{dll} {function}: needs Windows {windows}, newer than Windows "
                          f"{oldest}; look it up at run time (lazy_dll.h) instead")
    for readme in readmes:
        with open(readme, encoding="utf-8") as f:
            if f"Windows {oldest}" not in f.read():
                faults.append(f"{readme} does not name Windows {oldest} as the oldest Windows")
    print(f"{exe}: {len(imports)} functions imported from "
          f"{len({d for d, _ in imports})} DLLs, at load time or delay-loaded")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print(f"all present in Windows {oldest}")


if __name__ == "__main__":
    main()
