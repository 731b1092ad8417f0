# Where the face goes: dragged with the mouse, never lost off-screen, one face per session,
# and its place saved when the session ends.

e2e_a_left_drag_moves_the_face_by_the_cursors_travel() {
  folder "$work/run" $'Guy=0\nX=200\nY=200'
  start_divo "$work/run"
  local win x y w h; win=$(face_window)
  read -r x y w h < <(geometry "$win")
  xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.3
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $((x + w / 2 + 100)) $((y + h / 2 + 60)); sleep 0.2
  xdotool mousemove $((x + w / 2 + 250)) $((y + h / 2 + 150)); sleep 0.4
  xdotool mouseup 1; sleep 0.4
  shot dragged
  local x2 y2; read -r x2 y2 _ _ < <(geometry "$win")
  [ "$x2 $y2" = "$((x + 250)) $((y + 150))" ] || { echo "window at $x2,$y2 after a drag of 250,150 from $x,$y"; return 1; }
  # The session ends (a log-off): the dragged place is saved, with nothing shown.
  "$WINE" wineboot --end-session >/dev/null 2>&1 || true
  wait_exit
  [ "$(ini_value "$work/run/glimsy.ini" X)" = "$x2" ] || { echo "X=$(ini_value "$work/run/glimsy.ini" X) saved, not $x2"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Y)" = "$y2" ]
}

e2e_a_face_saved_far_off_screen_starts_whole_on_it() {
  folder "$work/run" $'Guy=0\nX=-3000\nY=-2000'
  start_divo "$work/run"
  local x y w h; read -r x y w h < <(geometry "$(face_window)")
  shot off-screen-start
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
    { echo "window at $x,$y ($w x $h)"; return 1; }
}

e2e_a_second_start_ends_and_leaves_one_face() {
  folder "$work/run" $'Guy=0\nX=300\nY=300'
  start_divo "$work/run"
  local before; before=$(stat -c '%Y %s' "$work/run/glimsy.ini")
  xdotool mousemove 500 500; sleep 0.2
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  local second=$!
  for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$second" 2>/dev/null; then echo "the second start is still running after 5 s"; return 1; fi
  sleep 0.8; shot second-start-menu
  [ "$(xdotool search --onlyvisible --name '^Form1$' | wc -l)" = 1 ] || { echo "more than one face window"; return 1; }
  [ "$(stat -c '%Y %s' "$work/run/glimsy.ini")" = "$before" ] || { echo "the second start touched the settings"; return 1; }
  xdotool key Escape
}
