#!/usr/bin/env bash
# What divo.exe costs under Wine in a virtual display, beside the least program that follows the
# cursor (bench/leastpoll.c: GetCursorPos every 20 ms from SetTimer, nothing else), both running
# at once: percent of one core while the cursor rests and while it moves about 45 times a second,
# and voluntary context switches a second at rest (each wake-up costs Wine about 9 of them, its
# server round trips). Figures from the scheduler's nanoseconds and counts, summed over each
# process's own threads (wineserver is a process apart). Needs build/win32/divo.exe; its own
# display and prefix. REST_SECONDS (60) and MOVE_SECONDS (20) set the spans; BASELINE_EXE, a
# divo.exe to measure the same way in turn (an earlier build, say), and the moving cost
# compared with it. ROUNDS (1) measures each that many times, the two in alternating order,
# and prints the median of each figure over the rounds: one run's figures move by a fifth
# with whatever else the machine does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rest_secs=${REST_SECONDS:-60}
move_secs=${MOVE_SECONDS:-20}
rounds=${ROUNDS:-1}
source "$root/tests/e2e/lib.sh"
private_session
i686-w64-mingw32-gcc-posix -O2 -s -mwindows -o "$work/leastpoll.exe" "$root/bench/leastpoll.c"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
alive() { [ -r "/proc/$1/stat" ] || { echo "$2 ended" >&2; exit 1; }; }

wander() {
  local n=$(($1 * 45)) i
  for ((i = 0; i < n; i++)); do
    xdotool mousemove $((100 + (i * 37) % 800)) $((100 + (i * 23) % 560))
    sleep 0.022
  done
}

# Runs "$@" (a span in seconds last) and sets cpu_<label>, sw_<label> for both processes:
# percent of one core, and voluntary switches a second.
measure() {
  local label=$1; shift
  local c0 c1 w0 w1 l0 l1 m0 m1 t0 t1
  c0=$(cpu_ns "$pid"); w0=$(switches "$pid"); l0=$(cpu_ns "$least"); m0=$(switches "$least")
  t0=$(date +%s.%N)
  "$@"
  c1=$(cpu_ns "$pid"); w1=$(switches "$pid"); l1=$(cpu_ns "$least"); m1=$(switches "$least")
  t1=$(date +%s.%N)
  alive "$pid" divo.exe; alive "$least" leastpoll.exe
  read -r "cpu_divo_$label" "sw_divo_$label" "cpu_least_$label" "sw_least_$label" < <(
    awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v l="$((l1 - l0))" -v m="$((m1 - m0))" -v a="$t0" -v b="$t1" \
      'BEGIN { d = b - a; printf "%.3f %.1f %.3f %.1f\n", 100 * c / 1e9 / d, w / d, 100 * l / 1e9 / d, m / d }')
}

row() {  # what, divo's, the least program's, and the goal as a ratio, if any
  awk -v what="$1" -v a="$2" -v b="$3" -v goal="${4:-}" 'BEGIN {
    r = b > 0 ? a / b : 0
    printf "  %-24s %9.3f %9.3f %7.2fx", what, a, b, r
    if (goal != "") printf "  (goal <= %.2fx: %s)", goal, r <= goal ? "met" : "NOT MET"
    printf "\n" }'
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Figures of each program measured, one word a round: figures_<n>_<what>.
declare -A figures
run() {  # the divo.exe to measure, and its number in the report
  local exe=$1 n=$2 what
  folder "$work/run" $'Guy=0\nX=400\nY=300'
  xdotool mousemove 200 200
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$work/wine.log") &
  pid=$!
  wait_for "face window" face_window >/dev/null
  "$WINE" "$work/leastpoll.exe" 2>>"$work/wine.log" &
  least=$!
  sleep 3  # both started, the cursor still for more than a second
  alive "$pid" divo.exe; alive "$least" leastpoll.exe
  measure rest sleep "$rest_secs"
  measure moving wander "$move_secs"
  for what in cpu_divo_rest sw_divo_rest cpu_least_rest sw_least_rest cpu_divo_moving sw_divo_moving \
    cpu_least_moving sw_least_moving; do
    figures[$n,$what]+="${!what} "
  done
  figures[$n,ratio]+="$(awk -v a="$cpu_divo_moving" -v b="$cpu_least_moving" 'BEGIN { print (b > 0 ? a / b : 0) }') "
  wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$least" 2>/dev/null || true
}

report() {  # the program's number and its name
  local n=$1 name=$2 what
  for what in cpu_divo_rest sw_divo_rest cpu_least_rest sw_least_rest cpu_divo_moving sw_divo_moving \
    cpu_least_moving sw_least_moving; do
    local "m_$what=$(median <<< "${figures[$n,$what]}")"
  done
  local of=""
  [ "$rounds" -gt 1 ] && of=", medians of $rounds rounds"
  echo "$name under Wine beside the least program, both at once ($rest_secs s at rest, $move_secs s moving$of):"
  echo "                                  divo     least   ratio"
  row "CPU % at rest" "$m_cpu_divo_rest" "$m_cpu_least_rest" 0.30
  row "switches/s at rest" "$m_sw_divo_rest" "$m_sw_least_rest" 0.15
  # Moving, divo paints the pupils, which the least program never does.
  row "CPU % moving" "$m_cpu_divo_moving" "$m_cpu_least_moving" 1.10
  row "switches/s moving" "$m_sw_divo_moving" "$m_sw_least_moving"
  [ "$rounds" -gt 1 ] && echo "  moving ratio of each round: ${figures[$n,ratio]}"
  return 0
}

for ((round = 1; round <= rounds; round++)); do
  if [ -n "${BASELINE_EXE:-}" ] && [ $((round % 2)) -eq 0 ]; then
    run "$(realpath "$BASELINE_EXE")" 1
    run "$root/build/win32/divo.exe" 0
  else
    run "$root/build/win32/divo.exe" 0
    [ -n "${BASELINE_EXE:-}" ] && run "$(realpath "$BASELINE_EXE")" 1
  fi
done
report 0 divo.exe
if [ -n "${BASELINE_EXE:-}" ]; then
  report 1 "$BASELINE_EXE"
  # Each against the least program of its own run, so that the machine's load cancels out.
  ours=$(median <<< "${figures[0,ratio]}")
  theirs=$(median <<< "${figures[1,ratio]}")
  awk -v a="$ours" -v b="$theirs" -v name="$BASELINE_EXE" 'BEGIN {
    r = b > 0 ? a / b : 0
    printf "moving, divo.exe against %s: %.2fx its CPU (each against the least program of its run)\n", name, r }'
fi
