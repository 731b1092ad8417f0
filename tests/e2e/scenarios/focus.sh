# The New face window takes the keyboard when it opens from the Open dialog: Esc closes it at
# once, with no click on it first.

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
