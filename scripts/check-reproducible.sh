#!/usr/bin/env bash
# Builds the release (nocturo.exe, the package zip and its manifests, mingw64 preset) of the
# commit checked out twice, from two clones in two different folders one after
# the other, and fails unless both give the same bytes; prints the checksums
# and checks the package's .sha256 file with `sha256sum -c`. Uncommitted
# changes are not part of what it builds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
jobs=${NOC_JOBS:-2}

work=$(mktemp -d "${TMPDIR:-/tmp}/nocturo-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT

# build FOLDER: a clone of the commit in FOLDER, built there.
build() {
  local src=$1
  git clone -q --no-checkout "$repo" "$src"
  git -C "$src" checkout -q --detach "$commit"
  cmake --preset mingw64 -S "$src" >/dev/null
  cmake --build "$src/build/mingw64" -j "$jobs" --target package_zip >/dev/null
}
# The second folder's path differs in length too, so that a path left in the
# exe would also move everything after it.
first=$work/a
second=$work/second-build
echo "building $commit in $first" >&2
build "$first"
echo "building $commit in $second" >&2
build "$second"

status=0
# The exe, the zip, its checksum and the manifests filled in for it.
files=$(cd "$first/build/mingw64" && echo nocturo.exe package/nocturo-*-win*.zip \
  package/nocturo-*-win*.zip.sha256 package/scoop/nocturo.json package/winget/*/*.yaml)
for a in $files; do
  (cd "$first/build/mingw64" && sha256sum "$a")
  (cd "$second/build/mingw64" && sha256sum "$a")
  if ! cmp -s "$first/build/mingw64/$a" "$second/build/mingw64/$a"; then
    echo "DIFFERENT: $a ($(cmp "$first/build/mingw64/$a" "$second/build/mingw64/$a" | head -1))"
    status=1
  fi
done
(cd "$first/build/mingw64/package" && sha256sum -c nocturo-*-win*.zip.sha256) || status=1
if ((status == 0)); then
  echo "reproducible: both builds of $commit are byte for byte the same"
fi
exit $status
