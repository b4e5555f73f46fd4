#!/usr/bin/env bash
# Everything a change must pass: builds every preset (native, asan, mingw64,
# mingw32, which is only compiled, and fuzz), builds the release twice and
# compares the bytes, runs the unit tests natively and
# under ASan/UBSan, each libFuzzer target for a few seconds, and the
# integration tests under Wine. Runs every step
# even after a failure, prints a summary, and exits non-zero if any failed.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

failed=()
summary=()
step() {
  local name=$1
  shift
  echo "==== $name"
  local start=$SECONDS
  if "$@"; then
    summary+=("ok      $((SECONDS - start))s  $name")
  else
    summary+=("FAILED  $((SECONDS - start))s  $name")
    failed+=("$name")
  fi
}
build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1"; }

step "install missing packages" scripts/install-deps.sh
for preset in native asan mingw64 mingw32 fuzz; do
  step "build $preset" build "$preset"
done
# Two clean builds of the release in two folders must give the same bytes.
step "reproducible release (built twice, compared)" scripts/check-reproducible.sh
jobs=$(nproc)
step "unit tests (native)" ctest --preset native -LE integration --no-tests=error -j "$jobs"
step "unit tests (asan)" ctest --preset asan -LE integration --no-tests=error -j "$jobs"
step "fuzz the parsers (8 s a target)" scripts/fuzz.sh --seconds 8
# The integration tests run in two shards, each in a Wine prefix of its own;
# the prefixes (and the Japanese locale) are made here, one after the other.
wine_prefixes() {
  local shard
  for shard in 0 1; do
    WINEPREFIX=$repo/build/native/wineprefix-$shard scripts/wine-env.sh env >/dev/null || return 1
  done
}
step "prepare the Wine prefixes" wine_prefixes
step "integration tests (Wine)" ctest --preset native -L integration --no-tests=error -j 2 \
  --output-on-failure

echo "==== summary"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all passed"
