# At 192 DPI on a large screen: Help twice as large with its text twice as tall, in both
# languages; the Select menu's pictures as high as its doubled rows.

# Its own 2048 x 1536 display for the rest of the scenario (a subshell): the doubled dialog and
# menu do not fit the usual one.
large_display() {
  unset DISPLAY
  DIVO_SCREEN=2048x1536 start_display
  trap 'stop_divo; stop_display' EXIT
}

# The height of the first line of dark text inside "w h x y" of screenshot $1.
first_line_height() {
  convert "$out/$1.png" -crop "${2}x${3}+${4}+${5}" +repage -depth 8 "$out/.memo.ppm"
  python3 - "$out/.memo.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
f = data.split(maxsplit=4)
w, h, pix = int(f[1]), int(f[2]), f[4]
dark = [any(max(pix[3 * (y * w + x):3 * (y * w + x) + 3]) < 100 for x in range(w)) for y in range(h)]
top = dark.index(True)
bottom = top
while bottom + 1 < h and dark[bottom + 1]: bottom += 1
print(bottom - top + 1)
PY
}

e2e_at_192_dpi_help_is_twice_as_large_and_the_menu_pictures_64_high() {
  large_display
  size_folder "$work/run"  # facesize.sh's: one face, its outline from the picture's top to bottom
  desktop_colour
  start_divo "$work/run"
  menu_keys dpi-help-96 h
  local box bx by bw bh
  box=$(window_named "About Blinkwood Divo"); sleep 0.8
  shot dpi-help-96
  read -r bx by bw bh < <(geometry "$box")
  [ "$bw $bh" = "544 392" ] || { echo "at 96 DPI the dialog is $bw x $bh"; return 1; }
  local line96; line96=$(first_line_height dpi-help-96 425 290 $((bx + 12)) $((by + 84)))
  xdotool key Return; sleep 0.5
  stop_divo

  log_pixels 192
  start_divo "$work/run"
  menu_keys dpi-help-192 h
  box=$(window_named "About Blinkwood Divo"); sleep 0.8
  shot dpi-help-192-english
  read -r bx by bw bh < <(geometry "$box")
  [ "$bw $bh" = "1088 784" ] || { echo "at 192 DPI the dialog is $bw x $bh"; return 1; }
  local line192; line192=$(first_line_height dpi-help-192-english 850 580 $((bx + 24)) $((by + 168)))
  [ $((line192 * 10)) -ge $((line96 * 17)) ] && [ $((line192 * 10)) -le $((line96 * 23)) ] ||
    { echo "a line of text is $line192 pixels high at 192, $line96 at 96"; return 1; }
  # Italian by its button, at twice its place.
  xdotool mousemove $((bx + 832)) $((by + 128)) click 1; sleep 0.8
  shot dpi-help-192-italian
  [ "$(differ dpi-help-192-english dpi-help-192-italian "882 610 $((bx + 16)) $((by + 160))")" -gt 1000 ] ||
    { echo "the Italian button did not change the text"; return 1; }
  xdotool key Return; sleep 0.5

  # The Select submenu: pictures 64 pixels high, the rows as tall.
  menu_keys dpi-menu-192
  until_changed "480x800+$((menu_x + 240))+$((menu_y))" xdotool mousemove $((menu_x + 60)) $((menu_y + 24))
  sleep 0.5
  shot dpi-select-192
  # The submenu: of divo.exe's open menus, the one furthest right.
  local id sub="" x y w h r
  for id in $(xwininfo -root -children | awk '/\(has no name\): \("divo.exe"/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'IsViewable' || continue
    read -r x y w h < <(geometry "$id")
    [ -z "$sub" ] || [ "$x" -gt "$(cut -d' ' -f3 <<<"$sub")" ] && sub="$w $h $x $y"
  done
  [ -n "$sub" ] || { echo "no open menu found"; return 1; }
  r=($sub)
  convert "$out/dpi-select-192.png" -crop "${r[0]}x${r[1]}+${r[2]}+${r[3]}" +repage -depth 8 "$out/.submenu.ppm"
  python3 - "$out/.submenu.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
f = data.split(maxsplit=4)
w, h, pix = int(f[1]), int(f[2]), f[4]
coloured = lambda i: max(pix[i:i + 3]) - min(pix[i:i + 3]) > 60
rows = [y for y in range(h) if any(coloured(3 * (y * w + x)) for x in range(w))]
if not rows or rows[-1] - rows[0] + 1 != 64 or len(rows) != 64:
    sys.exit(f"the picture covers rows {rows[:1]}..{rows[-1:]} ({len(rows)} rows), not 64")
PY
  xdotool key Escape Escape
}
