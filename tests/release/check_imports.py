"""Fails when nocturo.exe imports at load time a function that the oldest
Windows the READMEs promise does not have: Windows would refuse to start the
program there, with no message of the program's own.

    check_imports.py OBJDUMP EXE TABLE OLDEST README...

OBJDUMP is the mingw-w64 objdump that reads the exe's import directory (-p),
TABLE is windows_functions.tsv, OLDEST one of its Windows names; each README
must name "Windows OLDEST" as the oldest Windows the program runs on.
"""

import re
import subprocess
import sys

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


def read_imports(objdump, exe):
    """(DLL, function) pairs of the import directory, as objdump -p prints it."""
    text = subprocess.run([objdump, "-p", exe], check=True, capture_output=True,
                          text=True).stdout
    imports, dll, inside = [], None, False
    for line in text.splitlines():
        if line.startswith("The Import Tables"):
            inside = True
        elif inside and re.match(r"The \w+ Table|PE File Base Relocations|The Export", line):
            break
        elif inside and (m := re.search(r"DLL Name: (\S+)", line)):
            dll = m.group(1).upper()
        elif inside and dll and (m := re.match(r"\t[0-9a-f]+\t +\d+ +(\S+)", line)):
            imports.append((dll, m.group(1)))
        elif inside and dll and re.match(r"\t[0-9a-f]+\t +<none> +[0-9a-f]+", line):
            imports.append((dll, "ordinal " + line.split()[-1]))
    return imports


def main():
    objdump, exe, table, oldest, readmes = *sys.argv[1:5], sys.argv[5:]
    first = read_table(table)
    imports = read_imports(objdump, exe)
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
          f"{len({d for d, _ in imports})} DLLs")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print(f"all present in Windows {oldest}")


if __name__ == "__main__":
    main()
