"""What a mingw-w64 build of nocturo.exe imports, read from the file.

Load-time imports come from objdump -p's listing of the import directory.
Delay-loaded imports (user32 and the like, see cmake/delay_import.cmake) are
read from the delay-import descriptors themselves: GNU ld 2.40 does not enter
them in the PE header's delay-import directory, so they are found by the
symbols dlltool gives them (__DELAY_IMPORT_DESCRIPTOR_<library>) in the
unstripped exe of the build tree.
"""

import re
import struct
import subprocess


def load_time_imports(objdump, exe):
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


def symbols(nm, exe):
    """{name: (type letter, address)} of the exe's symbol table."""
    text = subprocess.run([nm, exe], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 3:
            found[parts[2]] = (parts[1], int(parts[0], 16))
    return found


class _Image:
    """The sections of a PE32+ file, to read what an address points at."""

    def __init__(self, path):
        self.data = open(path, "rb").read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: not a PE file")
        sections = struct.unpack_from("<H", self.data, pe + 6)[0]
        optional = struct.unpack_from("<H", self.data, pe + 20)[0]
        if struct.unpack_from("<H", self.data, pe + 24)[0] != 0x20B:
            raise ValueError(f"{path}: not a 64-bit PE file")
        self.base = struct.unpack_from("<Q", self.data, pe + 24 + 24)[0]
        table = pe + 24 + optional
        self.sections = [struct.unpack_from("<8xIIII", self.data, table + 40 * i)
                         for i in range(sections)]

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError(f"address {rva:#x} is in no section")

    def u32(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def u64(self, rva):
        return struct.unpack_from("<Q", self.data, self.offset(rva))[0]

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")


def delay_imports(nm, exe):
    """(DLL, function) pairs of the delay-import descriptors."""
    image = _Image(exe)
    imports = []
    for name, (_, address) in sorted(symbols(nm, exe).items()):
        if not name.startswith("__DELAY_IMPORT_DESCRIPTOR_"):
            continue
        # ImgDelayDescr: attributes, then the addresses (relative to the
        # image) of the DLL's name, its module handle, its IAT and its INT.
        descriptor = address - image.base
        if image.u32(descriptor) & 1 == 0:
            raise ValueError(f"{name}: not an address-relative descriptor")
        dll = image.text(image.u32(descriptor + 4)).upper()
        entry = image.u32(descriptor + 16)
        while thunk := image.u64(entry):
            if thunk >> 63:
                imports.append((dll, f"ordinal {thunk & 0xFFFF}"))
            else:
                imports.append((dll, image.text(thunk + 2)))  # past the hint
            entry += 8
    return imports
