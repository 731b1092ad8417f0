# A face of the user's own whose picture has eyes with pupils painted in (ownface.sh's BMP):
# after the two eye clicks the New face window shows a white over each eye, Shift+Page Up makes
# the whites larger; on the desktop each eye shows exactly one dark pupil, the moving one, with
# the cursor far left and far right, and the face blinks.

# The menu, the Open dialog, the eye clicks, Shift+Page Up, Enter; $1 the picture, $2 a name for
# the screenshots, then own_picture's numbers.
add_face_with_whites() {
  local pic=$1 name=$2 lx=$3 ly=$4 rx=$5 ry=$6 zoom=$9
  local box; box=$(open_new_face "$pic" "$name")
  sleep 0.8
  read -r nx ny nw nh < <(geometry "$box")
  xdotool mousemove $((nx + lx * zoom + zoom / 2)) $((ny + ly * zoom + zoom / 2)) click 1; sleep 0.4
  xdotool mousemove $((nx + rx * zoom + zoom / 2)) $((ny + ry * zoom + zoom / 2)) click 1; sleep 0.4
  xdotool mousemove $((nx + nw + 200)) $((ny + 10)); sleep 0.4
  shot "$name-newface-whites"
  xdotool key shift+Prior; sleep 0.4
  shot "$name-newface-whites-larger"
  # The whites grew: the picture changed around the eyes, not only the pupils.
  local d
  d=$(differ "$name-newface-whites" "$name-newface-whites-larger" "$(((rx - lx) * zoom + 60)) $((60 * zoom / 2)) $((nx + lx * zoom - 30)) $((ny + ly * zoom - 15 * zoom))")
  [ "$d" -gt 4 ] || { echo "Shift+Page Up changed nothing in the New face window ($d pixels)"; return 1; }
  xdotool key Return; sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}

# The face's section keys $2.. from glimsy.ini $1, one a line.
section_keys() {
  local ini=$1 section=$2; shift 2
  for k in "$@"; do tr -d '\r' < "$ini" | sed -n "/^\[$section\]/,/^\[/s/^$k=//p" | head -1; done
}

# For each eye, in screenshot $1 of the face at (x, y): the dark pixels on the white (inside its
# rim, as the section's lid box gives it), counted in pieces joined side by side, and the
# box of them: "pieces left top right bottom" per eye.
dark_on_whites() {
  local png=$1 x=$2 y=$3; shift 3
  convert "$png" ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
W, H = int(parts[1]), int(parts[2])
pix = parts[4]
x0, y0, cx, cy, sep, pw, ph, ew, eh = map(int, sys.argv[1:])
def rgb(px, py):
    i = ((y0 + py) * W + x0 + px) * 3
    return pix[i], pix[i + 1], pix[i + 2]
def inside(px, py, l, t, w, h):  # the pixel centre in the ellipse of box (l, t, w, h)
    X, Y = 2 * (px - l) + 1 - w, 2 * (py - t) + 1 - h
    return X * X * h * h + Y * Y * w * w <= w * w * h * h
out = []
for ex in (cx - sep, cx + sep):
    mx, my = ex + pw // 2, cy + 7 + ph // 2
    l, t = mx - ew // 2, my - eh // 2
    dark = {(px, py) for py in range(t + 1, t + eh - 1) for px in range(l + 1, l + ew - 1)
            if inside(px, py, l + 1, t + 1, ew - 2, eh - 2) and sum(rgb(px, py)) < 3 * 80}
    pieces, seen = 0, set()
    for p in dark:
        if p in seen: continue
        pieces += 1
        todo = [p]; seen.add(p)
        while todo:
            a, b = todo.pop()
            for q in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                if q in dark and q not in seen: seen.add(q); todo.append(q)
    xs, ys = [p[0] for p in dark] or [0], [p[1] for p in dark] or [0]
    out.append("%d %d %d %d %d" % (pieces, min(xs), min(ys), max(xs) + 1, max(ys) + 1))
print(" ".join(out))
' "$x" "$y" "$@"
}

# Share of the left white's inside that is white in screenshot $1 (per cent).
white_share() {
  local png=$1 x=$2 y=$3; shift 3
  convert "$png" ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
W = int(parts[1])
pix = parts[4]
x0, y0, cx, cy, sep, pw, ph, ew, eh = map(int, sys.argv[1:])
mx, my = cx - sep + pw // 2, cy + 7 + ph // 2
l, t = mx - ew // 2, my - eh // 2
n = white = 0
for py in range(t + 2, t + eh - 2):
    for px in range(l + 2, l + ew - 2):
        i = ((y0 + py) * W + x0 + px) * 3
        n += 1
        white += min(pix[i:i + 3]) > 230
print(100 * white // max(n, 1))
' "$x" "$y" "$@"
}

e2e_whites_one_pupil_per_eye_that_follows_and_blinks() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Painted eyes.bmp"
  local p; p=$(own_picture bmp "$pic")
  desktop_colour
  start_divo "$work/run"
  # shellcheck disable=SC2086
  add_face_with_whites "$pic" whites $p
  local ini="$work/run/glimsy.ini" name="Painted eyes"
  local keys; keys=$(section_keys "$ini" "$name" Blink EyeW EyeH CenterX CenterY Sep PupW PupH | tr '\n' ' ')
  local blink ew eh cx cy sep pw ph
  read -r blink ew eh cx cy sep pw ph <<< "$keys"
  [ "$blink" = 1 ] || { echo "no Blink=1 in the face's section: $keys"; return 1; }
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  local geometry_keys="$cx $cy $sep $pw $ph $ew $eh"
  local left right
  # shellcheck disable=SC2086
  for side in left right; do
    if [ $side = left ]; then xdotool mousemove 0 $((y + cy)); else xdotool mousemove 1270 $((y + cy)); fi
    sleep 0.6
    shot "whites-face-$side"
    local r; r=$(dark_on_whites "$out/whites-face-$side.png" "$x" "$y" $geometry_keys)
    echo "   $side: $r"
    local a; read -r -a a <<< "$r"
    [ "${a[0]}" = 1 ] && [ "${a[5]}" = 1 ] || { echo "not exactly one dark pupil per eye with the cursor $side: $r"; return 1; }
    for i in 1 6; do
      [ $((a[i + 2] - a[i])) -le "$pw" ] && [ $((a[i + 3] - a[i + 1])) -le "$ph" ] ||
        { echo "a dark piece larger than a pupil with the cursor $side: $r"; return 1; }
    done
    if [ $side = left ]; then left=${a[1]}; else right=${a[1]}; fi
  done
  [ "$right" -gt "$left" ] || { echo "the pupils did not follow the cursor ($left, $right)"; return 1; }

  # A burst of screenshots of the face: the lids cover most of the white at least once.
  local open; open=$(white_share "$out/whites-face-right.png" "$x" "$y" $geometry_keys)
  local seen=""
  for i in $(seq 200); do
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/.blink.png"
    local s; s=$(white_share "$out/.blink.png" 0 0 $geometry_keys)
    if [ "$s" -lt $((open * 6 / 10)) ]; then seen=$s; cp "$out/.blink.png" "$out/whites-face-blink.png"; break; fi
  done
  [ -n "$seen" ] || { echo "no blink in 200 screenshots (white share open $open%)"; return 1; }
  echo "   blink: $seen% of the white showing, $open% open"
}
