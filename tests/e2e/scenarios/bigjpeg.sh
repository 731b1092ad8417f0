# Big JPEGs, baseline and progressive, read by our own reader at a quarter of their size: the
# New face window shows the picture with its colours, as the system's decoder would.

# A 6000 x 4500 JPEG at $1 (ImageMagick's options after it): a round face with two dark eyes
# on a flat colour. Read for a face, at least 1280 kept on its longer side, it is reduced by 4:
# the format's own scale.
big_jpeg() {
  local pic=$1; shift
  convert -size 6000x4500 xc:'#aac8e6' -fill '#e0a070' -draw 'circle 3000,2250 3000,400' \
    -fill '#281e1e' -draw 'circle 2300,1800 2300,1550' -draw 'circle 3700,1800 3700,1550' \
    -quality 90 "$@" "$pic"
}

# How many pixels of a screenshot's rectangle "w h x y" are within 6 levels a channel of rrggbb.
pixels_near() {
  local r=($2)
  convert "$out/$1.png" -crop "${r[0]}x${r[1]}+${r[2]}+${r[3]}" +repage -depth 8 rgb:- | python3 -c "
import sys
px, want = sys.stdin.buffer.read(), bytes.fromhex(sys.argv[1])
print(sum(all(abs(px[i + k] - want[k]) <= 6 for k in range(3)) for i in range(0, len(px) - 2, 3)))" "$3"
}

big_jpeg_scenario() {  # name, ImageMagick options
  local name=$1; shift
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Big.jpg"
  big_jpeg "$pic" "$@"
  desktop_colour
  start_divo "$work/run"
  local box nx ny nw nh
  box=$(open_new_face "$pic" "$name")
  sleep 1
  read -r nx ny nw nh < <(geometry "$box")
  shot "$name-newface"
  # The face's colour fills much of the window: its picture is shown, in its colours.
  local near; near=$(pixels_near "$name-newface" "$nw $nh $nx $ny" e0a070)
  echo "pixels of the face's colour in the New face window: $near"
  [ "$near" -ge 5000 ] || { echo "the face's colour #e0a070 is missing from the New face window"; return 1; }
  xdotool mousemove $((nx + nw - 48)) $((ny + nh - 20)) click 1; sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}

e2e_bigpicture_a_big_jpeg_opens_in_its_colours() { big_jpeg_scenario bigjpeg; }
e2e_bigpicture_a_big_progressive_jpeg_opens_in_its_colours() { big_jpeg_scenario bigjpegprogressive -interlace Plane; }
