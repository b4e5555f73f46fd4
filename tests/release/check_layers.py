"""Fails when a file in src/ includes a header of a layer it does not build on:
the portable core reaching the UI models, the UI models reaching the program
or the Windows side, the Windows side reaching the program's windows, and so
on. LAYERS below is the one table of the layers; src/CMakeLists.txt links
the libraries in the same order.

    check_layers.py SRC
    check_layers.py --symbols NM LAYER=BUILT...

SRC is the source folder. Every source file in it must belong to a layer,
and every `#include "..."` must name a file in SRC (beside the including
file or from SRC, as the compiler finds it), or a header configured from
NAME.in in the same layer.

With --symbols it reads the built layers instead (BUILT an archive, or a
folder of object files for the Windows side's object library, whose
floors' folders are named as layers of their own) with NM, and
fails when a layer's objects call or read a symbol that only a layer it
does not build on defines: every layer ends in the one exe (and in the unit
tests), where such a call links all the same.
"""

import pathlib
import re
import subprocess
import sys

# What every floor of the Windows side (below) builds on.
WIN32 = ["core", "ui", "port", "win32"]

# Bottom up: a layer's name, the paths under src/ that are its own (a folder
# ends in "/"), and the layers it builds on. The program and the Windows side
# stand side by side on the UI models and the port interface; the entry
# alone sees both.
LAYERS = [
    ("core", ["core/"], []),
    ("ui", ["ui/"], ["core"]),
    ("port", ["platform/os_port.h", "platform/port_handle.h"], ["core"]),
    # The settings file: what the windows read and write, on the port's files.
    ("settings", ["settings/"], ["core", "port"]),
    ("program", ["main/", "countdown/", "defaults/", "about/", "nocturo.h", "nocturo.cpp"],
     ["core", "ui", "port", "settings"]),
    ("win32", ["platform/win32/"], ["core", "ui", "port"]),
    # The Windows side's own floors, on its base (the OS port, text, DPI,
    # fonts...): typed views of the system's controls, the controls' peers,
    # the forms' windows that host them (through controls/control_host.h),
    # and the application object over the forms.
    ("win32-control-windows", ["platform/win32/control_windows/"], WIN32),
    ("win32-controls", ["platform/win32/controls/"], WIN32 + ["win32-control-windows"]),
    ("win32-forms", ["platform/win32/forms/"], WIN32 + ["win32-controls"]),
    ("win32-app", ["platform/win32/app/"], WIN32 + ["win32-controls", "win32-forms"]),
    ("entry", ["winmain.cpp"],
     ["core", "ui", "port", "settings", "program", "win32", "win32-app"]),
]

# The C++ runtime's own names (namespace std, __gnu_cxx): every layer links
# them from the runtime; the Windows side defines a few of them for the exe
# alone (platform/win32/library_errors.cpp, terminate_handler.cpp), which is
# no call of a layer upward.
RUNTIME = re.compile(r"_ZN?St|_ZN9__gnu_cxx")

SOURCES = {".h", ".cpp", ".rc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer whose longest path is path or a folder above it; None if none."""
    best, length = None, -1
    for name, paths, _ in LAYERS:
        for p in paths:
            if (path == p or (p.endswith("/") and path.startswith(p))) and len(p) > length:
                best, length = name, len(p)
    return best


def resolve(src, including, name):
    """The included file's path under src/, or None when the compiler would
    find it elsewhere (a configured header in the build folder)."""
    for base in (including.parent, src):
        target = (base / name).resolve()
        if target.is_file() and target.is_relative_to(src):
            return target.relative_to(src).as_posix()
    return None


def symbols(nm, built, others):
    """The symbols that built's objects define strongly, define at all, and
    leave undefined. A folder's objects are those in it and below, but for
    the folders of others (another layer's objects inside this one's)."""
    path = pathlib.Path(built)
    inner = [pathlib.Path(o) for o in others]
    files = (sorted(str(p) for p in path.rglob("*") if p.suffix in (".o", ".obj")
                    and not any(p.is_relative_to(o) for o in inner
                                if o != path and o.is_relative_to(path)))
             if path.is_dir() else [built])
    if not files:
        sys.exit(f"{built}: no object files")
    out = subprocess.run([nm, "-P", *files], check=True, capture_output=True, text=True).stdout
    strong, defined, undefined = set(), set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2 or line.endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        if kind in "Uw":
            undefined.add(name)
        else:
            defined.add(name)
            if kind in "TDBRG":
                strong.add(name)
    return strong, defined, undefined - defined


def check_symbols(nm, pairs):
    below = {name: set(uses) for name, _, uses in LAYERS}
    paths = {}
    for pair in pairs:
        layer, _, path = pair.partition("=")
        if layer not in below:
            sys.exit(f"{pair}: {layer!r} is no layer of LAYERS")
        paths[layer] = path
    built = {layer: symbols(nm, path, paths.values()) for layer, path in paths.items()}
    faults = []
    for layer, (_, own, needed) in built.items():
        for other, (strong, _, _) in built.items():
            if other == layer or other in below[layer]:
                continue
            for name in sorted(needed & strong):
                if RUNTIME.match(name):
                    continue
                # A symbol the layer or one below also defines (a weak copy)
                # is not a call upward.
                if not any(name in built[b][1] for b in below[layer] if b in built):
                    faults.append(f"the {layer} layer uses {name}, defined in the {other} layer; "
                                  f"{layer} builds on {', '.join(sorted(below[layer])) or 'nothing'}")
    report(f"{len(built)} built layers read", faults,
           "every layer's objects use only their layer and the ones below")


def report(read, faults, verdict):
    """Prints what was read, then the faults (and exits 1) or the verdict."""
    print(read)
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print(verdict)


def main():
    if sys.argv[1] == "--symbols":
        check_symbols(sys.argv[2], sys.argv[3:])
        return
    src = pathlib.Path(sys.argv[1]).resolve()
    below = {name: set(uses) for name, _, uses in LAYERS}
    faults = []
    files = 0
    for path in sorted(p for p in src.rglob("*") if p.suffix in SOURCES and p.is_file()):
        rel = path.relative_to(src).as_posix()
        layer = layer_of(rel)
        if layer is None:
            faults.append(f"{rel}: in no layer; add its folder to LAYERS in {__file__}")
            continue
        files += 1
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            target = resolve(src, path, name)
            if target is None:
                configured = path.parent / (name + ".in")
                if configured.is_file() and layer_of(configured.relative_to(src).as_posix()) == layer:
                    continue
                faults.append(f"{rel}:{number}: \"{name}\" is no file in {src}")
                continue
            used = layer_of(target)
            if used is None or used == layer or used in below[layer]:
                continue
            faults.append(f"{rel}:{number}: the {layer} layer includes \"{name}\" of the "
                          f"{used} layer; {layer} builds on {', '.join(sorted(below[layer])) or 'nothing'}")
    report(f"{files} files in {len(LAYERS)} layers", faults,
           "every include stays in its layer or goes to one below")


if __name__ == "__main__":
    main()
