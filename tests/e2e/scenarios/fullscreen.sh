# Full-screen programs: the face steps aside while another program's window covers the monitor
# in front, comes back when it ends, and stays with "Stay over full-screen programs".

# Starts the test program's window over the whole screen for $1 seconds; fs_pid is its process.
full_screen() {
  (exec "$WINE" "$root/build/win32/tests/fullscreen.exe" "$1" > "$work/front" 2>>"$out/wine.log") &
  fs_pid=$!
  wait_for "the full-screen window" grep front "$work/front" >/dev/null
}

# Waits up to $1 tenths of a second for the face to be gone ("gone") or on show ("shown");
# prints the tenths it took.
face_becomes() {
  local tenths=$1 want=$2
  for i in $(seq 0 "$tenths"); do
    if [ "$want" = gone ] && [ -z "$(face_window)" ]; then echo "$i"; return 0; fi
    if [ "$want" = shown ] && [ -n "$(face_window)" ]; then echo "$i"; return 0; fi
    sleep 0.1
  done
  return 1
}

# The colour of one pixel of a screenshot, as #RRGGBB.
pixel() { convert "$out/$1.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

e2e_the_face_steps_aside_for_a_full_screen_window_and_comes_back_when_it_ends() {
  folder "$work/run" $'Guy=0\nX=300\nY=200'
  start_divo "$work/run"
  shot fullscreen-before
  full_screen 30
  local t; t=$(face_becomes 10 gone) || { echo "the face stayed over the full-screen window"; return 1; }
  echo "   gone after $((t * 100)) ms"
  sleep 0.3
  shot fullscreen-aside
  [ "$(pixel fullscreen-aside 330 250)" = 802020 ] || { echo "the full-screen window is not on show"; return 1; }
  # Killed, it says nothing: the face notices within a second or so.
  kill -9 "$fs_pid"; wait "$fs_pid" 2>/dev/null || true
  t=$(face_becomes 25 shown) || { echo "the face did not come back"; return 1; }
  echo "   back after $((t * 100)) ms"
  local win; win=$(face_window)
  read -r x y _ _ < <(geometry "$win")
  [ "$x $y" = "300 200" ] || { echo "the face came back at $x,$y"; return 1; }
  sleep 0.3
  shot fullscreen-back
  [ -z "$(ini_value "$work/run/glimsy.ini" Hidden)" ] || { echo "standing aside wrote Hidden"; return 1; }
  # Another that ends by itself.
  full_screen 2
  face_becomes 10 gone >/dev/null || { echo "the face stayed over the second window"; return 1; }
  face_becomes 40 shown >/dev/null || { echo "the face did not come back after the second window"; return 1; }
}

# Ticked from the tray's menu (allday.sh's tray_menu) while the face stands aside: the tray's
# window, under the full-screen one, is raised first, as the taskbar comes up over a film.
e2e_stay_over_full_screen_programs_keeps_the_face_on_top() {
  folder "$work/run" $'Guy=0\nX=300\nY=200'
  start_divo "$work/run"
  full_screen 30
  face_becomes 10 gone >/dev/null || { echo "the face stayed over the full-screen window"; return 1; }
  xdotool windowactivate "$(xdotool search --name 'Wine System Tray' | head -1)"; sleep 0.5
  tray_menu fullscreen-tray-menu
  xdotool mousemove $((tx + 40)) $((ty + 10 + 120)) click 1
  face_becomes 20 shown >/dev/null || { echo "the face did not come back when told to stay"; return 1; }
  # The menu is our own window, so the face shows as it opens: the saved key tells the click.
  for _ in $(seq 50); do [ "$(ini_value "$work/run/glimsy.ini" StayOver)" = 1 ] && break; sleep 0.1; done
  [ "$(ini_value "$work/run/glimsy.ini" StayOver)" = 1 ] || { echo "StayOver not saved"; return 1; }
  kill -9 "$fs_pid"; wait "$fs_pid" 2>/dev/null || true
  # Another full-screen window comes and announces itself: the face stays on top of it.
  full_screen 30
  sleep 2
  [ -n "$(face_window)" ] || { echo "the face stepped aside though told to stay"; return 1; }
  shot fullscreen-stays
  [ "$(pixel fullscreen-stays 200 600)" = 802020 ] || { echo "the full-screen window is not on show"; return 1; }
  local win x y w h; win=$(face_window)
  read -r x y w h < <(geometry "$win")
  [ "$(pixel fullscreen-stays $((x + w / 2)) $((y + h / 2)))" != 802020 ] || { echo "the face is under it"; return 1; }
  kill -9 "$fs_pid"; wait "$fs_pid" 2>/dev/null || true
}
