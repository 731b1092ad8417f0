# The face window on Linux: its shape and pupils to the pixel, its menus, saving at the end.

e2e_linux_the_face_is_shaped_and_looks_where_the_rule_says() {
  prepare $'Guy=4\nX=300\nY=200'
  start_divo
  local i=0 x y w h bad
  for at in "40 40" "900 700" "330 600" "700 230"; do
    i=$((i + 1))
    read -r cx cy <<< "$at"
    point_at "$cx" "$cy"
    shot "look-$i"
    read -r x y w h < <("$render" "$shown" "$cx" "$cy" "$work/face.ppm" "$work/face.pbm")
    bad=$(compare_face "$out/look-$i.png" "$work/face.ppm" "$work/face.pbm" "$x" "$y" "$w" "$h")
    [ "$bad" -eq 0 ] || { echo "   $bad pixels differ from the drawing with the cursor at $at"; return 1; }
  done
}

e2e_linux_the_face_and_tray_menus_open() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  point_at 600 600; shot menu-before
  xdotool mousemove 248 200 click 3; sleep 0.8; shot menu-face
  [ "$(compare -metric AE -crop 200x150+250+200 "$out/menu-before.png" "$out/menu-face.png" null: 2>&1)" != 0 ] || {
    echo "   no menu beside the face"; return 1; }
  xdotool key Escape; sleep 0.5
  xdotool mousemove 1011 756 click 1; sleep 0.8; shot menu-tray
  [ "$(compare -metric AE -crop 200x200+800+540 "$out/menu-before.png" "$out/menu-tray.png" null: 2>&1)" != 0 ] || {
    echo "   no menu beside the tray icon"; return 1; }
  xdotool key Escape
}

e2e_linux_exit_saves_the_place_and_keeps_every_other_byte() {
  prepare $'Guy=0\nX=200\nY=150'
  cp "$settings/glimsy.ini" "$work/before.ini"
  start_divo
  # Dragged by hand: 60 to the right, 40 down.
  xdotool mousemove 248 200; sleep 0.2
  xdotool mousedown 1; sleep 0.1
  for _ in 1 2 3 4; do xdotool mousemove_relative -- 15 10; sleep 0.1; done
  xdotool mouseup 1; sleep 0.4
  xdotool mousemove 308 240 click 3; sleep 0.8
  xdotool key x
  wait_exit || { echo "   still running after Exit"; return 1; }
  [ "$(ini_value "$settings/glimsy.ini" X) $(ini_value "$settings/glimsy.ini" Y)" = "260 190" ] || {
    echo "   saved at $(ini_value "$settings/glimsy.ini" X),$(ini_value "$settings/glimsy.ini" Y)"; return 1; }
  diff <(sed -e 's/^X=.*/X=/' -e 's/^Y=.*/Y=/' "$work/before.ini") \
       <(sed -e 's/^X=.*/X=/' -e 's/^Y=.*/Y=/' "$settings/glimsy.ini") >/dev/null
}

e2e_linux_sigterm_saves_silently() {
  prepare $'Guy=2\nX=200\nY=150'
  start_divo
  xdotool mousemove 230 200; sleep 0.2
  xdotool mousedown 1; sleep 0.1
  for _ in 1 2; do xdotool mousemove_relative -- 10 10; sleep 0.1; done
  xdotool mouseup 1; sleep 0.4
  kill -TERM "$divo_pid"
  wait_exit || { echo "   still running after SIGTERM"; return 1; }
  [ "$(ini_value "$settings/glimsy.ini" X) $(ini_value "$settings/glimsy.ini" Y)" = "220 170" ]
}

e2e_linux_move_mode_follows_the_cursor_and_escape_puts_it_back() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  xdotool mousemove 248 200 click 3; sleep 0.8
  xdotool key m; sleep 0.3
  xdotool mousemove_relative -- 200 150; sleep 0.6
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  [ "$x $y" = "$((448 - w / 2)) $((350 - h / 2))" ] || { echo "   window at $x,$y, not centred on 448,350"; return 1; }
  shot moving
  xdotool key Escape; sleep 0.5
  read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  [ "$x $y" = "200 150" ] || { echo "   Escape left the face at $x,$y"; return 1; }
}

e2e_linux_clicks_go_through_the_face_once_asked() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  local pid; pid=$(cat "$work/divo.pid")
  ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
  point_at 600 600
  local alone; alone=$(ours)
  xdotool mousemove 248 200 click 3; sleep 0.8
  [ "$(ours)" -gt "$alone" ] || { echo "   no menu of ours on the face"; return 1; }
  xdotool key c; sleep 0.5
  # The desktop's own menu opens now: the click went to what lies beneath.
  xdotool mousemove 248 200 click 3; sleep 0.8; shot through-clicked
  [ "$(ours)" -eq "$alone" ] || { echo "   a menu of ours opened on a face that lets clicks through"; return 1; }
  xdotool key Escape; sleep 0.3
  # The tray's menu still opens, and takes the setting back.
  xdotool mousemove 1011 756 click 1; sleep 0.8
  xdotool key c; sleep 0.5
  xdotool mousemove 248 200 click 3; sleep 0.8
  [ "$(ours)" -gt "$alone" ] || { echo "   no menu on the face once it takes clicks again"; return 1; }
  xdotool key Escape
}

e2e_linux_about_opens_in_both_languages_and_closes_with_escape() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  xdotool mousemove 248 200 click 3; sleep 0.8
  xdotool key a
  wait_for "the About dialog" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^About Blinkwood Divo\$')\" ]"
  sleep 0.5; shot about-english
  local dialog x y
  dialog=$(xdotool search --onlyvisible --name '^About Blinkwood Divo$' | head -1)
  read -r x y < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  # The language's name chooses it, as its button does.
  xdotool mousemove $((x + 378)) $((y + 64)) click 1; sleep 0.6; shot about-italian
  [ "$(compare -metric AE -crop 420x290+$((x + 8))+$((y + 100)) "$out/about-english.png" "$out/about-italian.png" null: 2>&1)" != 0 ] || {
    echo "   the text stayed as it was"; return 1; }
  xdotool key Escape; sleep 0.6
  [ -z "$(xdotool search --onlyvisible --name '^About Blinkwood Divo$' 2>/dev/null)" ] || { echo "   still open after Escape"; return 1; }
}

e2e_linux_a_face_chosen_from_the_menu_replaces_the_face() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  xdotool mousemove 248 200 click 3; sleep 0.8
  xdotool key s; sleep 0.6; xdotool key Down Return; sleep 1
  local w h
  read -r w h < <(xwininfo -id "$(face_window)" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  [ "$w $h" = "$(identify -format '%w %h' "$root/data/faces/1.bmp")" ] || { echo "   the face window is $w x $h"; return 1; }
  shot chosen
  xdotool mousemove 600 600 mousemove 220 200 click 3; sleep 0.8; xdotool key x
  wait_exit || { echo "   still running after Exit"; return 1; }
  [ "$(ini_value "$settings/glimsy.ini" Guy)" = 1 ]
}

e2e_linux_at_192_dpi_the_face_is_twice_its_picture_pixel_for_pixel() {
  trap 'echo "Xft.dpi: 96" | xrdb -merge' EXIT
  echo "Xft.dpi: 192" | xrdb -merge
  prepare $'Guy=4\nX=300\nY=200'
  start_divo
  point_at 800 650; shot twice
  read -r x y w h < <("$render" "$shown" 800 650 "$work/face.ppm" "$work/face.pbm" 192)
  [ "$w $h" = "$(identify -format '%[fx:2*w] %[fx:2*h]' "$root/data/faces/4.bmp")" ] || { echo "   drawn $w x $h"; return 1; }
  local bad; bad=$(compare_face "$out/twice.png" "$work/face.ppm" "$work/face.pbm" "$x" "$y" "$w" "$h")
  [ "$bad" -eq 0 ] || { echo "   $bad pixels differ from the drawing at 192 dpi"; return 1; }
}

# The session's end while the program waits on the user: a message box, or the Open dialog.
e2e_linux_sigterm_ends_it_while_a_box_or_the_open_dialog_is_up() {
  local way
  for way in box dialog; do
    prepare $'Guy=9\nX=200\nY=150'
    if [ "$way" = box ]; then
      # A face of the user's whose picture has gone: the start says so and waits.
      python3 - "$settings/glimsy.ini" <<'PY'
import re, sys
p = sys.argv[1]
t = open(p, 'rb').read().decode('latin-1')
t = re.sub(r'^(Names=[^\r\n]*)', r'\1,mine', t, count=1, flags=re.M)
divo = re.search(r'\[Divo\]\r\n(?:[^\[]*)', t).group(0)
t += divo.replace('[Divo]', '[mine]', 1).rstrip('\r\n') + '\r\nAdded=1\r\n'
open(p, 'wb').write(t.encode('latin-1'))
PY
      cp "$settings/glimsy.ini" "$work/before.ini"
      (cd "$work" && XDG_CONFIG_HOME="$cfg" exec "$exe" 2>>"$out/divo.log") &
      divo_pid=$!; echo "$divo_pid" > "$work/divo.pid"
      wait_for "the message box" bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $divo_pid 2>/dev/null)\" ]"
    else
      sed -i 's/^Guy=9/Guy=0/' "$settings/glimsy.ini"
      cp "$settings/glimsy.ini" "$work/before.ini"
      start_divo
      xdotool mousemove 248 200 click 3; sleep 0.8
      xdotool key s; sleep 0.6; xdotool key Up Return
      wait_for "the Open dialog" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^Add a face from a picture\$')\" ]"
    fi
    sleep 0.5; shot "sigterm-$way"
    kill -TERM "$divo_pid"
    wait_exit || { echo "   $way: still running after SIGTERM"; return 1; }
    rm -f "$work/divo.pid"
    # As after OK: the face that could not be shown is not the one to start with next time.
    [ "$way" = dialog ] || sed -i 's/^Guy=9/Guy=0/' "$work/before.ini"
    cmp -s "$work/before.ini" "$settings/glimsy.ini" || { echo "   $way: glimsy.ini changed"; return 1; }
  done
}
