# A face of one's own from a PNG picture, through Qt's Open dialog and the New face window.

e2e_linux_a_face_from_a_png_picture_joins_the_faces() {
  prepare $'Guy=0\nX=200\nY=150'
  convert -size 200x200 xc:'#f0c080' -fill white -draw "circle 70,80 70,100" -draw "circle 130,80 130,100" \
    -fill black -draw "circle 100,150 100,160" "$work/mine.png"
  start_divo
  xdotool mousemove 248 200 click 3; sleep 0.8
  xdotool key s; sleep 0.6; xdotool key Up Return
  wait_for "the Open dialog" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^Add a face from a picture\$')\" ]"
  sleep 0.5
  xdotool type --delay 10 "$work/mine.png"; xdotool key Return
  wait_for "the New face window" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^New face\$')\" ]"
  sleep 0.5
  local dialog x y
  dialog=$(xdotool search --onlyvisible --name '^New face$' | head -1)
  read -r x y < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((x + 70)) $((y + 80)) click 1; sleep 0.3
  xdotool mousemove $((x + 130)) $((y + 80)) click 1; sleep 0.3
  shot newface-eyes
  xdotool key Return; sleep 1.5
  shot newface-added
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "   the New face window stayed open"; return 1; }
  tr -d '\r' < "$settings/glimsy.ini" | grep -q '^Names=.*,mine$' || { echo "   no face named mine"; return 1; }
  [ -f "$settings/faces/9.bmp" ] || { echo "   no faces/9.bmp"; return 1; }
  local w h
  read -r w h < <(xwininfo -id "$(face_window)" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  [ "$w $h" = "$(identify -format '%w %h' "$settings/faces/9.bmp")" ] || { echo "   the face window is $w x $h"; return 1; }
  # The new face is the one on show, and Exit keeps it.
  xdotool mousemove 300 190 click 3; sleep 0.8; xdotool key x
  wait_exit || { echo "   still running after Exit"; return 1; }
  [ "$(ini_value "$settings/glimsy.ini" Guy)" = 9 ] || { echo "   Guy=$(ini_value "$settings/glimsy.ini" Guy)"; return 1; }
}
