# Settings and pictures that fight back: a byte-order mark, a huge settings file, a picture
# whose header promises far more than the file holds.

e2e_a_settings_file_with_a_utf8_mark_starts_and_keeps_it() {
  folder "$work/run" $'Guy=1\nX=240\nY=180'
  printf '\xEF\xBB\xBF' | cat - "$work/run/glimsy.ini" > "$work/run/marked" && mv "$work/run/marked" "$work/run/glimsy.ini"
  start_divo "$work/run"
  read -r x y _ _ < <(geometry "$(face_window)")
  [ "$x $y" = "240 180" ] || { echo "window at $x,$y"; return 1; }
  shot utf8-mark-started
  menu_keys menu-utf8-mark x
  wait_exit
  [ "$(head -c 3 "$work/run/glimsy.ini" | od -An -tx1 | tr -d ' ')" = efbbbf ] || { echo "the mark is gone"; return 1; }
  [ "$(grep -c '\[Settings\]' "$work/run/glimsy.ini")" = 1 ] || { echo "a second [Settings] was added"; return 1; }
  [ "$(tail -c +4 "$work/run/glimsy.ini" | ini_value /dev/stdin Guy)" = 1 ]
}

e2e_a_huge_settings_file_gives_one_message_and_is_left_alone() {
  folder "$work/run"
  truncate -s 2500M "$work/run/glimsy.ini"
  local before; before=$(stat -c '%i %s %Y' "$work/run/glimsy.ini")
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Fatal Error")
  sleep 0.3; shot huge-settings-file
  press_ok "$box"
  wait_exit
  [ "$(stat -c '%i %s %Y' "$work/run/glimsy.ini")" = "$before" ] || { echo "the file was changed"; return 1; }
  [ ! -e "$work/run/glimsy.ini.new" ] || { echo "a temporary file was left"; return 1; }
}

e2e_a_tiny_picture_that_claims_to_be_huge_is_refused() {
  folder "$work/run" $'Guy=0\nX=300\nY=300'
  # 8192 x 8192 at 24 bits in the header, and not one byte of pixels.
  python3 - "$work/run/faces/0.bmp" <<'PY'
import struct, sys
info = struct.pack('<IiiHHIIiiII', 40, 8192, 8192, 1, 24, 0, 0, 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', 54, 0, 0, 54) + info)
PY
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Blinkwood Divo")
  sleep 0.3; shot tiny-picture-claims-huge
  local rss; rss=$(awk '/VmHWM/ {print $2}' "/proc/$divo_pid/status")
  press_ok "$box"
  # The program goes on with its tray icon; its peak memory stayed far below the 256 MB claimed.
  [ "$rss" -lt 150000 ] || { echo "peak memory ${rss} kB"; return 1; }
}

# As root, file modes stop nothing: the program runs as another user, with a prefix of its own.
e2e_a_settings_file_the_user_cannot_read_is_left_alone() {
  if [ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1; then echo "   (runs only as root, as nobody)"; return 0; fi
  local dir prog; dir=$(other_user_base)
  folder "$dir/run" $'Guy=0\nX=300\nY=300'
  chmod -R a+rX "$dir/run"
  chmod 600 "$dir/run/glimsy.ini"  # root's alone
  prog=$(other_user_exe "$dir")
  other_user_prefix "$dir"
  local before; before=$(stat -c '%i %s %Y' "$dir/run/glimsy.ini")
  (cd "$dir/run" && as_other_user "$dir" "$WINE" "$prog" 2>>"$out/wine.log") &
  divo_pid=$!
  local box rc=0; box=$(window_named "Fatal Error") || rc=1
  if [ $rc -eq 0 ]; then
    sleep 0.3; shot unreadable-settings-file
    press_ok "$box"
    wait_exit || rc=1
  fi
  stop_other_user "$dir"
  [ "$(stat -c '%i %s %Y' "$dir/run/glimsy.ini")" = "$before" ] || { echo "the file was changed"; rc=1; }
  rm -rf "$dir"
  return $rc
}

# Face 0 with an outline of 4 polygons of 200 points spread over 0..2000, on a 124 x 104 picture.
spiky_face() {
  python3 - "$1" <<'PY'
import random, re, struct, sys
d = sys.argv[1]
rnd = random.Random(21)
points = ','.join(str(rnd.randint(0, 2000)) for _ in range(4 * 200 * 2))
ini = open(d + '/glimsy.ini', newline='').read()
section = '[Divo]\r\nNumRegs=4\r\nNumPoints=200,200,200,200\r\nPointList=' + points + \
    '\r\nCenterX=62\r\nCenterY=40\r\nSep=20\r\n\r\n'
ini = re.sub(r'\[Divo\][^\[]*', lambda m: section, ini, count=1)
open(d + '/glimsy.ini', 'w', newline='').write(ini)
w, h = 124, 104
stride = (w * 3 + 3) & ~3
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, stride * h, 2835, 2835, 0, 0)
pixels = (bytes([0x20, 0xA0, 0xE0]) * w + b'\0' * (stride - w * 3)) * h
open(d + '/faces/0.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) + info + pixels)
PY
}

e2e_an_outline_of_4_by_200_points_far_past_the_picture_starts_and_shows_the_face() {
  folder "$work/run" $'Guy=0\nX=300\nY=300'
  spiky_face "$work/run"
  desktop_colour
  start_divo "$work/run"
  sleep 2  # an X error would have ended it by now
  running || { echo "divo.exe ended"; return 1; }
  local win x y w h; win=$(face_window)
  read -r x y w h < <(geometry "$win")
  [ "$w $h" = "124 104" ] || { echo "window ${w}x$h"; return 1; }
  shot spiky-outline
  # Some of the face's own colour shows inside the window.
  local shown
  shown=$(convert "$out/spiky-outline.png" -crop "${w}x${h}+$x+$y" +repage -fill black +opaque '#E0A020' \
    -fill white -opaque '#E0A020' -format '%[fx:int(mean*w*h)]' info:)
  [ "$shown" -gt 100 ] || { echo "only $shown pixels of the face show"; return 1; }
  # The menu, from a pixel of the face (its middle may be cut away), then Exit.
  local at px py
  at=$(convert "$out/spiky-outline.png" -crop "${w}x${h}+$x+$y" +repage txt:- | grep -i '#E0A020' | sed -n '20p')
  px=$((x + ${at%%,*})) py=$((y + $(echo "$at" | sed 's/^[0-9]*,\([0-9]*\):.*/\1/')))
  xdotool mousemove "$px" "$py"; sleep 0.3
  until_changed "160x60+$((px + 4))+$((py + 4))" xdotool click 3
  shot menu-spiky-outline
  xdotool key x
  wait_exit
}

# Face 1 is a picture beyond the limits; the program says so by name and goes on with face 0.
hostile_picture_refused() {
  local name=$1
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Blinkwood Divo")
  sleep 0.3; shot "$name"
  local rss
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$divo_pid/status")
  press_ok "$box"
  [ "$rss" -lt 100000 ] || { echo "peak memory ${rss} kB"; return 1; }
  wait_for "face window" face_window >/dev/null
  running || { echo "divo.exe ended"; return 1; }
  read -r _ _ w h < <(geometry "$(face_window)")
  [ "$w $h" = "$(size_of "$work/run/faces/0.bmp")" ] || { echo "window ${w}x$h, not face 0's"; return 1; }
  menu_keys "menu-$name" x
  wait_exit
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 0 ] || { echo "Guy is not 0"; return 1; }
}

e2e_a_face_picture_of_1_5_gb_is_refused_by_name_with_little_memory() {
  folder "$work/run" $'Guy=1\nX=300\nY=300'
  head -c 54 "$work/run/faces/1.bmp" > "$work/run/faces/big" && truncate -s 1500M "$work/run/faces/big"
  mv "$work/run/faces/big" "$work/run/faces/1.bmp"
  hostile_picture_refused huge-face-picture
}

e2e_a_tall_rle_face_picture_is_refused_by_name_with_little_memory() {
  folder "$work/run" $'Guy=1\nX=300\nY=300'
  # 64 x 1,048,576 at 8 bits, RLE8: every row one run of 64, 6 MB of file.
  python3 - "$work/run/faces/1.bmp" <<'PY'
import struct, sys
w, h = 64, 1 << 20
data = b'\x40\x01\x00\x00' * h + b'\x00\x01'
palette = b''.join(bytes([i, i, i, 0]) for i in range(256))
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)
off = 54 + len(palette)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + info + palette + data)
PY
  hostile_picture_refused tall-rle-face-picture
}
