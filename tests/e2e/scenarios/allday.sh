# All day beside the user: hidden and shown again, see-through, clicks let through.

# The tray's menu, opened by a click on the icon (the tray keeps the keyboard: driven by mouse);
# sets tx, ty to the icon's slot.
tray_menu() {
  local tray
  tray=$(wait_for "tray icon" xdotool search --name 'Wine System Tray' | head -1)
  read -r tx ty _ _ < <(geometry "$tray")
  xdotool mousemove $((tx + 10)) $((ty + 10)); sleep 0.3
  until_changed "160x60+$((tx + 14))+$((ty + 14))" xdotool click 1
  shot "$1"
}

# Rows of the menu, centres below its top: Hide 104, Exit 164.
e2e_a_hidden_face_starts_hidden_and_the_tray_shows_it_again() {
  folder "$work/run" $'Guy=0\nX=300\nY=200'
  start_divo "$work/run"
  menu_keys allday-menu d
  for _ in $(seq 50); do [ -z "$(face_window)" ] && break; sleep 0.1; done
  [ -z "$(face_window)" ] || { echo "the face did not hide"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Hidden)" = 1 ] || { echo "Hidden not saved"; return 1; }
  shot allday-hidden
  running || { echo "the program ended"; return 1; }
  tray_menu allday-hidden-tray
  xdotool mousemove $((tx + 40)) $((ty + 10 + 164)) click 1
  wait_exit
  # Started again: no face on screen, the icon there.
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  wait_for "tray icon" xdotool search --name 'Wine System Tray' >/dev/null
  sleep 1.5
  [ -z "$(face_window)" ] || { echo "the face showed at start"; return 1; }
  shot allday-started-hidden
  tray_menu allday-show-menu
  xdotool mousemove $((tx + 40)) $((ty + 10 + 104)) click 1
  local win; win=$(wait_for "face window" face_window)
  read -r x y _ _ < <(geometry "$win")
  [ "$x $y" = "300 200" ] || { echo "the face came back at $x,$y"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Hidden)" = 0 ] || { echo "Hidden not cleared"; return 1; }
  shot allday-shown
  menu_keys allday-exit x
  wait_exit
}
