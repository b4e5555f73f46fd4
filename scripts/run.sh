#!/usr/bin/env bash
# Builds nocturo.exe and runs it under Wine; arguments go to the program.
# With a display the program is left running. Without one it runs on a
# private Xvfb: a screenshot of its window is saved (to $NOC_SCREENSHOT, by
# default build/screenshots/main-window.png), its path printed, and the
# program closed again.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

scripts/install-deps.sh
cmake --preset mingw64 >/dev/null
cmake --build --preset mingw64

. scripts/wine-env.sh
noc_prefix_ensure
headless=
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  noc_xvfb_start
fi

exe=$repo/build/mingw64/nocturo.exe
log=$repo/build/nocturo-run.log
: >"$log"
# Wine's own output goes to the log, not to this terminal.
drv() { noc_clean "$NOC_WINE" "$repo/build/mingw64/nocdriver.exe" --class '!#32770' "$@" </dev/null 2>>"$log"; }
noc_exec_clean "$NOC_WINE" "$exe" "$@" </dev/null >>"$log" 2>&1 &
app=$!
if ! drv wait Nocturo 30000 >/dev/null; then
  echo "run: no window \"Nocturo\" appeared (see $log)" >&2
  kill "$app" 2>/dev/null || true
  [ -z "$headless" ] || noc_xvfb_stop
  exit 1
fi

if [ -z "$headless" ]; then
  echo "nocturo.exe runs under Wine (pid $app) on $DISPLAY"
  exit 0
fi

shot=${NOC_SCREENSHOT:-$repo/build/screenshots/main-window.png}
mkdir -p "$(dirname "$shot")"
read -r left top width height _ < <(drv geom Nocturo)
noc_screenshot "$shot" "$left" "$top" "$width" "$height"
echo "screenshot: $shot"

drv close Nocturo >/dev/null
wait "$app" || true
# Let Wine's own processes end before their display goes away.
timeout 30 "$WINESERVER" -w || "$WINESERVER" -k
noc_xvfb_stop
