# How the Linux program watches the cursor: raw motion, nothing at rest, the poll where it must.

e2e_linux_nothing_runs_at_rest() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  local pid; pid=$(cat "$work/divo.pid")
  point_at 600 600; sleep 1
  sleeps() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
  local before after
  before=$(sleeps); sleep 5; after=$(sleeps)
  # A poll every 20 ms would wake it 250 times.
  [ $((after - before)) -le 2 ] || { echo "   woke $((after - before)) times in 5 s at rest"; return 1; }
  # And a move is seen at once.
  xdotool mousemove_relative -- -500 -500; sleep 0.3; shot rest-moved
  read -r x y w h < <("$render" "$shown" 100 100 "$work/face.ppm" "$work/face.pbm")
  [ "$(compare_face "$out/rest-moved.png" "$work/face.ppm" "$work/face.pbm" "$x" "$y" "$w" "$h")" -eq 0 ] || {
    echo "   the pupils did not follow the move after the rest"; return 1; }
}

e2e_linux_without_raw_motion_it_polls_and_says_why_once() {
  prepare $'Guy=0\nX=200\nY=150'
  : > "$out/divo.log"
  WAYLAND_DISPLAY=wayland-none start_divo
  # A warp, which only a poll sees.
  xdotool mousemove 900 700; sleep 0.4; shot polled
  read -r x y w h < <("$render" "$shown" 900 700 "$work/face.ppm" "$work/face.pbm")
  [ "$(compare_face "$out/polled.png" "$work/face.ppm" "$work/face.pbm" "$x" "$y" "$w" "$h")" -eq 0 ] || {
    echo "   the pupils did not follow the polled cursor"; return 1; }
  [ "$(grep -c 'the cursor is read every 20 ms instead' "$out/divo.log")" -eq 1 ] || {
    echo "   stderr said: $(cat "$out/divo.log")"; return 1; }
}
