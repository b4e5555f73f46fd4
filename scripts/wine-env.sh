# Wine environment for running and testing nocturo.exe on Linux. Source it:
#   . scripts/wine-env.sh
#   noc_prefix_ensure        # create and configure the prefix (once; quick afterwards)
#   noc_xvfb_start           # start Xvfb on a free display when DISPLAY is empty
#   noc_wine_version win98   # or: noc_wine_version default
#   "$NOC_WINE" build/mingw64/nocturo.exe
#   noc_xvfb_stop            # stops only an Xvfb that noc_xvfb_start started
# Run as a program, `scripts/wine-env.sh env` prepares the prefix and prints the
# variables as NAME=VALUE lines (the integration tests read them).
# Everything may be called any number of times.

NOC_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$NOC_REPO/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG--all}
# The 64-bit loader directly: the `wine` wrapper complains about wine32 on every start.
export WINELOADER=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
NOC_WINE=$WINELOADER

# Replaces the shell with a command that holds no descriptor of ours but 0
# to 2; for a background command (`noc_exec_clean cmd &`, and $! is the
# command's pid) or in a subshell (noc_clean). A Wine process hands its
# descriptors on to the wineserver and Wine's services it starts, which
# outlive it: a pipe held there keeps e.g. `run.sh | tee` waiting.
noc_exec_clean() {
  local fd
  for fd in /proc/self/fd/*; do
    fd=${fd##*/}
    ((fd > 2)) && eval "exec $fd>&-" 2>/dev/null
  done
  exec "$@"
}
noc_clean() { (noc_exec_clean "$@"); }

# The program is Japanese: run it with a Japanese user locale (ACP 932, Japanese
# date forms). When the system lacks ja_JP.UTF-8 it is compiled into the build
# tree once; NOC_WINE_LANG overrides the choice (e.g. C.UTF-8).
noc_locale_ensure() {
  local want=${NOC_WINE_LANG:-ja_JP.UTF-8}
  if [ "$want" = ja_JP.UTF-8 ] && ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    local dir=$NOC_REPO/build/locale
    if [ ! -e "$dir/ja_JP.UTF-8/LC_CTYPE" ]; then
      mkdir -p "$dir"
      localedef -i ja_JP -f UTF-8 "$dir/ja_JP.UTF-8" >/dev/null 2>&1 || true
    fi
    if [ -e "$dir/ja_JP.UTF-8/LC_CTYPE" ]; then
      export LOCPATH=$dir
    else
      echo "wine-env: no ja_JP.UTF-8 locale, using C.UTF-8" >&2
      want=C.UTF-8
    fi
  fi
  export LANG=$want
  unset LC_ALL LANGUAGE
}
noc_locale_ensure

# Fonts the program asks for mapped to the IPA fonts (otherwise digits and
# Latin letters come out as boxes), Japanese glyphs linked into Wine's UI
# fonts, and Wine drawing its own window frames
# (without a window manager a "managed" window takes seconds to close).
# regedit wants UTF-16 for the non-ASCII value names.
# "ipagp.ttf,IPAPGothic" as a REG_MULTI_SZ in UTF-16LE.
NOC_FONTLINK_HEX=69,00,70,00,61,00,67,00,70,00,2e,00,74,00,74,00,66,00,2c,00,49,00,50,00,41,00,50,00,47,00,6f,00,74,00,68,00,69,00,63,00,00,00,00,00
noc_prefix_reg() {
  cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
REG
  # Wine's UI fonts (menus, message boxes, tool tips) have no Japanese: link
  # them to the IPA font, as Windows links its UI fonts to its CJK fonts.
  local face
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
    printf '"%s"=hex(7):%s\n' "$face" "$NOC_FONTLINK_HEX"
  done
}

# Creates the prefix (wineboot -i) and imports the settings above; does
# nothing when the prefix already carries this exact set of settings.
noc_prefix_ensure() {
  local stamp=$WINEPREFIX/.nocturo-settings
  local sum
  sum=$(noc_prefix_reg | md5sum | cut -d' ' -f1)
  if [ -f "$WINEPREFIX/system.reg" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$sum" ]; then
    return 0
  fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-env: creating the Wine prefix $WINEPREFIX" >&2
    # No Mono or Gecko: nothing here needs them and there is no network to fetch them.
    WINEDLLOVERRIDES="mscoree,mshtml=" noc_clean "$NOC_WINE" wineboot -i </dev/null >/dev/null 2>&1
  fi
  local reg=$WINEPREFIX/nocturo-settings.reg
  { printf '\xff\xfe'; noc_prefix_reg | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
  noc_clean "$NOC_WINE" regedit /S "$(winepath_w "$reg")" </dev/null >/dev/null 2>&1
  # Let the server write the registry out before the prefix counts as ready.
  "$WINESERVER" -w
  echo "$sum" >"$stamp"
}

# A Unix path as Wine's Z: drive sees it (no Wine process needed).
winepath_w() {
  local p
  p=$(realpath "$1")
  printf 'Z:%s' "${p//\//\\}"
}

# Sets the Windows version Wine reports to nocturo.exe (win95, win98, winme,
# nt40, win2k, winxp, win10), or removes the setting with "default".
noc_wine_version() {
  local key='HKCU\Software\Wine\AppDefaults\nocturo.exe'
  case "${1:-}" in
    win95|win98|winme|nt40|win2k|winxp|win10)
      # reg has been seen to fail once in a long run while the server was
      # busy starting services; a second try has always gone through.
      local try
      for try in 1 2 3; do
        noc_clean "$NOC_WINE" reg add "$key" /v Version /d "$1" /f </dev/null >/dev/null 2>&1 &&
          return 0
      done
      return 1 ;;
    default|"")
      noc_clean "$NOC_WINE" reg delete "$key" /v Version /f </dev/null >/dev/null 2>&1 || true ;;
    *)
      echo "noc_wine_version: unknown version '$1'" >&2; return 2 ;;
  esac
}

# Starts Xvfb on a free display when there is no display; remembers its pid
# in NOC_XVFB_PID so that noc_xvfb_stop ends only what was started here.
noc_xvfb_start() {
  [ -n "${DISPLAY:-}" ] && return 0
  local numfile
  numfile=$(mktemp)
  # -displayfd: Xvfb picks a free display itself and writes its number once it accepts clients.
  noc_exec_clean Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp </dev/null >"$numfile" 2>/dev/null &
  NOC_XVFB_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    if grep -q '^[0-9]\+$' "$numfile" 2>/dev/null; then
      export DISPLAY=:$(cat "$numfile")
      rm -f "$numfile"
      export NOC_XVFB_PID
      return 0
    fi
    kill -0 "$NOC_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numfile"
  echo "wine-env: Xvfb did not start" >&2
  kill "$NOC_XVFB_PID" 2>/dev/null || true
  unset NOC_XVFB_PID
  return 1
}

# Saves the screen's rectangle LEFT TOP WIDTH HEIGHT to FILE (a PNG), taking
# pictures until two in a row agree: the windows there have finished drawing.
noc_screenshot() {
  local file=$1 left=$2 top=$3 width=$4 height=$5 prev= sum tmp i
  tmp=$(mktemp --suffix=.png)
  for ((i = 0; i < 40; i++)); do
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$tmp"
    sum=$(md5sum <"$tmp")
    [ "$sum" = "$prev" ] && break
    prev=$sum
    sleep 0.1
  done
  mv "$tmp" "$file"
}

noc_xvfb_stop() {
  [ -n "${NOC_XVFB_PID:-}" ] || return 0
  kill "$NOC_XVFB_PID" 2>/dev/null || true
  wait "$NOC_XVFB_PID" 2>/dev/null || true
  unset NOC_XVFB_PID DISPLAY
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    env)
      noc_prefix_ensure
      for v in WINEPREFIX WINEARCH WINEDEBUG WINELOADER WINESERVER LANG LOCPATH; do
        [ -n "${!v+x}" ] && printf '%s=%s\n' "$v" "${!v}"
      done
      ;;
    *)
      echo "usage: . ${BASH_SOURCE[0]}   or   ${BASH_SOURCE[0]} env" >&2
      exit 2
      ;;
  esac
fi
