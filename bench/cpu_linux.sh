#!/usr/bin/env bash
# Prints what blinkwood-divo costs in a virtual display (Xvfb, openbox, a tray host), beside
# the least programs of its kind that it builds from bench/least: a Qt 6 one (a shaped window,
# two pupils, a tray icon, XInput2 raw motion) and a plain Xlib one (no tray icon). For each:
# CPU in ms per second with the cursor resting and moving (50 relative moves a second), the
# wake-ups per second at rest (the times any of its threads slept and woke), the resident memory, and
# the time from start to its window mapped. Needs build/linux/blinkwood-divo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/linux/blinkwood-divo"
[ -x "$exe" ] || { echo "no $exe: cmake --preset linux && cmake --build --preset linux" >&2; exit 1; }
work=$(mktemp -d)
source "$root/tools/display.sh"
pid="" host="" start_ms=0
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$host" ] || kill "$host" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
g++ -O2 -fPIC -o "$work/least_qt" "$root/bench/least/least_qt.cpp" $(pkg-config --cflags --libs Qt6Widgets xcb xcb-xinput)
gcc -O2 -o "$work/least_xlib" "$root/bench/least/least_xlib.c" -lX11 -lXi -lXext -lm
start_display
trayer --edge bottom --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
host=$!
sleep 0.5

# CPU time of all the process's threads in nanoseconds, and how often they slept.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
switches() {
  cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'
}
# Over a command's run: CPU ms per second, and wake-ups per second.
measure() {
  local c0 w0 t0 c1 w1 t1
  c0=$(cpu_ns); w0=$(switches); t0=$(date +%s%N)
  "$@"
  c1=$(cpu_ns); w1=$(switches); t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f %.1f\n", c / 1e6 / (t / 1e9), w / (t / 1e9) }'
}
rest() { sleep 10; }
# 500 moves of a few pixels, 20 ms apart: one xdotool for all of them.
moving() {
  local args=() i
  for ((i = 0; i < 500; i++)); do
    if (( (i / 25) % 2 )); then args+=(mousemove_relative -- -4 -3 sleep 0.02); else args+=(mousemove_relative -- 4 3 sleep 0.02); fi
  done
  xdotool "${args[@]}"
}

# Starts the program in the folder and waits for its window by name: pid, and start_ms it took.
launch() {
  local folder=$1 name=$2; shift 2
  local t0 t1
  xdotool mousemove 0 0 mousemove_relative 500 400
  t0=$(date +%s%N)
  (cd "$folder" && exec "$@" >/dev/null 2>&1) &
  pid=$!
  until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do sleep 0.005; done
  t1=$(date +%s%N)
  start_ms=$(((t1 - t0) / 1000000))
}

# One program: start, rest, moving, memory.
run() {
  local label=$1 folder=$2 name=$3; shift 3
  local rss rest_ms rest_wakeups move_ms
  launch "$folder" "$name" "$@"
  sleep 3
  read -r rest_ms rest_wakeups < <(measure rest)
  read -r move_ms _ < <(measure moving)
  rss=$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/"$pid"/status)
  printf '%-34s %8s %9s %10s %9s %9s\n' "$label" "$rest_ms" "$rest_wakeups" "$move_ms" "$rss" "$start_ms"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
  sleep 0.5
}

# The shipped faces, every one still (no expression, no blink) for the first run.
face_folder() {
  rm -rf "$1"; mkdir -p "$1"; cp -r "$root/data/." "$1/"
  if [ "$2" = still ]; then sed -i -e 's/^Expr=1/Expr=0/' -e 's/^Blink=1/Blink=0/' "$1/glimsy.ini"; fi
}
face_folder "$work/still" still
face_folder "$work/shipped" shipped
mkdir -p "$work/least"

printf '%-34s %8s %9s %10s %9s %9s\n' "program" "rest" "wake-ups" "moving" "memory" "start"
printf '%-34s %8s %9s %10s %9s %9s\n' "" "ms/s" "per s" "ms/s" "MB" "ms"
run "blinkwood-divo, a face at rest" "$work/still" Form1 "$exe"
run "blinkwood-divo, a shipped face" "$work/shipped" Form1 "$exe"
run "least Qt 6 with raw motion" "$work/least" least "$work/least_qt"
run "least Xlib with raw motion" "$work/least" least "$work/least_xlib"
