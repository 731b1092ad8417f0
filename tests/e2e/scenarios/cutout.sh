# How the face is cut out of pictures without a flat background: a photo-like JPEG becomes an
# oval, a transparent cartoon with one very detailed part keeps that part.

# A transparent 300 x 260 PNG at $1: a round figure and, joined to it by an arm, a broom whose
# head ends in 40 bristles two pixels wide.
detailed_cartoon() {
  python3 - "$1" <<'PY'
import math, struct, sys, zlib
W, H = 300, 260
def opaque(x, y):
    if (x + 0.5 - 110) ** 2 + (y + 0.5 - 120) ** 2 <= 90 ** 2: return (224, 160, 112)
    if 190 <= x < 260 and 112 <= y < 124: return (224, 160, 112)           # the arm
    if 250 <= x < 260 and 20 <= y < 200: return (120, 80, 40)              # the handle
    if 220 <= x < 290 and 200 <= y < 212: return (90, 60, 30)              # the broom's head
    s = x - 220 - (y - 212) // 10
    if 212 <= y < 256 and 0 <= s < 120 and s % 3 == 0: return (200, 180, 60)  # a bristle
    return None
rows = []
for y in range(H):
    row = b'\0'
    for x in range(W):
        c = opaque(x, y)
        row += bytes((*c, 255)) if c else b'\0\0\0\0'
    rows.append(row)
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) +
                              chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
PY
}

# The menu, the Open dialog, the New face window's screenshot and the eyes at ($3,$4) and
# ($5,$6) of the picture as shown; Enter adds the face. With ($7,$8), two right clicks there
# first: the region cut away, then brought back.
add_cut_face() {
  local pic=$1 name=$2 lx=$3 ly=$4 rx=$5 ry=$6 tx=${7:-} ty=${8:-}
  local box; box=$(open_new_face "$pic" "$name")
  sleep 1
  read -r nx ny nw nh < <(geometry "$box")
  shot "$name-newface"
  if [ -n "$tx" ]; then
    local d
    xdotool mousemove $((nx + tx)) $((ny + ty)) click 3; sleep 0.6
    shot "$name-newface-cut"
    d=$(differ "$name-newface" "$name-newface-cut" "$nw $nh $nx $ny")
    [ "$d" -gt 200 ] || { echo "a right click changed $d pixels"; return 1; }
    xdotool mousemove $((nx + tx)) $((ny + ty)) click 3; sleep 0.6
    shot "$name-newface-back"
    d=$(differ "$name-newface" "$name-newface-back" "$nw $nh $nx $ny")
    [ "$d" -lt 50 ] || { echo "a second right click left $d pixels changed"; return 1; }
  fi
  xdotool mousemove $((nx + lx)) $((ny + ly)) click 1; sleep 0.4
  xdotool mousemove $((nx + rx)) $((ny + ry)) click 1; sleep 0.4
  shot "$name-newface-eyes"
  xdotool key Return; sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}

# How many of the face window's pixels are not the desktop's colour, in per cent.
face_cover() {
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  xdotool mousemove $((x + w + 300)) $((y + h / 2)); sleep 0.5
  shot "$1-face"
  convert "$out/$1-face.png" -crop "${w}x${h}+$x+$y" +repage -fill black -opaque '#2f5d8a' -fill white +opaque black \
    -format '%[fx:int(100*mean)]' info:
}

# The colour of the face window's pixel ($2,$3) in the screenshot $1-face.
face_pixel() {
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  convert "$out/$1-face.png" -format "%[hex:p{$((x + $2)),$((y + $3))}]" info: | cut -c1-6
}

e2e_cutout_a_photo_becomes_an_oval() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Photo.jpg"
  # Smooth noise everywhere: no flat colour around anything.
  convert -seed 7 -size 400x300 plasma:fractal -blur 0x2 -quality 90 "$pic"
  desktop_colour
  start_divo "$work/run"
  local number; number=$(ls "$work/run/faces" | wc -l)
  add_cut_face "$pic" cutout-photo 110 100 210 100
  grep -q "^Names=.*,Photo" "$work/run/glimsy.ini" || { echo "not in Names"; return 1; }
  local pw ph; read -r pw ph < <(size_of "$work/run/faces/$number.bmp")
  [ "$pw $ph" = "320 240" ] || { echo "the face is $pw x $ph, not the whole picture scaled"; return 1; }
  local cover; cover=$(face_cover cutout-photo)
  # An ellipse covers pi/4 of its box.
  [ "$cover" -ge 74 ] && [ "$cover" -le 82 ] || { echo "the face covers $cover% of its window"; return 1; }
  [ "$(face_pixel cutout-photo 2 2)" = 2F5D8A ] || { echo "the corner is not cut away"; return 1; }
}

e2e_cutout_a_detailed_cartoon_keeps_its_detailed_part() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Broom.png"
  detailed_cartoon "$pic"
  desktop_colour
  start_divo "$work/run"
  local number; number=$(ls "$work/run/faces" | wc -l)
  # The face is cut to the opaque part, from (20,20): the eyes in the figure.
  # A right click on the broom's head cuts it away and a second brings it back.
  add_cut_face "$pic" cutout-broom 70 80 110 80 250 185
  grep -q "^Names=.*,Broom" "$work/run/glimsy.ini" || { echo "not in Names"; return 1; }
  face_cover cutout-broom > /dev/null
  # The figure, the arm, the handle and the broom's head are all in the one face.
  local at
  for at in "90 100" "180 98" "235 40" "235 170" "250 185"; do
    # shellcheck disable=SC2086
    [ "$(face_pixel cutout-broom $at)" != 2F5D8A ] || { echo "($at) of the face is cut away"; return 1; }
  done
  [ "$(face_pixel cutout-broom 2 2)" = 2F5D8A ] || { echo "the corner is not cut away"; return 1; }
}
