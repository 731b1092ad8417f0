# A face of the user's own, from the menu: pictures made here (a BMP on a key colour, a PNG with
# real transparency, a PNG whose alpha channel is opaque everywhere on a flat colour, and a tiny
# BMP), the two eyes clicked in the "New face" window, the face on the desktop with the desktop
# showing through its background (and through the mouth where that is transparent), and removed
# again with glimsy.ini as it was.

# Writes a picture of kind $1 at $2; prints, in the saved face's own pixels (cut to the face and
# enlarged as the program does), the eyes and the mouth, then the zoom the New face window
# shows it at and the face's size: "lx ly rx ry hx hy zoom fw fh".
own_picture() {
  python3 - "$1" "$2" <<'PY'
import math, struct, sys, zlib
kind, path = sys.argv[1], sys.argv[2]
W, H = {'bmp': (140, 120), 'png': (170, 150), 'opaque': (150, 130), 'tiny': (28, 24)}[kind]
ground = {'bmp': (255, 0, 255), 'png': (0, 0, 0), 'opaque': (200, 220, 240), 'tiny': (255, 255, 255)}[kind]
skin = (120, 170, 230) if kind == 'png' else (224, 160, 112)
s = W / 140 if kind == 'tiny' else 1
cx, cy, rx, ry = W / 2, H / 2, W / 2 - 12 * s, H / 2 - 10 * s
eyes = [(round(cx - 22 * s), round(cy - 12 * s)), (round(cx + 22 * s), round(cy - 12 * s))]
hole = (round(cx), round(cy + 28 * s))
def pixel(x, y):
    d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
    if d > 1.02 or (x - hole[0]) ** 2 / (10 * s) ** 2 + (y - hole[1]) ** 2 / (6 * s) ** 2 <= 1:
        return ground, 0
    for ex, ey in eyes:
        e = (x - ex) ** 2 + (y - ey) ** 2
        if e <= (4 * s) ** 2: return (30, 30, 30), 255
        if e <= (10 * s) ** 2: return (255, 255, 255), 255
    # With transparency an anti-aliased edge: alpha falls off over the last few per cent.
    return skin, 255 if d <= 0.96 or kind != 'png' else int(255 * (1.02 - d) / 0.06)
rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
if kind in ('bmp', 'tiny'):
    stride = (W * 3 + 3) & ~3
    data = b''.join(bytes(b for x in range(W) for b in (rows[y][x][0] if rows[y][x][1] >= 128 else ground)[::-1]) + b'\0' * (stride - W * 3) for y in reversed(range(H)))
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) +
                           struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)
else:
    # 'opaque': every pixel's alpha 255, the ground a flat colour.
    alpha = (lambda a: a) if kind == 'png' else (lambda a: 255)
    raw = b''.join(b'\0' + bytes(b for x in range(W) for b in (*rows[y][x][0], alpha(rows[y][x][1]))) for y in range(H))
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) +
                           chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
face = [(x, y) for y in range(H) for x in range(W) if rows[y][x][1] >= 128]
left, top = min(x for x, _ in face), min(y for _, y in face)
w, h = max(x for x, _ in face) + 1 - left, max(y for _, y in face) + 1 - top
# Shorter than 64: enlarged by the smallest whole factor reaching 64 within 320.
grow = max(1, min(math.ceil(64 / min(w, h)), 320 // max(w, h))) if min(w, h) < 64 else 1
fw, fh = w * grow, h * grow
zoom = math.ceil(200 / max(fw, fh)) if max(fw, fh) < 200 else 1
at = lambda p: ((p[0] - left) * grow + grow // 2, (p[1] - top) * grow + grow // 2)
print(*at(eyes[0]), *at(eyes[1]), *at(hole), zoom, fw, fh)
PY
}

# The whole add: the menu, the Open dialog, the two eye clicks and Enter. $1 the picture, $2 a
# name for the screenshots; the eyes and zoom as own_picture printed them follow.
add_own_face() {
  local pic=$1 name=$2 lx=$3 ly=$4 rx=$5 ry=$6 zoom=$9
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
  # The window shows the face zoomed: a click in the middle of the eye's block.
  xdotool mousemove $((nx + lx * zoom + zoom / 2)) $((ny + ly * zoom + zoom / 2)) click 1; sleep 0.4
  shot "$name-newface-left-eye"
  xdotool mousemove $((nx + rx * zoom + zoom / 2)) $((ny + ry * zoom + zoom / 2)) click 1; sleep 0.4
  xdotool mousemove $((nx + nw + 200)) $((ny + 10)); sleep 0.4
  shot "$name-newface-eyes"
  xdotool key Prior; sleep 0.3
  shot "$name-newface-bigger"
  xdotool key Return; sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}

# The face on show is the new one: its size, pupils that move, the desktop beside the oval, and
# through the mouth only where the picture is transparent there ($2 the face's number, $3 "hole"
# or "kept", then own_picture's numbers).
check_own_face() {
  local name=$1 number=$2 mouth=$3 lx=$4 ly=$5 rx=$6 ry=$7 hx=$8 hy=$9 fw=${11} fh=${12}
  local win x y w h pw ph
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  read -r pw ph < <(size_of "$work/run/faces/$number.bmp")
  [ "$w $h" = "$pw $ph" ] || { echo "window $w x $h, picture $pw x $ph"; return 1; }
  [ "$w $h" = "$fw $fh" ] || { echo "the face is $w x $h, not $fw x $fh"; return 1; }
  xdotool mousemove $((x - 300)) $((y + h / 2)); sleep 0.5
  shot "$name-face-left"
  xdotool mousemove $((x + w + 300)) $((y + h / 2)); sleep 0.5
  shot "$name-face-right"
  local d; d=$(differ "$name-face-left" "$name-face-right" "$((rx - lx + 24)) 24 $((x + lx - 12)) $((y + ly - 12))")
  [ "$d" -gt 10 ] || { echo "the pupils did not move ($d pixels)"; return 1; }
  local c
  c=$(convert "$out/$name-face-right.png" -format '%[hex:p{'$((x + hx))','$((y + hy))'}]' info:)
  if [ "$mouth" = hole ]; then
    [ "${c:0:6}" = "2F5D8A" ] || { echo "the mouth's hole shows $c"; return 1; }
  else
    [ "${c:0:6}" != "2F5D8A" ] || { echo "the mouth, enclosed by the face, was cut away"; return 1; }
  fi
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

# $1 the kind of picture, $2 whether its mouth is a hole or kept.
own_face_scenario() {
  local kind=$1 mouth=$2 ext=bmp
  case $kind in png | opaque) ext=png ;; esac
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/My $kind face.$ext"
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
  check_own_face "own-$kind" "$number" "$mouth" $p
  if [ "$kind" = bmp ]; then
    # Exit and start again: the new face is the one to start with.
    menu_keys own-exit-menu x; wait_exit
    [ "$(ini_value "$work/run/glimsy.ini" Guy)" = "$number" ] || { echo "Guy is not $number"; return 1; }
    start_divo "$work/run"; sleep 0.5
    # shellcheck disable=SC2086
    check_own_face "own-$kind-again" "$number" "$mouth" $p
  fi
  remove_own_face "own-$kind"
  # On a loaded machine the removal may still be under way a second after the answer.
  for _ in $(seq 50); do
    ls "$work/run/faces" > "$work/after.faces"
    cmp -s "$work/before.faces" "$work/after.faces" && break
    sleep 0.2
  done
  diff "$work/before.faces" "$work/after.faces" || { echo "faces/ differs"; return 1; }
  cmp <(without_place "$work/before.ini") <(without_place "$work/run/glimsy.ini") || { echo "glimsy.ini differs"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Guy)" = 0 ] || { echo "Guy is not 0 after the removal"; return 1; }
}

# The BMP's mouth has the key colour but is enclosed by the face: it stays, as white eyes would.
e2e_own_face_from_a_bmp_added_shown_kept_and_removed() { own_face_scenario bmp kept; }
e2e_own_face_from_a_png_with_alpha_added_and_removed() { own_face_scenario png hole; }
# Many editors save an alpha channel that is opaque everywhere: the flat colour around is cut.
e2e_own_face_from_a_png_with_opaque_alpha_is_cut() { own_face_scenario opaque kept; }
# A 28 x 24 picture: its face enlarged 4 times, shown zoomed in the New face window.
e2e_own_face_from_a_tiny_picture_is_enlarged() { own_face_scenario tiny kept; }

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
