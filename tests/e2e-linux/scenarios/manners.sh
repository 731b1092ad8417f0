# What the face does by itself: expressions and blinks; the hint while the mouse rests on it.

e2e_linux_a_shipped_face_changes_its_look_at_rest() {
  unprepared
  start_divo
  point_at 600 600
  shot look-0
  local i changed=0
  for i in 1 2 3 4 5 6 7 8; do
    sleep 0.75; shot "look-at-rest-$i"
    [ "$(compare -metric AE -crop 98x102+200+150 "$out/look-0.png" "$out/look-at-rest-$i.png" null: 2>&1)" = 0 ] || changed=1
  done
  [ "$changed" = 1 ] || { echo "   the face looked the same for 6 s"; return 1; }
}

e2e_linux_resting_on_the_face_shows_the_hint() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  local pid; pid=$(cat "$work/divo.pid")
  ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
  point_at 600 600
  local alone; alone=$(ours)
  xdotool mousemove_relative -- -352 -400; sleep 1.5; shot hint
  [ "$(ours)" -gt "$alone" ] || { echo "   no hint while the mouse rests on the face"; return 1; }
}
