# Blinking: a shipped face closes its eyes within 12 seconds, caught by a burst of screenshots
# of its left eye; the same face with Blink=0 keeps them open all that time.

# "w h x y" of face $2's left lid box in folder $1, in the face's own pixels, and the colour of
# its eye's white (as ImageMagick writes it).
lid_box() {
  python3 - "$1" "$2" <<'PY'
import re, struct, sys
folder, number = sys.argv[1], int(sys.argv[2])
text = open(folder + '/glimsy.ini', newline='').read().replace('\r\n', '\n')
names = re.search(r'^Names=(.*)$', text, re.M).group(1).split(',')
section = re.search(r'^\[' + re.escape(names[number]) + r'\]\n((?:(?:[^\[\n].*)?\n)*)', text, re.M).group(1)
k = {m.group(1): int(m.group(2)) for m in re.finditer(r'^(\w+)=(-?\d+)$', section, re.M)}
cx, cy = k['CenterX'] - k['Sep'] + k['PupW'] // 2, k['CenterY'] + 7 + k['PupH'] // 2
data = open('%s/faces/%d.bmp' % (folder, number), 'rb').read()
off, w, h = struct.unpack_from('<I', data, 10)[0], *struct.unpack_from('<ii', data, 18)
stride = (w * 3 + 3) & ~3
# The white beside the pupil's resting place: a little left of the middle, clear of the pupil.
b, g, r = data[off + (h - 1 - cy) * stride + (cx - k['PupW']) * 3: off + (h - 1 - cy) * stride + (cx - k['PupW']) * 3 + 3]
print(k['EyeW'], k['EyeH'], cx - k['EyeW'] // 2, cy - k['EyeH'] // 2, '#%02X%02X%02X' % (r, g, b))
PY
}

# Least and most pixels of the eye's white seen in a burst of $3 seconds of screenshots of the
# box "w h x y" ($1) on screen, white $2.
white_burst() {
  local box=($1) white=$2 seconds=$3 n=0 least=999999 most=0 c end
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    import -window root -crop "${box[0]}x${box[1]}+${box[2]}+${box[3]}" +repage "$out/.burst.png"
    c=$(convert "$out/.burst.png" -fill black +opaque "$white" -fill white -opaque "$white" -format '%[fx:round(mean*w*h)]' info:)
    [ "$c" -lt "$least" ] && { least=$c; cp "$out/.burst.png" "$out/blink-least-$4.png"; }
    [ "$c" -gt "$most" ] && most=$c
    n=$((n + 1))
  done
  echo "$least $most $n"
}

blink_burst() {
  local blink=$1 name=$2
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  [ "$blink" = 1 ] || sed -i 's/^Blink=1/Blink=0/' "$work/run/glimsy.ini"
  local w h bx by white
  read -r w h bx by white < <(lid_box "$work/run" 0)
  start_divo "$work/run"
  local win x y fw fh
  win=$(face_window)
  read -r x y fw fh < <(geometry "$win")
  # The cursor straight below the face: the pupils look down and keep still.
  xdotool mousemove $((x + fw / 2)) $((y + fh + 200)); sleep 0.5
  white_burst "$w $h $((x + bx)) $((y + by))" "$white" 12 "$name"
}

e2e_a_shipped_face_blinks_and_one_without_blink_keeps_its_eyes_open() {
  local least most n
  read -r least most n < <(blink_burst 1 on)
  echo "   blinking: white $least..$most pixels over $n shots"
  [ "$most" -gt 20 ] || { echo "no white seen in the eye"; return 1; }
  [ $((least * 2)) -lt "$most" ] || { echo "no blink caught"; return 1; }
  stop_divo
  read -r least most n < <(blink_burst 0 off)
  echo "   not blinking: white $least..$most pixels over $n shots"
  [ $((least * 10)) -ge $((most * 9)) ] || { echo "the eye closed without Blink"; return 1; }
}

# Screenshots of the face's region "w h x y" ($1) until its left eye's white (box $2 inside that
# region, white $3) is mostly gone, for at most $4 seconds; the shot is left in $5. Fails when no
# blink was caught.
catch_blink() {
  local face=($1) eye=($2) white=$3 seconds=$4 file=$5 c most=0 end
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    import -window root -crop "${face[0]}x${face[1]}+${face[2]}+${face[3]}" +repage "$out/.catch.png"
    c=$(convert "$out/.catch.png" -crop "${eye[0]}x${eye[1]}+${eye[2]}+${eye[3]}" +repage -fill black +opaque "$white" \
      -fill white -opaque "$white" -format '%[fx:round(mean*w*h)]' info:)
    [ "$c" -gt "$most" ] && most=$c
    if [ "$most" -gt 0 ] && [ $((c * 2)) -lt "$most" ]; then mv "$out/.catch.png" "$file"; return 0; fi
  done
  return 1
}
