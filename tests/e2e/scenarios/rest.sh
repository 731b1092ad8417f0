# At rest the cursor is read four times a second: the first move after a rest still brings the
# pupils round within 0.3 s, even where no raw input reports it (moves outside Wine's windows).

e2e_after_a_rest_the_pupils_follow_the_first_move_within_0_3_s() {
  folder "$work/run" $'Guy=0\nX=400\nY=300'
  # Nothing but the pupils changes on the face meanwhile.
  sed -i 's/^Expr=1/Expr=0/; s/^Blink=1/Blink=0/' "$work/run/glimsy.ini"
  xdotool mousemove 10 10
  start_divo "$work/run"
  local x y w h d trial
  read -r x y w h < <(geometry "$(face_window)")
  for trial in 1 2 3; do
    local from=$((trial % 2 ? 10 : 1000)) to=$((trial % 2 ? 1000 : 10))
    xdotool mousemove "$from" "$from"; sleep 2.2
    shot "rest-$trial-rested"
    xdotool mousemove "$to" "$to"; sleep 0.3
    shot "rest-$trial-0.3s-after"
    sleep 1
    shot "rest-$trial-settled"
    d=$(differ "rest-$trial-rested" "rest-$trial-0.3s-after" "$w $h $x $y")
    [ "$d" -gt 0 ] || { echo "trial $trial: the pupils had not moved 0.3 s after the move"; return 1; }
    d=$(differ "rest-$trial-0.3s-after" "rest-$trial-settled" "$w $h $x $y")
    [ "$d" -eq 0 ] || { echo "trial $trial: the pupils were still on their way 0.3 s after the move ($d pixels)"; return 1; }
  done
}
