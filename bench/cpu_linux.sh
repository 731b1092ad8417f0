#!/usr/bin/env bash
# The Linux build's cost beside the least programs of its kind, in one run under Xvfb: CPU
# milliseconds per second at rest and while the cursor moves (50 relative moves a second),
# wake-ups per second at rest (voluntary context switches of all threads), resident memory
# (VmRSS, and VmHWM its peak) and the time from start to the window mapped. The least programs
# (bench/least) are built here: a Qt 6 one and a plain Xlib one, both on XInput2 raw motion;
# divo's own build (build/linux/blinkwood-divo) is measured when it is there.
# The programs are measured in turn, ROUNDS times (3 unless given), and each figure printed is
# the median of its rounds: one run's figures move with whatever else the machine does.
# Usage: bench/cpu_linux.sh [SECONDS]   (each measurement's length, 5 unless given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
rounds=${ROUNDS:-3}
out="$root/build/bench-linux"
mkdir -p "$out"

echo "Building the least programs ..."
g++ -std=c++17 -O2 -fPIC $(pkg-config --cflags Qt6Widgets) "$root/bench/least/least_qt.cpp" \
  -o "$out/least_qt" $(pkg-config --libs Qt6Widgets xcb xcb-xinput)
gcc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 "$root/bench/least/least_xlib.c" -o "$out/least_xlib" \
  $(pkg-config --libs x11 xi xext)
gcc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 "$root/bench/least/waitmap.c" -o "$out/waitmap" $(pkg-config --libs x11)

unset DISPLAY
# A runtime folder of the run's own, as a session has (Qt warns without one).
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
source "$root/tools/display.sh"
start_display
running=""
tray=""
cleanup() {
  [ -z "$running" ] || kill "$running" 2>/dev/null || true
  [ -z "$tray" ] || kill "$tray" 2>/dev/null || true
  stop_display
  rm -rf "$runtime"
}
trap cleanup EXIT
# A tray host, so that the tray icons are shown and cost what they cost on a desktop.
if command -v trayer >/dev/null; then
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
  tray=$!
  sleep 0.5
fi

# CPU nanoseconds of all the process's threads, and their voluntary context switches.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/status; }
now_ns() { date +%s%N; }

# 50 moves a second for the given seconds, in one xdotool: back and forth across the face.
moves=()
for ((i = 0; i < 50 * seconds; i++)); do
  if (((i / 25) % 2)); then dx=-8; else dx=8; fi
  if ((i % 2)); then dy=-3; else dy=3; fi
  moves+=(mousemove_relative -- "$dx" "$dy" sleep 0.02)
done

printf '%-34s %9s %9s %11s %10s %9s %9s %9s\n' program "start ms" "rest ms/s" "wake-ups/s" "move ms/s" \
  "moves/s" "RSS MB" "peak MB"
# measure NAME COMMAND...: starts it, measures it and ends it; REST_ONLY=1 skips the moves.
measure() {
  local name=$1 pid ms
  shift
  xdotool mousemove 250 250
  read -r pid ms < <("$out/waitmap" "$@")
  running=$pid
  if [ "$ms" = timeout ]; then echo "$name: no window within 30 s" >&2; return 1; fi
  sleep 2
  local c0 s0 c1 s1 t0 t1 rest wake move="-" rate="-"
  c0=$(cpu_ns "$pid") s0=$(switches "$pid")
  sleep "$seconds"
  c1=$(cpu_ns "$pid") s1=$(switches "$pid")
  rest=$(awk -v c="$((c1 - c0))" -v s="$seconds" 'BEGIN {printf "%.2f", c / 1e6 / s}')
  wake=$(awk -v n="$((s1 - s0))" -v s="$seconds" 'BEGIN {printf "%.1f", n / s}')
  if [ -z "${REST_ONLY:-}" ]; then
    c0=$(cpu_ns "$pid") t0=$(now_ns)
    xdotool "${moves[@]}"
    c1=$(cpu_ns "$pid") t1=$(now_ns)
    move=$(awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" 'BEGIN {printf "%.2f", c / t * 1000}')
    rate=$(awk -v n="${#moves[@]}" -v t="$((t1 - t0))" 'BEGIN {printf "%.1f", n / 6 / t * 1e9}')
  fi
  local rss hwm
  rss=$(awk -v k="$(status_kb "$pid" VmRSS)" 'BEGIN {printf "%.1f", k / 1024}')
  hwm=$(awk -v k="$(status_kb "$pid" VmHWM)" 'BEGIN {printf "%.1f", k / 1024}')
  # Not this shell's child (waitmap started it): its end is watched for.
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do [ -d "/proc/$pid" ] || break; sleep 0.1; done
  running=""
  printf '%s|%s %s %s %s %s %s %s\n' "$name" "$ms" "$rest" "$wake" "$move" "$rate" "$rss" "$hwm" >> "$rows"
}

rows=$(mktemp)
divo="$root/build/linux/blinkwood-divo"
config=$(mktemp -d)
export XDG_CONFIG_HOME="$config"
settings="$config/blinkwood-divo/glimsy.ini"
if [ -x "$divo" ]; then
  # Every start as those after the first, with the face where the least programs have theirs:
  # the same moves pass the same distance from it.
  read -r pid _ < <("$out/waitmap" "$divo")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do [ -d "/proc/$pid" ] || break; sleep 0.1; done
  [ -f "$settings" ] && sed -i 's/^X=.*/X=400\r/; s/^Y=.*/Y=300\r/' "$settings"
else
  echo "divo: $divo is not built (cmake --preset linux && cmake --build --preset linux): left out"
fi
for ((round = 0; round < rounds; round++)); do
  measure "least Qt 6, XInput2 raw motion" "$out/least_qt"
  measure "least Xlib, XInput2 raw motion" "$out/least_xlib"
  [ ! -x "$divo" ] || measure "divo, a shipped face" "$divo"
done
# The same settings with no face's expressions or blinks: nothing is due at rest.
if [ -f "$settings" ]; then
  sed -i 's/^Expr=.*/Expr=0/; s/^Blink=.*/Blink=0/' "$settings"
  for ((round = 0; round < rounds; round++)); do REST_ONLY=1 measure "divo, a face without Expr or Blink" "$divo"; done
elif [ -x "$divo" ]; then
  echo "divo: its first start made no $settings: the face without Expr or Blink left out"
fi
rm -rf "$config"
# Each program's median of each figure, in the order they were first measured.
awk -F'|' '
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    if (v[1] == "-") return "-"
    return n % 2 ? v[(n + 1) / 2] : sprintf("%.2f", (v[n / 2] + v[n / 2 + 1]) / 2)
  }
  !($1 in seen) { seen[$1] = 1; order[++names] = $1 }
  { split($2, f, " "); for (k = 1; k <= 7; k++) col[$1, k] = col[$1, k] " " f[k] }
  END {
    for (i = 1; i <= names; i++) {
      p = order[i]; line = sprintf("%-34s", p)
      for (k = 1; k <= 7; k++) { m[p, k] = median(col[p, k]); line = line sprintf(k == 3 ? " %11s" : (k == 4 ? " %10s" : " %9s"), m[p, k]) }
      print line
    }
    q = "least Qt 6, XInput2 raw motion"; d = "divo, a shipped face"
    if ((d, 1) in m)
      printf "divo / least Qt 6 (medians of %d rounds): moving %.2fx, start %.2fx\n", ROUNDS, m[d, 4] / m[q, 4], m[d, 1] / m[q, 1]
  }' ROUNDS="$rounds" "$rows"
rm -f "$rows"
