"""Fills the package managers' manifests in for one release zip.

    fill_manifests.py TEMPLATES ZIP VERSION REPOSITORY EPOCH OUT

TEMPLATES is packaging/ (scoop/nocturo.json, winget/*.yaml), ZIP the package
zip just written, REPOSITORY the GitHub "owner/name" whose releases hold it,
EPOCH the commit's date. It writes OUT/scoop/nocturo.json and
OUT/winget/VERSION/*.yaml (the folder `winget install --manifest` takes).

The hash is read from the zip itself, here, after the zip is made, so a
manifest can only ever name the file beside it. The templates' placeholders
are @VERSION@, @REPOSITORY@, @ZIP_URL@, @ZIP_SHA256@ (lowercase, as Scoop
writes it), @ZIP_SHA256_UPPERCASE@ (as winget's repository writes it) and
@RELEASE_DATE@ (the commit's date, YYYY-MM-DD in UTC); an unknown one stops
the build.
"""

import glob
import hashlib
import os
import re
import shutil
import sys
import time


def release_url(repository, version, zip_name):
    # GitHub's own pattern for a file attached to the release of tag vVERSION.
    return f"https://github.com/{repository}/releases/download/v{version}/{zip_name}"


def fill(text, values, source):
    def replace(match):
        name = match.group(1)
        if name not in values:
            sys.exit(f"{source}: unknown placeholder @{name}@")
        return values[name]

    return re.sub(r"@([A-Z0-9_]+)@", replace, text)


def main():
    templates, zip_path, version, repository, epoch, out = sys.argv[1:7]
    if not re.fullmatch(r"[0-9]+(\.[0-9]+){1,3}", version):
        sys.exit(f"version {version!r} is not numbers with dots")
    if not re.fullmatch(r"[A-Za-z0-9-]+/[A-Za-z0-9._-]+", repository):
        sys.exit(f"repository {repository!r} is not GitHub's owner/name")
    with open(zip_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    zip_name = os.path.basename(zip_path)
    values = {
        "VERSION": version,
        "REPOSITORY": repository,
        "ZIP_URL": release_url(repository, version, zip_name),
        "ZIP_SHA256": digest,
        "ZIP_SHA256_UPPERCASE": digest.upper(),
        "RELEASE_DATE": time.strftime("%Y-%m-%d", time.gmtime(int(epoch))),
    }

    # A manifest of an earlier version left in OUT would name another zip.
    for folder in ("scoop", "winget"):
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    jobs = [(os.path.join(templates, "scoop", "nocturo.json"),
             os.path.join(out, "scoop", "nocturo.json"))]
    for template in sorted(glob.glob(os.path.join(templates, "winget", "*.yaml"))):
        jobs.append((template, os.path.join(out, "winget", version, os.path.basename(template))))
    for template, target in jobs:
        with open(template, encoding="utf-8") as f:
            text = fill(f.read(), values, template)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # UTF-8 without a byte-order mark and LF line ends, as both
        # repositories keep their manifests.
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
