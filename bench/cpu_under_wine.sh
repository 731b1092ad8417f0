#!/usr/bin/env bash
# Prints what divo.exe costs under Wine in a virtual display: percent of one core while the
# cursor rests, and while it moves about 45 times a second. Needs build/win32/divo.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/lib.sh"
private_session
folder "$work/run" $'Guy=0\nX=400\nY=300'
start_divo "$work/run"
pid=$divo_pid
sleep 2
[ -r "/proc/$pid/stat" ] || { echo "divo.exe ended" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {  # seconds, then a command run meanwhile
  local secs=$1; shift
  local t0 s0 t1 s1
  t0=$(ticks); s0=$(date +%s.%N)
  "$@" "$secs"
  t1=$(ticks); s1=$(date +%s.%N)
  awk -v t=$((t1 - t0)) -v hz="$hz" -v a="$s0" -v b="$s1" 'BEGIN { printf "%.1f", 100 * t / hz / (b - a) }'
}
rest() { sleep "$1"; }
wander() {
  local n=$(($1 * 45)) i
  for ((i = 0; i < n; i++)); do
    xdotool mousemove $((100 + (i * 37) % 800)) $((100 + (i * 23) % 560))
    sleep 0.022
  done
}
echo "divo.exe under Wine, percent of one core:"
echo "  cursor resting: $(measure 10 rest)"
echo "  cursor moving:  $(measure 10 wander)"
