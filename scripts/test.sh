#!/usr/bin/env bash
# Everything a change must pass: builds all four presets (native, asan,
# mingw64, and mingw32, which is only compiled), runs the unit tests natively
# and under ASan/UBSan, and the integration tests under Wine. Runs every step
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
for preset in native asan mingw64 mingw32; do
  step "build $preset" build "$preset"
done
jobs=$(nproc)
step "unit tests (native)" ctest --preset native -LE integration --no-tests=error -j "$jobs"
step "unit tests (asan)" ctest --preset asan -LE integration --no-tests=error -j "$jobs"
step "integration tests (Wine)" ctest --preset native -L integration --no-tests=error

echo "==== summary"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all passed"
