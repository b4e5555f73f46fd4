"""Checks the manifests package_zip filled in against the zip beside them.

    check_manifests.py PACKAGE_DIR SCHEMA_DIR [--planted]

PACKAGE_DIR is build/mingw64/package (the zip, its .sha256, scoop/ and
winget/<version>/), SCHEMA_DIR packaging/schemas. Each manifest must be valid
against its published schema (draft-07, with the formats checked that the
validator knows: dates, regular expressions) and name this zip: its version,
its file name, its SHA-256, the exe inside it. With --planted, a copy of each
manifest with one fault in it must be refused, each for its own reason, while
the copy without a fault passes.
"""

import copy
import glob
import hashlib
import json
import os
import re
import sys
import zipfile

import jsonschema
import yaml

WINGET_SCHEMAS = {
    "version": "manifest.version.1.28.0.json",
    "installer": "manifest.installer.1.28.0.json",
    "defaultLocale": "manifest.defaultLocale.1.28.0.json",
    "locale": "manifest.locale.1.28.0.json",
}


class WingetLoader(yaml.SafeLoader):
    """YAML as winget reads it: a date stays the text the schema's "date"
    format checks (PyYAML alone would make a date object of it)."""


WingetLoader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}


class Package:
    """The zip and what the manifests must say of it."""

    def __init__(self, package_dir):
        zips = glob.glob(os.path.join(package_dir, "nocturo-*-win*.zip"))
        if len(zips) != 1:
            raise SystemExit(f"{package_dir}: expected one package zip, found {zips}")
        self.path = zips[0]
        self.name = os.path.basename(self.path)
        self.version = re.fullmatch(r"nocturo-(.+)-win(64|32)\.zip", self.name).group(1)
        with open(self.path, "rb") as f:
            self.sha256 = hashlib.sha256(f.read()).hexdigest()
        with zipfile.ZipFile(self.path) as archive:
            self.entries = set(archive.namelist())


def schema_errors(instance, schema_path, label):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    return [f"{label}: schema: {'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message}"
            for e in sorted(validator.iter_errors(instance), key=lambda e: list(e.path))]


def check_scoop(manifest, package, schema_dir):
    label = "scoop/nocturo.json"
    errors = schema_errors(manifest, os.path.join(schema_dir, "scoop", "schema.json"), label)
    if manifest.get("version") != package.version:
        errors.append(f"{label}: version {manifest.get('version')!r} is not the zip's "
                      f"{package.version!r}")
    x64 = manifest.get("architecture", {}).get("64bit", {})
    if x64.get("hash") != package.sha256:
        errors.append(f"{label}: hash {x64.get('hash')!r} is not the zip's SHA-256 "
                      f"{package.sha256}")
    url = x64.get("url", "")
    if not url.endswith("/" + package.name):
        errors.append(f"{label}: url {url!r} does not name {package.name}")
    # The next release's URL is made from this pattern: for this version it
    # must give this URL, or autoupdate would name some other file.
    pattern = manifest.get("autoupdate", {}).get("architecture", {}).get("64bit", {}).get("url")
    if pattern is None or pattern.replace("$version", package.version) != url:
        errors.append(f"{label}: autoupdate url {pattern!r} does not give {url!r} "
                      f"for version {package.version}")
    for target in [manifest.get("bin")] + [s[0] for s in manifest.get("shortcuts", []) if s]:
        if target not in package.entries:
            errors.append(f"{label}: {target!r} is not in {package.name}")
    if manifest.get("persist") != "nocturo.ini":
        errors.append(f"{label}: persist {manifest.get('persist')!r} is not 'nocturo.ini'")
    return errors


def check_winget(manifests, package, schema_dir):
    """manifests: {file name: parsed YAML} of one version folder."""
    errors = []
    by_type = {}
    for name, manifest in sorted(manifests.items()):
        kind = manifest.get("ManifestType") if isinstance(manifest, dict) else None
        if kind not in WINGET_SCHEMAS:
            errors.append(f"winget/{name}: ManifestType {kind!r} is none of the multi-file form's")
            continue
        by_type.setdefault(kind, []).append((name, manifest))
        errors += schema_errors(manifest, os.path.join(schema_dir, "winget-1.28.0",
                                                       WINGET_SCHEMAS[kind]), f"winget/{name}")
        for key, want in (("PackageIdentifier", "Nocturo.Nocturo"),
                          ("PackageVersion", package.version)):
            if manifest.get(key) != want:
                errors.append(f"winget/{name}: {key} {manifest.get(key)!r} is not {want!r}")
    for kind in ("version", "installer", "defaultLocale"):
        if len(by_type.get(kind, [])) != 1:
            errors.append(f"winget: expected one {kind} manifest, found "
                          f"{[n for n, _ in by_type.get(kind, [])]}")
    if errors:
        return errors

    version = by_type["version"][0][1]
    default_locale = by_type["defaultLocale"][0][1]
    if version.get("DefaultLocale") != default_locale.get("PackageLocale"):
        errors.append(f"winget: DefaultLocale {version.get('DefaultLocale')!r} is not the "
                      f"defaultLocale manifest's {default_locale.get('PackageLocale')!r}")
    locales = {m.get("PackageLocale") for _, m in by_type["defaultLocale"] + by_type.get("locale", [])}
    for wanted in ("en-US", "ja-JP"):
        if wanted not in locales:
            errors.append(f"winget: no {wanted} description")

    name, installer = by_type["installer"][0]
    label = f"winget/{name}"
    entries = installer.get("Installers", [])
    if len(entries) != 1 or entries[0].get("Architecture") != "x64":
        errors.append(f"{label}: expected one x64 installer")
    for entry in entries:
        if str(entry.get("InstallerSha256", "")).lower() != package.sha256:
            errors.append(f"{label}: InstallerSha256 {entry.get('InstallerSha256')!r} is not "
                          f"the zip's SHA-256 {package.sha256}")
        if not str(entry.get("InstallerUrl", "")).endswith("/" + package.name):
            errors.append(f"{label}: InstallerUrl {entry.get('InstallerUrl')!r} does not name "
                          f"{package.name}")
    for key, want in (("InstallerType", "zip"), ("NestedInstallerType", "portable"),
                      ("Scope", "user")):
        if installer.get(key) != want:
            errors.append(f"{label}: {key} {installer.get(key)!r} is not {want!r}")
    for nested in installer.get("NestedInstallerFiles") or []:
        if nested.get("RelativeFilePath") not in package.entries:
            errors.append(f"{label}: {nested.get('RelativeFilePath')!r} is not in {package.name}")
    if not installer.get("NestedInstallerFiles"):
        errors.append(f"{label}: no NestedInstallerFiles")
    return errors


def load(package_dir):
    with open(os.path.join(package_dir, "scoop", "nocturo.json"), encoding="utf-8") as f:
        scoop = json.load(f)
    folders = glob.glob(os.path.join(package_dir, "winget", "*"))
    if len(folders) != 1:
        raise SystemExit(f"{package_dir}/winget: expected one version folder, found {folders}")
    winget = {}
    for path in sorted(glob.glob(os.path.join(folders[0], "*.yaml"))):
        with open(path, encoding="utf-8") as f:
            winget[os.path.basename(path)] = yaml.load(f, Loader=WingetLoader)
    return scoop, winget


def check(scoop, winget, package, schema_dir):
    return check_scoop(scoop, package, schema_dir) + check_winget(winget, package, schema_dir)


def check_sha256_file(package):
    with open(package.path + ".sha256", encoding="ascii") as f:
        line = f.read()
    if line != f"{package.sha256}  {package.name}\n":
        return [f"{package.name}.sha256: {line!r} is not the zip's SHA-256 and name"]
    return []


# The planted faults: (what is wrong, the manifest, how it is broken, a word
# of the refusal that must name it). Each manifest file has at least one
# fault its schema refuses; Scoop's and winget's installer manifest also one
# that only the comparison with the zip finds (a hash of the right form).
def _set(path, value):
    def plant(document):
        *parents, last = path
        for key in parents:
            document = document[key]
        document[last] = value
    return plant


def _delete(key):
    def plant(document):
        del document[key]
    return plant


def _one_digit_changed(digest):
    return digest[:-1] + ("0" if digest[-1] != "0" else "1")


PLANTED = [
    ("a shortcut without its name", "scoop", _set(["shortcuts"], [["nocturo.exe"]]),
     "schema: shortcuts/0"),
    ("a misspelt key", "scoop", _set(["persists"], "nocturo.ini"), "schema: (top)"),
    ("a hash that is not a SHA-256", "scoop", _set(["architecture", "64bit", "hash"], "abc"),
     "schema: architecture/64bit/hash"),
    ("the hash of another file", "scoop",
     lambda d: _set(["architecture", "64bit", "hash"],
                    _one_digit_changed(d["architecture"]["64bit"]["hash"]))(d),
     "scoop/nocturo.json: hash"),
    ("the URL of another version's zip", "scoop",
     lambda d: _set(["architecture", "64bit", "url"],
                    d["architecture"]["64bit"]["url"].replace("-win64", "-0-win64"))(d),
     "scoop/nocturo.json: url"),
    ("an installer type winget does not know", "Nocturo.Nocturo.installer.yaml",
     _set(["InstallerType"], "zipfile"), "schema: InstallerType"),
    ("a scope winget does not know", "Nocturo.Nocturo.installer.yaml",
     _set(["Scope"], "users"), "schema: Scope"),
    ("a release date that is no date", "Nocturo.Nocturo.installer.yaml",
     _set(["ReleaseDate"], "2027-13-02"), "schema: ReleaseDate"),
    ("the hash of another file", "Nocturo.Nocturo.installer.yaml",
     lambda d: _set(["Installers", 0, "InstallerSha256"],
                    _one_digit_changed(d["Installers"][0]["InstallerSha256"]))(d),
     "InstallerSha256"),
    ("a manifest version of two numbers", "Nocturo.Nocturo.yaml",
     _set(["ManifestVersion"], "1.28"), "schema: ManifestVersion"),
    ("another version", "Nocturo.Nocturo.yaml", _set(["PackageVersion"], "1.0.0.1"),
     "PackageVersion"),
    ("no licence in the default locale", "Nocturo.Nocturo.locale.en-US.yaml",
     _delete("License"), "'License' is a required property"),
    ("a short description past 256 characters", "Nocturo.Nocturo.locale.ja-JP.yaml",
     _set(["ShortDescription"], "長" * 257), "schema: ShortDescription"),
    ("a locale manifest without its type", "Nocturo.Nocturo.locale.ja-JP.yaml",
     _delete("ManifestType"), "ManifestType"),
]


def run_planted(scoop, winget, package, schema_dir):
    failures = []
    clean = check(scoop, winget, package, schema_dir)
    if clean:
        failures.append(f"the manifests without a planted fault are refused: {clean}")
    for what, target, plant, expected in PLANTED:
        broken_scoop, broken_winget = copy.deepcopy(scoop), copy.deepcopy(winget)
        plant(broken_scoop if target == "scoop" else broken_winget[target])
        errors = check(broken_scoop, broken_winget, package, schema_dir)
        named = [e for e in errors if expected in e]
        status = "refused" if named else "NOT REFUSED"
        print(f"{status:12} {target}: {what}")
        for e in named[:2]:
            print(f"{'':12}   {e[:160]}")
        if not named:
            failures.append(f"{target}: {what}: no refusal naming {expected!r} in {errors}")
    return failures


def main():
    package_dir, schema_dir = sys.argv[1], sys.argv[2]
    planted = "--planted" in sys.argv[3:]
    package = Package(package_dir)
    scoop, winget = load(package_dir)
    if planted:
        failures = run_planted(scoop, winget, package, schema_dir)
    else:
        failures = check_sha256_file(package) + check(scoop, winget, package, schema_dir)
        if not failures:
            print(f"{package.name} {package.sha256}")
            print(f"scoop/nocturo.json and winget/{package.version}/ ({len(winget)} files): "
                  f"valid against their schemas, name this zip and its SHA-256 "
                  f"(jsonschema {jsonschema_version()})")
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


def jsonschema_version():
    try:
        from importlib.metadata import version
        return version("jsonschema")
    except Exception:  # an old interpreter or a copy without metadata
        return "?"


if __name__ == "__main__":
    main()
