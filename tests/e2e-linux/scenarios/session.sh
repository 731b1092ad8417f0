# The program among the user's session: one face per display, and its autostart entry.

e2e_linux_a_second_start_opens_the_first_ones_menu_and_ends() {
  prepare $'Guy=0\nX=200\nY=150'
  start_divo
  local pid; pid=$(cat "$work/divo.pid")
  ours() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
  point_at 600 600
  local alone; alone=$(ours) rc=0
  (cd "$work" && XDG_CONFIG_HOME="$cfg" exec timeout 10 "$exe" 2>>"$out/divo.log") || rc=$?
  [ "$rc" -eq 0 ] || { echo "   the second start ended with status $rc"; return 1; }
  sleep 0.8; shot second-start
  [ "$(ours)" -gt "$alone" ] || { echo "   the first start opened no menu"; return 1; }
  [ "$(xdotool search --onlyvisible --name '^Form1$' | wc -l)" -eq 1 ] || { echo "   a second face is on show"; return 1; }
  xdotool key Escape; sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "   the first start ended as its menu closed"; return 1; }
}

e2e_linux_the_autostart_entry_is_made_and_removed_from_the_menu() {
  prepare $'Guy=0\nX=200\nY=150'
  local entry="$cfg/autostart/blinkwood-divo.desktop"
  start_divo
  [ ! -e "$entry" ] || { echo "   an entry before it was asked for"; return 1; }
  xdotool mousemove 248 200 click 3; sleep 0.8; xdotool key l; sleep 0.5
  [ -f "$entry" ] || { echo "   no $entry"; return 1; }
  grep -q "^Exec=.*blinkwood-divo" "$entry" || { echo "   the entry starts: $(grep '^Exec=' "$entry")"; return 1; }
  # Ticked now: the same item takes it away again.
  xdotool mousemove 248 200 click 3; sleep 0.8; shot autostart-ticked; xdotool key l; sleep 0.5
  [ ! -e "$entry" ] || { echo "   the entry is still there"; return 1; }
}
