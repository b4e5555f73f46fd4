#!/usr/bin/env bash
# Pictures of the main window with each condition chosen, at 96 and at
# 144 DPI (a copy of the prefix with LogPixels 144), under Wine on a private
# Xvfb: main-<kind>-<dpi>.png in the folder given (build/screenshots/conditions
# by default). Needs a build (cmake --build --preset mingw64).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$repo/build/screenshots/conditions}
mkdir -p "$out"
exe=$repo/build/mingw64/nocturo.exe
driver=$repo/build/mingw64/nocdriver.exe
[ -f "$exe" ] && [ -f "$driver" ] || { echo "build first: cmake --build --preset mingw64" >&2; exit 1; }

. "$repo/scripts/wine-env.sh"
noc_prefix_ensure
unset DISPLAY
noc_xvfb_start
work=$(mktemp -d)
trap 'noc_xvfb_stop; rm -rf "$work"' EXIT
cp "$exe" "$work/nocturo.exe"

D() { noc_clean "$NOC_WINE" "$driver" "$@" </dev/null 2>/dev/null; }
main=(--class '!#32770' --with 終了)
kinds=(moment afterexit idle netquiet battery)

shots() {  # dpi
  noc_exec_clean "$NOC_WINE" notepad </dev/null >/dev/null 2>&1 &
  local pad=$!
  sleep 2
  noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" </dev/null >/dev/null 2>&1 &
  D "${main[@]}" wait Nocturo 30000 >/dev/null
  local i
  for i in "${!kinds[@]}"; do
    read -r ox oy < <(D "${main[@]}" origin Nocturo)
    # The list of kinds: its centre, in layout units scaled to the screen.
    local scale=$(( $1 * 100 / 96 ))
    xdotool mousemove $((ox + 76 * scale / 100)) $((oy + 214 * scale / 100)) click 1
    sleep 0.4
    local keys=(Home)
    for ((k = 0; k < i; k++)); do keys+=(Down); done
    xdotool key --delay 60 "${keys[@]}" Return
    sleep 0.5
    xdotool mousemove 1000 740
    read -r left top width height _ < <(D "${main[@]}" geom Nocturo)
    noc_screenshot "$out/main-${kinds[$i]}-$1.png" "$left" "$top" "$width" "$height"
    echo "$out/main-${kinds[$i]}-$1.png"
  done
  D "${main[@]}" close Nocturo >/dev/null || true
  D gone Nocturo 10000 >/dev/null || true
  kill "$pad" 2>/dev/null || true
  timeout 30 "$WINESERVER" -w || "$WINESERVER" -k
}

shots 96
big=$work/prefix-144
cp -a "$WINEPREFIX" "$big"
WINEPREFIX=$big noc_clean "$NOC_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d 144 /f </dev/null >/dev/null 2>&1
WINEPREFIX=$big timeout 30 "$WINESERVER" -w || true
export WINEPREFIX=$big
shots 144
