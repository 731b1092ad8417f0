# The face window: where it starts, its size and outline, the pupils, the tray icon, exit.


e2e_starts_at_its_saved_place_and_follows_the_cursor() {
  folder "$work/run" $'Guy=1\nX=300\nY=200'
  start_divo "$work/run"
  local win; win=$(face_window)
  read -r x y w h < <(geometry "$win")
  read -r pw ph < <(size_of "$work/run/faces/1.bmp")
  [ "$x $y" = "300 200" ] || { echo "window at $x,$y"; return 1; }
  [ "$w $h" = "$pw $ph" ] || { echo "window $w x $h, picture $pw x $ph"; return 1; }
  wait_for "tray icon" xdotool search --name 'Wine System Tray' >/dev/null
  xdotool mousemove 10 10; sleep 0.3; shot start-cursor-top-left
  xdotool mousemove 1000 740; sleep 0.3; shot start-cursor-bottom-right
  local d; d=$(differ start-cursor-top-left start-cursor-bottom-right "$w $h $x $y")
  [ "$d" -gt 0 ] || { echo "the face did not change when the cursor moved"; return 1; }
  # Outside the outline the desktop shows: the window's corner is the root's colour.
  local corner root_pixel
  corner=$(convert "$out/start-cursor-top-left.png" -format '%[pixel:p{300,200}]' info:)
  root_pixel=$(convert "$out/start-cursor-top-left.png" -format '%[pixel:p{5,700}]' info:)
  [ "$corner" = "$root_pixel" ] || { echo "corner $corner is not the desktop's $root_pixel"; return 1; }
}

e2e_exit_from_the_menu_saves_face_and_position() {
  folder "$work/run" $'Guy=2\nX=420\nY=310'
  start_divo "$work/run"
  menu_keys menu-on-the-face x
  wait_exit
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 2 ]
  [ "$(ini_value "$work/run/glimsy.ini" X)" = 420 ]
  [ "$(ini_value "$work/run/glimsy.ini" Y)" = 310 ]
}

e2e_a_face_chosen_from_the_menu_replaces_the_face() {
  folder "$work/run" $'Guy=1\nX=200\nY=150'
  start_divo "$work/run"
  menu_keys menu-before-select
  until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
  shot face-submenu
  xdotool key Down Down Return; sleep 1  # the submenu opens on its first item
  read -r pw ph < <(size_of "$work/run/faces/2.bmp")
  read -r x y w h < <(geometry "$(face_window)")
  [ "$w $h" = "$pw $ph" ] || { echo "window $w x $h after choosing face 2 ($pw x $ph)"; return 1; }
  shot face-2
  menu_keys menu-before-exit x
  wait_exit
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 2 ]
}

e2e_move_mode_follows_the_cursor_until_a_click() {
  folder "$work/run" $'Guy=0\nX=100\nY=100'
  start_divo "$work/run"
  local win; win=$(face_window)
  menu_keys menu-before-move m; sleep 0.3
  xdotool mousemove 600 450; sleep 0.6
  read -r x y w h < <(geometry "$win")
  [ "$x $y" = "$((600 - w / 2)) $((450 - h / 2))" ] || { echo "window at $x,$y, not centred on 600,450"; return 1; }
  shot moving
  xdotool click 1; sleep 0.3
  xdotool mousemove 200 200; sleep 0.6
  read -r x2 y2 _ _ < <(geometry "$win")
  [ "$x2 $y2" = "$x $y" ] || { echo "the window went on moving after the click"; return 1; }
}

e2e_the_tray_icon_opens_the_menu() {
  folder "$work/run" $'Guy=0\nX=600\nY=500'  # well away from the tray and its menu
  start_divo "$work/run"
  local tray; tray=$(wait_for "tray icon" xdotool search --name 'Wine System Tray')
  read -r tx ty tw th < <(geometry "$tray")
  shot tray-before
  xdotool mousemove $((tx + 10)) $((ty + 10)); sleep 0.3; xdotool click 1; sleep 0.8
  shot tray-menu
  local d; d=$(differ tray-before tray-menu "300 300 $((tx + 5)) $((ty + 5))")
  [ "$d" -gt 500 ] || { echo "no menu appeared beside the tray icon ($d pixels changed)"; return 1; }
  # A click elsewhere closes it.
  xdotool mousemove 700 600; sleep 0.2; xdotool click 1; sleep 0.6
  shot tray-menu-closed
  d=$(differ tray-before tray-menu-closed "300 300 $((tx + 5)) $((ty + 5))")
  [ "$d" -lt 50 ] || { echo "the menu stayed open after a click elsewhere ($d pixels)"; return 1; }
}

e2e_resting_on_the_face_shows_the_hint() {
  folder "$work/run" $'Guy=0
X=300
Y=300'
  start_divo "$work/run"
  read -r x y w h < <(geometry "$(face_window)")
  xdotool mousemove 900 100; sleep 0.5
  shot hint-before
  # On the chin: the tip appears just below the pointer, reaching past the face.
  xdotool mousemove $((x + w / 2)) $((y + h * 3 / 4)); sleep 2
  shot hint-shown
  local d; d=$(differ hint-before hint-shown "200 40 $((x + w / 2 - 20)) $((y + h + 2))")
  [ "$d" -gt 200 ] || { echo "no hint below the pointer ($d pixels changed)"; return 1; }
}

e2e_a_missing_picture_is_fatal_and_face_0_is_kept_for_next_time() {
  folder "$work/run" $'Guy=3\nX=100\nY=100'
  rm "$work/run/faces/3.bmp"
  (cd "$work/run" && exec "$WINE" "$exe") &
  divo_pid=$!
  local box; box=$(window_named "Fatal Error")
  sleep 0.3; shot missing-picture
  press_ok "$box"
  wait_exit
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 0 ]
}
