#!/usr/bin/env bash
# Takes the README's pictures of the program under Wine, on a private Xvfb:
# the main window, the count-down, the defaults dialog, the About dialog,
# the tray icon with its tip and its menu, and the main window, the
# count-down and the tray menu at 150 % (144 DPI, in a prefix of its own). Needs a build (scripts/run.sh or scripts/test.sh).
# Writes docs/*.png, or into the folder given as the first argument.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$repo/docs}
mkdir -p "$out"
exe=$repo/build/mingw64/nocturo.exe
driver=$repo/build/mingw64/nocdriver.exe
[ -f "$exe" ] && [ -f "$driver" ] || { echo "build first: cmake --build --preset mingw64" >&2; exit 1; }

. "$repo/scripts/wine-env.sh"
noc_prefix_ensure
unset DISPLAY
noc_xvfb_start
trap 'noc_xvfb_stop' EXIT
work=$(mktemp -d)
cp "$exe" "$work/nocturo.exe"

D() { noc_clean "$NOC_WINE" "$driver" "$@" </dev/null 2>/dev/null; }
main=(--class '!#32770' --with 終了)

shoot() {  # name left top width height
  noc_screenshot "$out/$1" "$2" "$3" "$4" "$5"
  echo "$out/$1"
}
shoot_window() {  # name driver-selection...
  local name=$1
  shift
  local left top width height
  read -r left top width height _ < <(D "$@" geom Nocturo)
  shoot "$name" "$left" "$top" "$width" "$height"
}
start() {  # args...
  noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" "$@" </dev/null >/dev/null 2>&1 &
  D "${main[@]}" wait Nocturo 30000 >/dev/null
}
quit() {
  D "${main[@]}" close Nocturo >/dev/null || true
  D gone Nocturo 10000 >/dev/null || true
}
park_mouse() { xdotool mousemove 1000 740; }

# The tray icon's menu of a schedule armed from the command line. Without a
# window manager the X focus stays on the tray's window: the menu's window
# gets it, so that Esc reaches the menu.
tray_menu() {  # name
  noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" /sd /in 30 </dev/null >/dev/null 2>&1 &
  for ((i = 0; i < 100; i++)); do
    D origin "Wine System Tray" >/dev/null && break
    sleep 0.2
  done
  sleep 0.5
  read -r tx ty < <(D origin "Wine System Tray")
  xdotool mousemove $((tx + 10)) $((ty + 10)) click 3
  for ((i = 0; i < 25; i++)); do
    [[ $(D windows) == *'#32768'* ]] && break
    sleep 0.2
  done
  sleep 0.3
  local left top width height
  read -r left top width height _ < <(D --class '#32768' geom '')
  shoot "$1" 0 0 $((left + width + 8)) $((top + height + 8))
  xdotool windowfocus "$(xdotool search --onlyvisible --classname nocturo.exe | tail -1)" key Escape
  noc_clean "$NOC_WINE" "$work/nocturo.exe" /cancel </dev/null >/dev/null 2>&1 || true
  D "${main[@]}" wait Nocturo 5000 >/dev/null
  quit
}
countdown() {  # name
  noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" /h </dev/null >/dev/null 2>&1 &
  D --with 中止 wait Nocturo 30000 >/dev/null
  park_mouse
  shoot_window "$1" --with 中止
  D --with 中止 click Nocturo 中止 >/dev/null
  D "${main[@]}" wait Nocturo 5000 >/dev/null
  quit
}

# The main window, and the defaults dialog over it.
start
park_mouse
shoot_window main-window.png "${main[@]}"
D "${main[@]}" click Nocturo デフォルト設定 >/dev/null
D --with 経過時間 wait Nocturo 5000 >/dev/null
shoot_window defaults.png --with 経過時間
D --with 経過時間 click Nocturo キャンセル >/dev/null

# The About dialog, from the date picker's menu (a right click, the last item).
read -r ox oy < <(D "${main[@]}" origin Nocturo)
xdotool mousemove $((ox + 60)) $((oy + 25)) click 3
sleep 0.5
xdotool key Up Return
D wait バージョン情報 5000 >/dev/null
park_mouse
read -r left top width height _ < <(D geom バージョン情報)
shoot about.png "$left" "$top" "$width" "$height"
D close バージョン情報 >/dev/null

# The tray with the icon's tip.
D "${main[@]}" minimize Nocturo >/dev/null
read -r tx ty < <(D origin "Wine System Tray")
for ((i = 0; i < 20; i++)); do
  xdotool mousemove $((tx + 10)) $((ty + 10)) mousemove $((tx + 11)) $((ty + 11))
  D tips | grep -q Nocturo && break
  sleep 0.2
done
shoot tray.png 0 0 220 80
park_mouse
xdotool mousemove $((tx + 10)) $((ty + 10)) click --repeat 2 --delay 80 1
D "${main[@]}" wait Nocturo 5000 >/dev/null
quit

tray_menu tray-menu.png

# The count-down of a switch, aborted (hibernation, which Wine only pretends
# to do, should it run out).
countdown countdown.png
timeout 30 "$WINESERVER" -w || "$WINESERVER" -k

# At 150 %: a copy of the prefix with LogPixels 144.
big=$work/prefix-144
cp -a "$WINEPREFIX" "$big"
WINEPREFIX=$big noc_clean "$NOC_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d 144 /f </dev/null >/dev/null 2>&1
WINEPREFIX=$big timeout 30 "$WINESERVER" -w || true
export WINEPREFIX=$big
start
park_mouse
shoot_window main-window-150.png "${main[@]}"
quit
countdown countdown-150.png
tray_menu tray-menu-150.png
timeout 30 "$WINESERVER" -w || "$WINESERVER" -k
rm -rf "$work"
