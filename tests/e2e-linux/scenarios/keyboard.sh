# The face and the keyboard: a click never takes it, and what takes it for a while gives it back.

e2e_linux_the_face_leaves_the_keyboard_where_it_was() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  xev -geometry 300x200+600+300 >/dev/null 2>&1 &
  local typing=$! user active
  wait_for "the user's window" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^Event Tester\$')\" ]"
  user=$(xdotool search --onlyvisible --name '^Event Tester$' | head -1)
  xdotool windowactivate --sync "$user"; sleep 0.3
  active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')"; }
  [ "$(active)" = "$user" ] || { kill "$typing"; echo "   the user's window never had the keyboard"; return 1; }
  local step
  for step in click menu move; do
    case $step in
      click) xdotool mousemove 248 200 click 1; sleep 0.5 ;;
      menu) xdotool mousemove 248 200 click 3; sleep 0.8; xdotool key Escape; sleep 0.5 ;;
      move) xdotool mousemove 248 200 click 3; sleep 0.8; xdotool key m; sleep 0.5; xdotool key Escape; sleep 0.8 ;;
    esac
    [ "$(active)" = "$user" ] || { kill "$typing"; echo "   after the $step the keyboard is with $(active), not $user"; return 1; }
  done
  kill "$typing"
}
