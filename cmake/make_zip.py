"""Packs a folder into a zip whose bytes depend only on the files' contents.

    make_zip.py FOLDER ZIP EPOCH

Entries are the folder's files (no directory entries) in sorted order, each
dated EPOCH (seconds since 1970, UTC), with mode 755 for .exe files and 644
for the rest, and no extra fields (owner, access times). Beside the zip it
writes ZIP.sha256, one line "<sha256>  <zip name>" as `sha256sum -c` reads it.
"""

import hashlib
import os
import sys
import time
import zipfile


def main():
    folder, zip_path, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # DOS dates start in 1980; an older epoch is clamped there.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort()
    os.makedirs(os.path.dirname(os.path.abspath(zip_path)), exist_ok=True)
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name in names:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that unzip keeps the modes
            mode = 0o755 if name.lower().endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(zip_path + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {os.path.basename(zip_path)}\n")


if __name__ == "__main__":
    main()
