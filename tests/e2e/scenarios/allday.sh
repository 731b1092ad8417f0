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

# Rows of the menu, centres below its top: Hide 104, Stay over full-screen programs 120, Exit 180.
e2e_a_hidden_face_starts_hidden_and_the_tray_shows_it_again() {
  folder "$work/run" $'Guy=0\nX=300\nY=200'
  start_divo "$work/run"
  menu_keys allday-menu d
  for _ in $(seq 50); do [ -z "$(face_window)" ] && break; sleep 0.1; done
  [ -z "$(face_window)" ] || { echo "the face did not hide"; return 1; }
  # Written just after the window goes, or comes back.
  [ "$(wait_for "Hidden" ini_value "$work/run/glimsy.ini" Hidden)" = 1 ] || { echo "Hidden not saved"; return 1; }
  shot allday-hidden
  running || { echo "the program ended"; return 1; }
  tray_menu allday-hidden-tray
  xdotool mousemove $((tx + 40)) $((ty + 10 + 180)) click 1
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
  for _ in $(seq 10); do [ "$(ini_value "$work/run/glimsy.ini" Hidden)" = 0 ] && break; sleep 0.1; done
  [ "$(ini_value "$work/run/glimsy.ini" Hidden)" = 0 ] || { echo "Hidden not cleared"; return 1; }
  shot allday-shown
  menu_keys allday-exit x
  wait_exit
}

e2e_opacity_shows_as_the_windows_opacity_and_clicks_reach_a_notepad_beneath() {
  folder "$work/run" $'Guy=0\nX=300\nY=200'
  start_divo "$work/run"
  local win; win=$(face_window)
  menu_keys allday-opacity-menu p 5; sleep 1
  local opacity
  opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY | sed -n 's/.* = //p')
  [ -n "$opacity" ] || { echo "no opacity on the window"; return 1; }
  # 50 % of the full 0xFFFFFFFF, as Wine scales the alpha of 128.
  [ "$opacity" -gt 2100000000 ] && [ "$opacity" -lt 2200000000 ] || { echo "opacity $opacity"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Opacity)" = 50 ]
  shot allday-half-opacity
  # A notepad beneath the face; clicks let through reach it.
  (cd "$work/run" && exec "$WINE" notepad 2>>"$out/wine.log") &
  local pad; pad=$(wait_for "notepad" xdotool search --onlyvisible --name 'Notepad')
  xdotool windowmove "$pad" 200 150; sleep 0.5
  read -r x y w h < <(geometry "$win")
  menu_keys allday-clicks-menu c; sleep 0.5
  [ "$(ini_value "$work/run/glimsy.ini" ClickThrough)" = 1 ]
  # A right click there opens the notepad's own menu (7 rows), not the face's (11): told apart
  # by the height of what changed.
  xdotool mousemove $((x + w / 2)) $((y + h / 2)); sleep 0.5
  shot allday-before-click-through
  xdotool click 3; sleep 0.8
  shot allday-click-through
  local box
  box=$(convert "$out/allday-before-click-through.png" "$out/allday-click-through.png" -compose difference \
    -composite -threshold 0 -trim -format '%w %h' info:)
  echo "   what the click opened: $box"
  local bh=${box#* }
  [ "$bh" -gt 60 ] && [ "$bh" -lt 170 ] || { echo "not the notepad's menu: $box"; return 1; }
  xdotool key Escape; sleep 0.3
  [ -n "$(face_window)" ] || { echo "the face went"; return 1; }
}
