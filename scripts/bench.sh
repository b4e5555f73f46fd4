#!/usr/bin/env bash
# Measures nocturo.exe against its floor, floor_window.exe (bench/: the main
# window's native controls, font, menus, hint, manifest and icon made with
# plain Win32 calls), and shows minimal_window.exe (one window class, one
# window, a message loop) beside them; all three with the same toolchain and
# flags, in one Wine prefix on one private Xvfb. Prints medians, the ratios
# to the floor, and targets:
#   - start -> main window visible -> closed: wall time from starting the
#     Wine process to its exit; nocdriver (already running) closes the
#     window as soon as it is visible. A keeper process holds the wineserver
#     warm, and one unmeasured cycle of each program goes first.
#   - peak memory: /usr/bin/time's maximum RSS of the Wine process, i.e. the
#     kernel's high-water mark of resident memory (VmHWM) over the whole life
#     of the process, closing included, read when it has ended.
#   - the exe's size as built and stripped. All three run stripped, as
#     the release package ships nocturo.exe.
#   - armed: a schedule a year ahead set through the controls (hibernation,
#     the date picker edited, "設定"), then over NOC_BENCH_IDLE seconds (60)
#     the process's CPU time (utime+stime of /proc/PID/stat) and its wake-ups
#     (see below); beside it the floor and the minimal window, each with a
#     bare one-second timer.
# The runs alternate the three programs, NOC_BENCH_RUNS (7) of each.
# With --conditions it measures only the armed waits: the moment (a year
# ahead) and each condition (a running notepad's end, 1440 minutes without
# input, 1440 quiet minutes of the network), NOC_BENCH_IDLE seconds each.
# With --long-wait MINUTES it measures only a schedule armed that long ahead:
# the first and last minute of the wait, memory, handles and GUI objects at
# both ends, and the count-down's lateness (see long_wait_run).
# With --dialog-openings N it measures only what each opening of the
# defaults dialog keeps: bench/dialog_openings.exe opens and closes the
# program's dialog N times in one process (the same Win32 side as
# nocturo.exe), then makes and destroys a plain window of the same native
# controls N times, and prints the working set (VmRSS) at 0, N/2 and N with
# the cost per opening over the second half (after the caches have filled).
# Builds what it needs with the mingw64 preset (into $NOC_BUILD_DIR, default
# build/mingw64). The prefix is $WINEPREFIX, default build/bench-prefix (its
# own: the integration tests restart the server of theirs). Nothing else may
# run nocturo.exe in that prefix meanwhile (the single-instance guard).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

long_wait=
conditions=
openings=
while (($#)); do
  case $1 in
    --conditions)
      conditions=1
      shift
      ;;
    --dialog-openings)
      openings=${2:-}
      [[ $openings =~ ^[1-9][0-9]*$ ]] || { echo "bench: --dialog-openings takes a count" >&2; exit 2; }
      shift 2
      ;;
    --long-wait)
      long_wait=${2:-}
      [[ $long_wait =~ ^[1-9][0-9]*$ ]] || { echo "bench: --long-wait takes whole minutes" >&2; exit 2; }
      shift 2
      ;;
    *)
      echo "usage: scripts/bench.sh [--long-wait MINUTES | --conditions | --dialog-openings N]" >&2
      exit 2
      ;;
  esac
done
runs=${NOC_BENCH_RUNS:-7}
idle=${NOC_BENCH_IDLE:-60}
build=${NOC_BUILD_DIR:-$repo/build/mingw64}
export WINEPREFIX=${WINEPREFIX:-$repo/build/bench-prefix}

scripts/install-deps.sh
cmake --preset mingw64 -B "$build" >/dev/null
cmake --build "$build" --target nocturo nocdriver minimal_window floor_window dialog_openings >/dev/null

. scripts/wine-env.sh
noc_prefix_ensure
# A private display whatever the caller has: same screen for both programs.
unset DISPLAY
noc_xvfb_start
work=$(mktemp -d "$repo/build/bench.XXXXXX")
log=$work/wine.log
# Fresh copies (the settings file lives beside the exe), stripped as shipped.
x86_64-w64-mingw32-strip -o "$work/nocturo.exe" "$build/nocturo.exe"
x86_64-w64-mingw32-strip -o "$work/minimal_window.exe" "$build/minimal_window.exe"
x86_64-w64-mingw32-strip -o "$work/floor_window.exe" "$build/floor_window.exe"
x86_64-w64-mingw32-strip -o "$work/dialog_openings.exe" "$build/dialog_openings.exe"
# The driver too: a build during a long wait must not pull it away.
cp "$build/nocdriver.exe" "$work/nocdriver.exe"

keeper=
cleanup() {
  [ -z "$keeper" ] || kill "$keeper" 2>/dev/null || true
  timeout 30 "$WINESERVER" -w || "$WINESERVER" -k || true
  noc_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

drv() { noc_clean "$NOC_WINE" "$work/nocdriver.exe" "$@" </dev/null 2>>"$log"; }
die() { echo "bench: $*" >&2; exit 1; }

noc_exec_clean "$NOC_WINE" "$work/nocdriver.exe" hold </dev/null >>"$log" 2>&1 &
keeper=$!
drv windows >/dev/null || die "the driver does not run under Wine (see $log)"
# The pointer in a corner, away from the windows: under Wine a themed button
# under the pointer has its hover polled every millisecond, which would be
# counted as the program's own work.
drv pointer 1023 767 || die "the driver cannot move the pointer"
if drv windows | cut -f5 | grep -qx Nocturo; then
  die "a Nocturo window is already open in $WINEPREFIX"
fi

# Microseconds since the epoch.
now_us() { local t=$EPOCHREALTIME; echo $((10#${t/./})); }

# cycle NAME: one start-to-exit of the program; appends "ms rss_kb cpu_ms" to $work/NAME.
cycle() {
  local name=$1 exe title filter
  case $name in
    nocturo) exe=$work/nocturo.exe title=Nocturo filter=('--class' '!#32770') ;;
    floor) exe=$work/floor_window.exe title=Floor filter=() ;;
    minimal) exe=$work/minimal_window.exe title=Minimal filter=() ;;
  esac
  local out=$work/closer.out rss=$work/rss.out
  : >"$out"
  noc_exec_clean "$NOC_WINE" "$work/nocdriver.exe" "${filter[@]}" closewhen "$title" 30000 \
    </dev/null >"$out" 2>>"$log" &
  local closer=$! i
  for ((i = 0; i < 3000; i++)); do
    grep -q ready "$out" && break
    kill -0 "$closer" 2>/dev/null || break
    sleep 0.01
  done
  grep -q ready "$out" || die "nocdriver closewhen did not start"
  local t0 t1
  t0=$(now_us)
  noc_clean timeout 60 /usr/bin/time -f '%M %U %S' -o "$rss" "$NOC_WINE" "$exe" </dev/null >>"$log" 2>&1 ||
    die "$name did not run to its end (see $log)"
  t1=$(now_us)
  wait "$closer" || die "nocdriver did not see the window of $name"
  local kb user sys
  read -r kb user sys < <(tail -n1 "$rss")
  echo "$(((t1 - t0) / 1000)).$(((t1 - t0) % 1000 / 100)) $kb $(awk -v u="$user" -v s="$sys" 'BEGIN {print (u + s) * 1000}')" >>"$work/$name"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
fastest() { sort -g | head -n1; }
column_of() { cut -d' ' -f"$2" "$work/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else printf "-"}'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN {print (v <= t) ? "met" : "MISSED"}'; }

# ---- idle cost ------------------------------------------------------------
# CPU: utime+stime (fields 14 and 15 of /proc/PID/stat: all threads, dead
# ones included, in clock ticks of 10 ms); schedstat's nanoseconds (first
# field of /proc/PID/task/*/schedstat) as a finer check.
# Wake-ups: the process is sampled every 10 ms (third field of each thread's
# schedstat: how often it was put on a CPU); a wake-up is the process running
# after at least one such interval without running (a message handled
# across a sample boundary is still one). Under Wine one wake-up, e.g. one
# WM_TIMER, is several context switches, as every call into the wineserver
# waits for its reply: the voluntary switches (/proc/PID/task/*/status, each
# one a sleep) are shown apart, and so is the minimal window with a bare
# one-second timer.
tick_hz=$(getconf CLK_TCK)
# counters PID: "ticks voluntary involuntary ns threads"
counters() {
  local pid=$1 f t k v vol=0 inv=0 ns=0 threads=0 a
  read -r -a f <"/proc/$pid/stat"
  for t in /proc/"$pid"/task/*; do
    while read -r k v; do
      case $k in
        voluntary_ctxt_switches:) vol=$((vol + v)) ;;
        nonvoluntary_ctxt_switches:) inv=$((inv + v)) ;;
      esac
    done <"$t/status"
    read -r a _ <"$t/schedstat"
    ns=$((ns + a)) threads=$((threads + 1))
  done
  # stat's second field (comm) holds no blank for a Wine process.
  echo "$((f[13] + f[14])) $vol $inv $ns $threads"
}
# idle_cost PID: "cpu_% wakeups/s voluntary/s involuntary/s schedstat_cpu_% threads"
idle_cost() {
  local pid=$1 a b t0 t1 end fd sum prev=-1 ran=1 active=0 t x y z
  sleep 2  # let the window settle (minimizing, the icon) before counting
  exec {fd}<> <(:)  # nothing ever comes: read -t on it sleeps without a fork
  read -r -a a < <(counters "$pid")
  t0=${EPOCHREALTIME/./}
  end=$((10#$t0 + idle * 1000000))
  while ((10#${EPOCHREALTIME/./} < end)); do
    sum=0
    for t in /proc/"$pid"/task/*/schedstat; do
      read -r x y z <"$t" && sum=$((sum + z))
    done
    if ((sum != prev)); then
      ((ran)) || active=$((active + 1))
      ran=1
    else
      ran=0
    fi
    prev=$sum
    read -r -t 0.01 -u "$fd" _ || true
  done
  t1=${EPOCHREALTIME/./}
  read -r -a b < <(counters "$pid")
  exec {fd}<&-
  awk -v tk=$((b[0] - a[0])) -v vol=$((b[1] - a[1])) -v inv=$((b[2] - a[2])) \
    -v ns=$((b[3] - a[3])) -v act="$active" -v us=$((10#$t1 - 10#$t0)) -v hz="$tick_hz" \
    -v th="${b[4]}" 'BEGIN {
      s = us / 1e6
      printf "%.3f %.2f %.2f %.2f %.3f %d\n", 100 * tk / hz / s, act / s, vol / s, inv / s, 100 * ns / 1e9 / s, th
    }'
}

# end_app PID: waits up to 5 s for the program to end, then kills it.
end_app() {
  local i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# ---- a long wait ------------------------------------------------------------
# --long-wait MINUTES: nocturo.exe armed for hibernation MINUTES ahead (to the
# next whole minute), through its controls as above; over the first and the
# last NOC_BENCH_IDLE seconds of the wait its CPU and wake-ups (idle_cost),
# and at both ends its resident memory (VmRSS), kernel handles, GDI and USER
# objects and windows (nocdriver resources); its CPU over the whole wait; and
# how long after the target the tick that finds it passed brings the window
# back from the tray, and the count-down is on the screen (nocdriver waits
# for each, looking every 15 ms). The count-down is aborted: Wine's hibernation
# is a stub, but nothing is asked of it.
# sample PID WINPID: "vmrss_kb gdi user handles windows"
sample() {
  local rss
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status")
  echo "$rss $(drv resources "$2" | tr '\t' ' ')"
}
long_wait_run() {
  local main=('--class' '!#32770') at target_epoch winpid i
  local -a first last start_ctr end_ctr s0 s1
  echo "armed nocturo.exe, ${long_wait} min..." >&2
  noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" </dev/null >>"$log" 2>&1 &
  app=$!
  drv "${main[@]}" wait Nocturo 30000 >/dev/null || die "no main window"
  drv "${main[@]}" click Nocturo 休止状態 >/dev/null || die "no radio button 休止状態"
  at=$(date -d "@$((($(date +%s) + long_wait * 60 + 59) / 60 * 60))" '+%Y-%m-%d %H:%M:%S.000')
  drv "${main[@]}" editdt Nocturo 'SysDateTimePick32[0]' "$at" >/dev/null ||
    die "the date picker did not take the date"
  for ((i = 0; i < 60; i++)); do
    [ "$(drv "${main[@]}" getdt Nocturo 'SysDateTimePick32[1]' | cut -c1-10)" = "${at:0:10}" ] && break
    sleep 0.05
  done
  drv "${main[@]}" editdt Nocturo 'SysDateTimePick32[1]' "$at" >/dev/null ||
    die "the time picker did not take the time"
  sleep 0.5
  # The time picker shows hours and minutes; the seconds are the program's.
  target=$(drv "${main[@]}" getdt Nocturo 'SysDateTimePick32[1]')
  target_epoch=$(date -d "$target" '+%s.%N')
  drv "${main[@]}" click Nocturo 設定 >/dev/null || die "no button 設定"
  for ((i = 0; i < 100; i++)); do
    drv "${main[@]}" text Nocturo 停止 >/dev/null && break
    sleep 0.05
  done
  drv "${main[@]}" text Nocturo 停止 >/dev/null || die "arming did not turn 設定 into 停止"
  winpid=$(drv windows | awk -F'\t' '$2 == "NocturoForm" && $5 == "Nocturo" {print $4; exit}')
  [ -n "$winpid" ] || die "no window of nocturo.exe in the list"
  sleep 2
  read -r -a s0 < <(sample "$app" "$winpid")
  read -r -a start_ctr < <(counters "$app")
  local t_start=$EPOCHREALTIME
  read -r -a first < <(idle_cost "$app")
  local rest
  rest=$(awk -v t="$target_epoch" -v now="$EPOCHREALTIME" -v idle="$idle" \
    'BEGIN {r = t - now - idle - 20; print (r > 0) ? r : 0}')
  echo "waiting ${rest%.*} s for the last ${idle} s before the target..." >&2
  sleep "$rest"
  read -r -a last < <(idle_cost "$app")
  read -r -a s1 < <(sample "$app" "$winpid")
  read -r -a end_ctr < <(counters "$app")
  local t_end=$EPOCHREALTIME
  drv "${main[@]}" text Nocturo 停止 >/dev/null || die "the schedule did not stay armed"
  # The tick that finds the target passed shows the main window at once,
  # then makes the count-down dialog.
  local wait_ms back shown
  wait_ms=$(awk -v t="$target_epoch" -v now="$EPOCHREALTIME" 'BEGIN {printf "%d", (t - now) * 1000 + 10000}')
  drv "${main[@]}" wait Nocturo "$wait_ms" >/dev/null || die "no window back within 10 s of the target"
  back=$EPOCHREALTIME
  drv --with 中止 wait Nocturo 10000 >/dev/null || die "no count-down within 10 s of the target"
  shown=$EPOCHREALTIME
  drv --with 中止 click Nocturo 中止 >/dev/null
  for ((i = 0; i < 100; i++)); do
    drv "${main[@]}" text Nocturo 設定 >/dev/null && break
    sleep 0.05
  done
  drv "${main[@]}" close Nocturo >/dev/null
  end_app "$app"

  local load whole late
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  whole=$(awk -v tk=$((end_ctr[0] - start_ctr[0])) -v a="$t_start" -v b="$t_end" -v hz="$tick_hz" \
    'BEGIN {printf "%.3f", 100 * tk / hz / (b - a)}')
  late=$(awk -v t="$target_epoch" -v b="$back" -v s="$shown" 'BEGIN {printf "%d ms after the target, the count-down %d ms", (b - t) * 1000, (s - t) * 1000}')
  lrow() { printf '%-48s %12s %12s\n' "$@"; }
  echo
  echo "nocturo.exe armed for ${long_wait} min (target $target); $("$NOC_WINE" --version), Xvfb; $(nproc) cores, load average at the end $load; commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')"
  lrow "" "first ${idle} s" "last ${idle} s"
  lrow "CPU, % of a core" "${first[0]}" "${last[0]}"
  lrow "  the same from schedstat, %" "${first[4]}" "${last[4]}"
  lrow "wake-ups per second" "${first[1]}" "${last[1]}"
  lrow "  voluntary context switches per second" "${first[2]}" "${last[2]}"
  lrow "threads" "${first[5]}" "${last[5]}"
  lrow "" "start" "end"
  lrow "resident memory (VmRSS), KB" "${s0[0]}" "${s1[0]}"
  lrow "GDI objects (GetGuiResources)" "${s0[1]}" "${s1[1]}"
  lrow "USER objects (GetGuiResources)" "${s0[2]}" "${s1[2]}"
  lrow "kernel handles" "${s0[3]}" "${s1[3]}"
  lrow "windows (top-level and child)" "${s0[4]}" "${s1[4]}"
  echo "CPU over the whole wait ($(awk -v a="$t_start" -v b="$t_end" 'BEGIN {printf "%.0f", b - a}') s): $whole % of a core"
  echo "the tick after the target: the window back from the tray $late (a tick is 1000 ms)"
  echo "(GetGuiResources: - where the system does not answer; Wine's is a stub)"
}

# ---- the conditions ---------------------------------------------------------
# --conditions: each kind armed through the controls as a user does it (the
# list of kinds by a click and the keys, the value typed), then idle_cost.
# The battery cannot be armed under Wine (no battery): it is left out.
condition_arm() {  # ROW VALUE
  local main=('--class' '!#32770') ox oy i
  read -r ox oy < <(drv "${main[@]}" origin Nocturo)
  xdotool mousemove $((ox + 76)) $((oy + 214)) click 1
  sleep 0.4
  local keys=(Home)
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key --delay 60 "${keys[@]}" Return
  sleep 0.4
  if [ "$1" = 1 ]; then
    for ((i = 0; i < 12; i++)); do
      drv "${main[@]}" text Nocturo 'ComboBox[1]' | grep -q '^notepad.exe' && break
      drv "${main[@]}" focus Nocturo 'ComboBox[1]' >/dev/null
      xdotool key Down
      sleep 0.3
    done
    drv "${main[@]}" text Nocturo 'ComboBox[1]' | grep -q '^notepad.exe' || die "notepad is not in the list"
  elif [ -n "$2" ]; then
    xdotool mousemove $((ox + 165)) $((oy + 214)) click 1 key End BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 30 -- "$2"
  fi
  drv "${main[@]}" click Nocturo 設定 >/dev/null || die "no button 設定"
  for ((i = 0; i < 100; i++)); do
    drv "${main[@]}" text Nocturo 停止 >/dev/null && break
    sleep 0.05
  done
  drv "${main[@]}" text Nocturo 停止 >/dev/null || die "arming did not turn 設定 into 停止"
}
conditions_run() {
  local main=('--class' '!#32770') name row value pad
  local -a cost
  noc_exec_clean "$NOC_WINE" notepad </dev/null >>"$log" 2>&1 &
  pad=$!
  sleep 2
  echo
  echo "armed waits over ${idle} s each; $("$NOC_WINE" --version), Xvfb; $(nproc) cores; commit $(git rev-parse --short HEAD 2>/dev/null || echo '?')"
  printf '%-34s %10s %12s %10s %10s %8s\n' "" "CPU, %" "schedstat, %" "wake-ups/s" "vol. cs/s" "threads"
  for name in "moment, a year ahead" "notepad.exe ends" "1440 min without input" "network quiet 1440 min"; do
    case $name in
      moment*) row=0 value= ;;
      notepad*) row=1 value= ;;
      1440*) row=2 value=1440 ;;
      network*) row=3 value=1440 ;;
    esac
    echo "armed: $name, ${idle} s..." >&2
    noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" </dev/null >>"$log" 2>&1 &
    app=$!
    drv "${main[@]}" wait Nocturo 30000 >/dev/null || die "no main window"
    if [ "$row" = 0 ]; then
      drv "${main[@]}" editdt Nocturo 'SysDateTimePick32[0]' "$(date -d '+1 year' '+%Y-%m-%d %H:%M:%S.000')" \
        >/dev/null || die "the date picker did not take the date"
    fi
    condition_arm "$row" "$value"
    xdotool mousemove 1000 740
    read -r -a cost < <(idle_cost "$app")
    drv "${main[@]}" text Nocturo 停止 >/dev/null || die "the schedule did not stay armed"
    printf '%-34s %10s %12s %10s %10s %8s\n' "$name" "${cost[0]}" "${cost[4]}" "${cost[1]}" "${cost[2]}" \
      "${cost[5]}"
    drv "${main[@]}" restore Nocturo >/dev/null || true
    sleep 1
    drv "${main[@]}" click Nocturo 停止 >/dev/null || true
    sleep 0.5
    drv "${main[@]}" close Nocturo >/dev/null || true
    end_app "$app"
  done
  kill "$pad" 2>/dev/null || true
  echo "(the battery cannot be armed under Wine, which has none)"
}

if [ -n "$long_wait" ]; then
  long_wait_run
  exit 0
fi
if [ -n "$conditions" ]; then
  conditions_run
  exit 0
fi

# --dialog-openings: "openings rss_kb gdi user handles allocations bytes" lines
# of each mode, then the table.
openings_run() {
  local mode
  for mode in nocturo plain; do
    echo "$mode: $openings openings..." >&2
    noc_clean timeout 3600 "$NOC_WINE" "$work/dialog_openings.exe" "$mode" "$openings" \
      </dev/null >"$work/openings.$mode" 2>>"$log" || die "dialog_openings $mode failed (see $log)"
  done
  local half=$((openings / 2))
  printf '%-44s %9s %9s %9s %14s %14s\n' "working set (VmRSS), KB" "at 0" "at $half" "at $openings" \
    "KB per opening" "C++ blocks held"
  for mode in nocturo plain; do
    awk -v mode="$mode" -v half="$half" -v n="$openings" '
      { rss[$1] = $2; blocks[$1] = $6 }
      END {
        label = mode == "nocturo" ? "the defaults dialog opened and closed" : "a plain window of its controls"
        printf "%-44s %9d %9d %9d %14.3f %8d -> %d\n", label, rss[0], rss[half], rss[n],
               (rss[n] - rss[half]) / (n - half), blocks[half], blocks[n]
      }' "$work/openings.$mode"
  done
  echo "($("$NOC_WINE" --version), Xvfb; per opening over the second half; commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'))"
}
if [ -n "$openings" ]; then
  openings_run
  exit 0
fi

programs=(nocturo floor minimal)
echo "warming up..." >&2
for p in "${programs[@]}"; do cycle "$p"; done
for p in "${programs[@]}"; do : >"$work/$p"; done
for ((r = 1; r <= runs; r++)); do
  echo "run $r of $runs" >&2
  for p in "${programs[@]}"; do cycle "$p"; done
done

# Sizes in bytes; KB below are 1000 bytes.
size_built=$(stat -c %s "$build/nocturo.exe")
size_stripped=$(stat -c %s "$work/nocturo.exe")
min_built=$(stat -c %s "$build/minimal_window.exe")
min_stripped=$(stat -c %s "$work/minimal_window.exe")
floor_built=$(stat -c %s "$build/floor_window.exe")
floor_stripped=$(stat -c %s "$work/floor_window.exe")

echo "armed nocturo.exe, ${idle} s..." >&2
noc_exec_clean "$NOC_WINE" "$work/nocturo.exe" </dev/null >>"$log" 2>&1 &
app=$!
main=('--class' '!#32770')
drv "${main[@]}" wait Nocturo 30000 >/dev/null || die "no main window"
drv "${main[@]}" click Nocturo 休止状態 >/dev/null || die "no radio button 休止状態"
drv "${main[@]}" editdt Nocturo 'SysDateTimePick32[0]' "$(date -d '+1 year' '+%Y-%m-%d %H:%M:%S.000')" \
  >/dev/null || die "the date picker did not take the date"
drv "${main[@]}" click Nocturo 設定 >/dev/null || die "no button 設定"
for ((i = 0; i < 100; i++)); do
  drv "${main[@]}" text Nocturo 停止 >/dev/null && break
  sleep 0.05
done
drv "${main[@]}" text Nocturo 停止 >/dev/null || die "arming did not turn 設定 into 停止"
read -r -a armed < <(idle_cost "$app")
drv "${main[@]}" text Nocturo 停止 >/dev/null || die "the schedule did not stay armed"
armed_date=$(drv "${main[@]}" text Nocturo 'SysDateTimePick32[0]')
# Disarmed, the window closes without a question.
drv "${main[@]}" click Nocturo 停止 >/dev/null
for ((i = 0; i < 100; i++)); do
  drv "${main[@]}" text Nocturo 設定 >/dev/null && break
  sleep 0.05
done
drv "${main[@]}" close Nocturo >/dev/null
end_app "$app"

echo "floor_window.exe with a one-second timer, ${idle} s..." >&2
noc_exec_clean "$NOC_WINE" "$work/floor_window.exe" /timer </dev/null >>"$log" 2>&1 &
app=$!
drv wait Floor 30000 >/dev/null || die "no floor window"
read -r -a floor_quiet < <(idle_cost "$app")
drv close Floor >/dev/null
end_app "$app"

echo "minimal_window.exe with a one-second timer, ${idle} s..." >&2
noc_exec_clean "$NOC_WINE" "$work/minimal_window.exe" /timer </dev/null >>"$log" 2>&1 &
app=$!
drv wait Minimal 30000 >/dev/null || die "no minimal window"
read -r -a quiet < <(idle_cost "$app")
drv close Minimal >/dev/null
end_app "$app"

# ---- report ---------------------------------------------------------------
n_cycle=$(column_of nocturo 1 | median) f_cycle=$(column_of floor 1 | median)
m_cycle=$(column_of minimal 1 | median)
# The fastest run: on a machine busy with other work the medians wander, the
# fastest run of each program much less.
n_fast=$(column_of nocturo 1 | fastest) f_fast=$(column_of floor 1 | fastest)
m_fast=$(column_of minimal 1 | fastest)
n_rss=$(column_of nocturo 2 | median) f_rss=$(column_of floor 2 | median)
m_rss=$(column_of minimal 2 | median)
n_cpu=$(column_of nocturo 3 | median) f_cpu=$(column_of floor 3 | median)
m_cpu=$(column_of minimal 3 | median)
r_cycle=$(ratio "$n_cycle" "$f_cycle") r_rss=$(ratio "$n_rss" "$f_rss")
kb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1000}'; }

commit=$(git rev-parse --short HEAD 2>/dev/null || echo '?')
git diff --quiet HEAD 2>/dev/null || commit="$commit (with uncommitted changes)"
load=$(cut -d' ' -f1-3 /proc/loadavg)
row() { printf '%-44s %9s %9s %9s %9s   %-10s %s\n' "$@"; }
echo
echo "nocturo.exe against floor_window.exe, minimal_window.exe beside them: $runs runs each, alternating; $("$NOC_WINE" --version), warm wineserver, Xvfb; $(nproc) cores, load average at the end $load; commit $commit"
row "" nocturo floor minimal "/ floor" target ""
row "start -> window visible -> closed, ms" "$n_cycle" "$f_cycle" "$m_cycle" "$r_cycle" "<= 1.10" "$(verdict "$r_cycle" 1.10)"
row "  fastest run, ms" "$n_fast" "$f_fast" "$m_fast" "$(ratio "$n_fast" "$f_fast")" "" ""
row "  CPU time of the cycle (user+sys), ms" "$n_cpu" "$f_cpu" "$m_cpu" "$(ratio "$n_cpu" "$f_cpu")" "" ""
row "peak memory (max RSS = VmHWM at exit), KB" "$n_rss" "$f_rss" "$m_rss" "$r_rss" "<= 1.05" "$(verdict "$r_rss" 1.05)"
row "exe as built, KB" "$(kb "$size_built")" "$(kb "$floor_built")" "$(kb "$min_built")" "" "" ""
row "exe stripped (shipped), KB" "$(kb "$size_stripped")" "$(kb "$floor_stripped")" "$(kb "$min_stripped")" "" "<= 300 KB" "$(verdict "$size_stripped" 300000)"
row "armed CPU over ${idle} s, % of a core" "${armed[0]}" "${floor_quiet[0]}" "${quiet[0]}" "" "<= 0.05 %" "$(verdict "${armed[0]}" 0.05)"
row "  the same from schedstat, %" "${armed[4]}" "${floor_quiet[4]}" "${quiet[4]}" "" "" ""
row "armed wake-ups per second" "${armed[1]}" "${floor_quiet[1]}" "${quiet[1]}" "" "<= 1" "$(verdict "${armed[1]}" 1)"
row "  voluntary context switches per second" "${armed[2]}" "${floor_quiet[2]}" "${quiet[2]}" "" "" ""
row "  involuntary context switches per second" "${armed[3]}" "${floor_quiet[3]}" "${quiet[3]}" "" "" ""
row "  threads" "${armed[5]}" "${floor_quiet[5]}" "${quiet[5]}" "" "" ""
echo "(armed: floor_window.exe /timer and minimal_window.exe /timer, each with a bare one-second timer)"
echo "armed until: $armed_date"
echo "runs (ms, max RSS KB, CPU ms):"
for p in "${programs[@]}"; do
  echo "  $p: $(tr '\n' ',' <"$work/$p" | sed 's/,$//; s/,/; /g')"
done
