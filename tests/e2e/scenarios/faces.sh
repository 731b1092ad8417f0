# Every shipped face, chosen from the menu one after another: the window takes the picture's
# size, and a montage of them all is left in build/e2e/all-faces.png to look at, with one of each
# face's pupils far left, far right, up and down and its lids mid-blink in faces-poses.png.

e2e_every_shipped_face_shows_at_its_size() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  start_divo "$work/run"
  local win count i x y w h pw ph
  win=$(face_window)
  count=$(ls "$work/run/faces" | wc -l)
  # A plain desktop colour, so that the outline shows against it.
  desktop_colour
  local tiles=() poses=()
  for i in $(seq 0 $((count - 1))); do
    read -r x y w h < <(geometry "$win")
    menu_keys "menu-$i"
    until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
    local keys=(); for _ in $(seq 1 "$i"); do keys+=(Down); done
    [ ${#keys[@]} -gt 0 ] && xdotool key "${keys[@]}"
    xdotool key Return; sleep 0.8
    read -r x y w h < <(geometry "$win")
    read -r pw ph < <(size_of "$work/run/faces/$i.bmp")
    [ "$w $h" = "$pw $ph" ] || { echo "face $i: window $w x $h, picture $pw x $ph"; return 1; }
    xdotool mousemove 900 80; sleep 0.4
    shot "face-$i"
    convert "$out/face-$i.png" -crop $((w + 20))x$((h + 20))+$((x - 10))+$((y - 10)) +repage "$out/.tile-$i.png"
    tiles+=("$out/.tile-$i.png")
    # The pupils far left, far right, up and down, then the lids mid-blink.
    local region="$((w + 20)) $((h + 20)) $((x - 10)) $((y - 10))" at
    for at in "$((x - 300)) $((y + h / 2))" "$((x + w + 300)) $((y + h / 2))" "$((x + w / 2)) 0" "$((x + w / 2)) 767"; do
      xdotool mousemove $at; sleep 0.3
      import -window root -crop $((w + 20))x$((h + 20))+$((x - 10))+$((y - 10)) +repage "$out/.pose-$i-${#poses[@]}.png"
      poses+=("$out/.pose-$i-${#poses[@]}.png")
    done
    local lw lh lx ly white
    read -r lw lh lx ly white < <(lid_box "$work/run" "$i")
    catch_blink "$region" "$lw $lh $((lx + 10)) $((ly + 10))" "$white" 8 "$out/.pose-$i-blink.png" ||
      { echo "face $i: no blink caught in 8 s"; return 1; }
    poses+=("$out/.pose-$i-blink.png")
  done
  montage "${tiles[@]}" -tile x1 -geometry +4+4 -background '#2f5d8a' "$out/all-faces.png"
  # One row a face: far left, far right, up, down, mid-blink.
  montage "${poses[@]}" -tile 5x -geometry 150x150+4+4 -background '#2f5d8a' "$out/faces-poses.png"
}
