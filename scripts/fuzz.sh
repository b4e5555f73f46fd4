#!/usr/bin/env bash
# Builds the fuzz preset and runs its libFuzzer targets one after another,
# each from its seed corpus in fuzz/corpus/<target>/ (never written to: new
# inputs go to a fresh working corpus in the build folder), and prints one
# line per target: executions, time, executions per second, corpus size.
# Any crash, leak, undefined behaviour, time-out or failed check fails the
# target; its log's end is shown and the input is saved beside the log.
#
#   scripts/fuzz.sh                      10 million executions per target
#   scripts/fuzz.sh --seconds 8          8 s per target (the test command's run)
#   scripts/fuzz.sh --runs N [TARGET...] N executions of the targets named
#   --build DIR                          build folder (default build/fuzz)
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

build=build/fuzz
limit=(-runs=10000000)
targets=()
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=(ini_file integer time command_line minute_list command_switches)

if ! { cmake --preset fuzz -B "$build" >/dev/null && cmake --build "$build" >/dev/null; }; then
  echo "fuzz.sh: building the fuzz preset in $build failed" >&2
  exit 1
fi

work=$build/fuzz-runs
mkdir -p "$work"
# Stack traces for undefined behaviour; leaks are checked as ASan does by default.
export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
failed=0
for t in "${targets[@]}"; do
  exe=$build/fuzz/fuzz_$t
  seeds=fuzz/corpus/$t
  if [ ! -x "$exe" ] || [ ! -d "$seeds" ]; then
    echo "fuzz.sh: no target $t" >&2
    failed=1
    continue
  fi
  corpus=$work/$t.corpus
  log=$work/$t.log
  rm -rf "$corpus" "$work/$t-"*
  mkdir -p "$corpus"
  # A settings file of 1 KB holds dozens of sections; longer ones only slow the runs.
  length=(); [ "$t" = ini_file ] && length=(-max_len=1024)
  start=$(date +%s%N)
  "$exe" "${limit[@]}" "${length[@]}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$t-" "$corpus" "$seeds" >"$log" 2>&1
  rc=$?
  seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  size=$(grep -o 'corp: [0-9]*/[0-9a-zA-Z]*' "$log" | tail -n 1 | cut -d' ' -f2)
  if ((rc == 0)) && [ -n "$runs" ]; then
    printf '%-18s ok  %9s runs  %6s s  %6s/s  corpus %s inputs, %s (from %d seeds)\n' \
      "fuzz_$t" "$runs" "$seconds" "$rate" "${size%%/*}" "${size#*/}" "$(ls "$seeds" | wc -l)"
  else
    printf '%-18s FAILED  exit %d after %s s; end of %s:\n' "fuzz_$t" "$rc" "$seconds" "$log"
    grep -v '^ *#\|^"' "$log" | tail -n 25
    ls "$work/$t-"* 2>/dev/null | sed 's/^/input saved: /'
    failed=1
  fi
done
exit $failed
