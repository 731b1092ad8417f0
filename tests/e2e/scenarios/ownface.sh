# A face of the user's own, from the menu: a BMP and a PNG with alpha made here, the two eyes
# clicked in the "New face" window, the face on the desktop with the desktop showing through
# its background and its mouth, and removed again with glimsy.ini as it was.

# Writes $1 (bmp or png) at $2; prints the face's bounds' offset and the eyes and the mouth's
# hole in the picture's own pixels: "left top lx ly rx ry hx hy".
own_picture() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
kind, path = sys.argv[1], sys.argv[2]
W, H = (140, 120) if kind == 'bmp' else (170, 150)
cx, cy, rx, ry = W // 2, H // 2, W // 2 - 12, H // 2 - 10
skin = (224, 160, 112) if kind == 'bmp' else (120, 170, 230)
eyes = [(cx - 22, cy - 12), (cx + 22, cy - 12)]
hole = (cx, cy + 28)
def pixel(x, y):
    d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
    if (x - hole[0]) ** 2 / 100 + (y - hole[1]) ** 2 / 36 <= 1 or d > 1.02:
        return None, 0
    for ex, ey in eyes:
        e = (x - ex) ** 2 + (y - ey) ** 2
        if e <= 4 ** 2: return (30, 30, 30), 255
        if e <= 10 ** 2: return (255, 255, 255), 255
    # An anti-aliased edge: alpha falls off over the last few per cent.
    return skin, 255 if d <= 0.96 else int(255 * (1.02 - d) / 0.06)
rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
if kind == 'bmp':
    stride = (W * 3 + 3) & ~3
    data = b''.join(bytes(b for x in range(W) for b in ((rows[y][x][0] or (255, 0, 255))[::-1] if rows[y][x][1] >= 128 else (255, 0, 255)[::-1])) + b'\0' * (stride - W * 3) for y in reversed(range(H)))
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) +
                           struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)
else:
    raw = b''.join(b'\0' + bytes(b for x in range(W) for b in ((*(rows[y][x][0] or (0, 0, 0)), rows[y][x][1]))) for y in range(H))
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) +
                           chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
face = [(x, y) for y in range(H) for x in range(W) if rows[y][x][1] >= 128]
left, top = min(x for x, _ in face), min(y for _, y in face)
print(left, top, eyes[0][0], eyes[0][1], eyes[1][0], eyes[1][1], hole[0], hole[1])
PY
}

# The whole add: the menu, the Open dialog, the two eye clicks and Enter. $1 the picture, $2 a
# name for the screenshots; the picture's offsets as own_picture printed them follow.
add_own_face() {
  local pic=$1 name=$2 left=$3 top=$4 lx=$5 ly=$6 rx=$7 ry=$8
  menu_keys "$name-menu"
  until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
  shot "$name-select"
  xdotool key a
  local open; open=$(window_named "Add a face from a picture")
  sleep 1
  shot "$name-open"
  # The file name box, as a user would click it: the keyboard may still be with the menu's owner.
  local ox oy ow oh
  read -r ox oy ow oh < <(geometry "$open")
  xdotool mousemove $((ox + ow / 2)) $((oy + oh - 52)) click 1; sleep 0.3
  xdotool type --delay 20 "Z:${pic//\//\\}"
  xdotool key Return
  local box; box=$(window_named "New face")
  sleep 0.8
  read -r nx ny nw nh < <(geometry "$box")
  shot "$name-newface"
  xdotool mousemove $((nx + 1)) $((ny + 1)) click 1; sleep 0.4   # the background: refused
  shot "$name-newface-background"
  xdotool mousemove $((nx + lx - left)) $((ny + ly - top)) click 1; sleep 0.4
  shot "$name-newface-left-eye"
  xdotool mousemove $((nx + rx - left)) $((ny + ry - top)) click 1; sleep 0.4
  xdotool mousemove $((nx + nw + 200)) $((ny + 10)); sleep 0.4
  shot "$name-newface-eyes"
  xdotool key Prior; sleep 0.3
  shot "$name-newface-bigger"
  xdotool key Return; sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}

# The face on show is the new one: its size, the desktop through its mouth, pupils that move.
check_own_face() {
  local name=$1 number=$2 left=$3 top=$4 lx=$5 ly=$6 rx=$7 ry=$8 hx=$9 hy=${10}
  local win x y w h pw ph
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  read -r pw ph < <(size_of "$work/run/faces/$number.bmp")
  [ "$w $h" = "$pw $ph" ] || { echo "window $w x $h, picture $pw x $ph"; return 1; }
  xdotool mousemove $((x - 300)) $((y + h / 2)); sleep 0.5
  shot "$name-face-left"
  xdotool mousemove $((x + w + 300)) $((y + h / 2)); sleep 0.5
  shot "$name-face-right"
  local d; d=$(differ "$name-face-left" "$name-face-right" "$((rx - lx + 24)) 24 $((x + lx - left - 12)) $((y + ly - top - 12))")
  [ "$d" -gt 10 ] || { echo "the pupils did not move ($d pixels)"; return 1; }
  # The desktop's colour through the mouth's hole and beside the oval.
  local c
  c=$(convert "$out/$name-face-right.png" -format '%[hex:p{'$((x + hx - left))','$((y + hy - top))'}]' info:)
  [ "${c:0:6}" = "2F5D8A" ] || { echo "the mouth's hole shows $c"; return 1; }
  c=$(convert "$out/$name-face-right.png" -format '%[hex:p{'$((x + 1))','$((y + 1))'}]' info:)
  [ "${c:0:6}" = "2F5D8A" ] || { echo "the corner shows $c"; return 1; }
}

remove_own_face() {
  local name=$1
  menu_keys "$name-remove-menu"
  until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
  shot "$name-remove-select"
  xdotool key r
  local box; box=$(window_named "Blinkwood Divo")
  sleep 0.5
  shot "$name-remove-ask"
  xdotool key Return; sleep 1
}

without_place() { grep -a -v -E '^(Guy|X|Y)=' "$1"; }

own_face_scenario() {
  local kind=$1
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/My $kind face.$kind"
  local p; p=$(own_picture "$kind" "$pic")
  cp "$work/run/glimsy.ini" "$work/before.ini"
  ls "$work/run/faces" > "$work/before.faces"
  desktop_colour
  start_divo "$work/run"
  local number; number=$(ls "$work/run/faces" | wc -l)
  # shellcheck disable=SC2086
  add_own_face "$pic" "own-$kind" $p
  grep -q "^Names=.*,My $kind face" "$work/run/glimsy.ini" || { echo "not in Names"; return 1; }
  # shellcheck disable=SC2086
  check_own_face "own-$kind" "$number" $p
  if [ "$kind" = bmp ]; then
    # Exit and start again: the new face is the one to start with.
    menu_keys own-exit-menu e; wait_exit
    [ "$(ini_value "$work/run/glimsy.ini" Guy)" = "$number" ] || { echo "Guy is not $number"; return 1; }
    start_divo "$work/run"; sleep 0.5
    # shellcheck disable=SC2086
    check_own_face "own-$kind-again" "$number" $p
  fi
  remove_own_face "own-$kind"
  ls "$work/run/faces" > "$work/after.faces"
  diff "$work/before.faces" "$work/after.faces" || { echo "faces/ differs"; return 1; }
  cmp <(without_place "$work/before.ini") <(without_place "$work/run/glimsy.ini") || { echo "glimsy.ini differs"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 0 ] || { echo "Guy is not 0 after the removal"; return 1; }
}

e2e_own_face_from_a_bmp_added_shown_kept_and_removed() { own_face_scenario bmp; }
e2e_own_face_from_a_png_with_alpha_added_and_removed() { own_face_scenario png; }

# Three faces of the user's own after the shipped ones, copies of the first three under new
# names (Added=1), the first of them on show. Prints its number.
own_faces_folder() {
  folder "$work/run"
  python3 - "$work/run" <<'PY'
import re, shutil, sys
run = sys.argv[1]
path = run + '/glimsy.ini'
text = open(path, newline='').read()
names = re.search(r'^Names=(.*?)\r?$', text, re.M).group(1).split(',')
n = len(names)
for k, own in enumerate(['Mine', 'Other', 'Third']):
    body = re.search(r'^\[' + re.escape(names[k]) + r'\]\r?\n(.*?)(?=^\[|\Z)', text, re.M | re.S).group(1)
    text = text.rstrip('\r\n') + '\r\n\r\n[' + own + ']\r\n' + body.rstrip('\r\n') + '\r\nAdded=1\r\n'
    shutil.copy(f'{run}/faces/{k}.bmp', f'{run}/faces/{n + k}.bmp')
text = re.sub(r'^Names=.*?$', 'Names=' + ','.join(names + ['Mine', 'Other', 'Third']), text, count=1, flags=re.M)
text = re.sub(r'^Guy=.*?$', 'Guy=' + str(n), text, count=1, flags=re.M)
open(path, 'w', newline='').write(text)
print(n)
PY
}

# Another program holds the picture $1 places after the removed face: the Remove stops at that
# rename with its message and is killed there (kill -9), after glimsy.ini was replaced. The
# next start completes it: every name, section and picture agree.
killed_remove_scenario() {
  local held=$1 n
  n=$(own_faces_folder)
  local faces="$work/run/faces" other third
  other=$(md5sum < "$faces/1.bmp") third=$(md5sum < "$faces/2.bmp")
  start_divo "$work/run"
  (cd "$work/run" && exec "$WINE" "$root/build/win32/tests/holdfile.exe" "faces\\$((n + held)).bmp" 60 \
    > "$work/held" 2>>"$out/wine.log") &
  local holder=$!
  wait_for "the held picture" grep held "$work/held" >/dev/null
  remove_own_face "killed-remove-$held"
  local box; box=$(window_named "Blinkwood Divo")
  shot "killed-remove-$held-message"
  [ -f "$faces/removing.ini" ] || { echo "no journal while the Remove is under way"; return 1; }
  kill -9 "$divo_pid"; wait "$divo_pid" 2>/dev/null || true; divo_pid=""
  kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true
  # Killed half way: the face is gone from glimsy.ini, its picture aside, the others not all moved.
  grep -a -q "^Names=.*,Other,Third" "$work/run/glimsy.ini" || { echo "glimsy.ini not replaced before the kill"; return 1; }
  [ -f "$faces/$n.bmp.removed" ] || { echo "the picture was not aside at the kill"; return 1; }
  [ -f "$faces/$((n + 2)).bmp" ] || { echo "nothing was left to complete"; return 1; }
  start_divo "$work/run"; sleep 0.5
  shot "killed-remove-$held-started"
  [ -z "$(xdotool search --onlyvisible --name '^Blinkwood Divo$' 2>/dev/null)" ] || { echo "a message at the start"; return 1; }
  [ "$(md5sum < "$faces/$n.bmp")" = "$other" ] || { echo "faces/$n.bmp is not Other's"; return 1; }
  [ "$(md5sum < "$faces/$((n + 1)).bmp")" = "$third" ] || { echo "faces/$((n + 1)).bmp is not Third's"; return 1; }
  local left; left=$(cd "$faces" && ls | grep -v -x -E '[0-9]+\.bmp' || true)
  [ -z "$left" ] || { echo "left in faces/: $left"; return 1; }
  [ "$(ls "$faces" | wc -l)" = $((n + 2)) ] || { echo "faces/ holds $(ls "$faces" | wc -l) pictures"; return 1; }
  ! grep -a -q '^\[Mine\]' "$work/run/glimsy.ini" || { echo "Mine's section is still there"; return 1; }
  grep -a -q '^\[Third\]' "$work/run/glimsy.ini" || { echo "Third's section is gone"; return 1; }
}

e2e_own_face_remove_killed_after_the_settings_file_is_replaced() { killed_remove_scenario 1; }
e2e_own_face_remove_killed_between_two_renames() { killed_remove_scenario 2; }

# A picture no face names (an Add killed after saving it) is moved aside at the next start,
# with one line saying where, and the next Add takes its number.
e2e_own_face_left_over_picture_moved_aside_at_start() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  local n; n=$(ls "$work/run/faces" | wc -l)
  cp "$work/run/faces/1.bmp" "$work/run/faces/$n.bmp"
  local kept; kept=$(md5sum < "$work/run/faces/$n.bmp")
  mkdir -p "$out"
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Blinkwood Divo")
  shot left-over-message
  press_ok "$box"
  wait_for "face window" face_window >/dev/null
  [ "$(md5sum < "$work/run/unused face $n.bmp")" = "$kept" ] || { echo "not moved to unused face $n.bmp"; return 1; }
  [ ! -f "$work/run/faces/$n.bmp" ] || { echo "faces/$n.bmp is still there"; return 1; }
  mkdir -p "$work/pictures"
  local pic="$work/pictures/After.bmp" p; p=$(own_picture bmp "$pic")
  # shellcheck disable=SC2086
  add_own_face "$pic" left-over-add $p
  grep -a -q "^Names=.*,After" "$work/run/glimsy.ini" || { echo "the Add did not go through"; return 1; }
  [ -f "$work/run/faces/$n.bmp" ] || { echo "no faces/$n.bmp"; return 1; }
}
