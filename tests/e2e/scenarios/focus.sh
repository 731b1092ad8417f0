# The New face window takes the keyboard when it opens from the Open dialog: Esc closes it at
# once, with no click on it first.

# Up to the New face window, as add_own_face goes; prints the window.
open_new_face() {
  local pic=$1 name=$2
  menu_keys "$name-menu"
  until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
  xdotool key a
  local open ox oy ow oh
  open=$(window_named "Add a face from a picture")
  sleep 1
  read -r ox oy ow oh < <(geometry "$open")
  xdotool mousemove $((ox + ow / 2)) $((oy + oh - 52)) click 1; sleep 0.3
  xdotool type --delay 20 "Z:${pic//\//\\}"
  xdotool key Return
  window_named "New face"
}

e2e_new_face_window_takes_the_keyboard() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Keys.bmp"
  own_picture bmp "$pic" >/dev/null
  desktop_colour
  start_divo "$work/run"
  local box; box=$(open_new_face "$pic" focus)
  sleep 0.8
  # Away from the window, so that nothing but the keys reaches it.
  xdotool mousemove 5 5; sleep 0.3
  shot focus-newface
  [ "$(xdotool getwindowfocus)" = "$box" ] || { echo "the keyboard is with window $(xdotool getwindowfocus)"; return 1; }
  xdotool key Escape; sleep 1
  shot focus-newface-escape
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "Esc did not close the New face window"; return 1; }
}
