# The face at a whole scale: twice its picture at 192 DPI, every pixel a block with the outline
# and the pupils; the Size menu's choice, kept at the next start.

# A working folder whose one face has a hole, a second piece with a slanted edge, and neither
# expressions nor blinks, so that two starts show the same picture. $2: more [Settings] lines.
size_folder() {
  local dir=$1
  folder "$dir"
  rm -f "$dir"/faces/*.bmp
  convert -size 120x90 xc:'#ffe99a' -fill '#a0522d' -draw 'rectangle 10,60 35,80' -fill '#7f744d' \
    -draw 'rectangle 20,10 80,45' -type TrueColor "BMP3:$dir/faces/0.bmp"
  printf '%s\r\n' '[Settings]' 'Guy=0' 'X=300' 'Y=200' ${2:+"$2"} 'Names=Holed' '[Holed]' 'NumRegs=3' \
    'NumPoints=4,4,3' 'PointList=0,0,100,0,100,90,0,90,40,55,60,55,60,75,40,75,104,10,119,30,104,50' \
    'Sep=15' 'CenterX=50' 'CenterY=27' 'Expr=0' 'Blink=0' > "$dir/glimsy.ini"
}

log_pixels() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}

# Cursor offsets from the window's corner, in picture pixels: left and above, right, below.
size_offsets=("-140 -90" "330 40" "60 270")

# Screenshots size-$1-<n> of the window $2 at scale $3 with the cursor at each offset.
size_shots() {
  local name=$1 win=$2 k=$3 x y w h i=0 dx dy
  read -r x y w h < <(geometry "$win")
  for o in "${size_offsets[@]}"; do
    read -r dx dy <<<"$o"
    xdotool mousemove $((x + k * dx)) $((y + k * dy)); sleep 0.5
    shot "size-$name-$i"
    convert "$out/size-$name-$i.png" -crop "${w}x${h}+$x+$y" +repage "$out/size-$name-$i-face.png"
    i=$((i + 1))
  done
}

e2e_at_192_dpi_the_face_is_twice_its_picture_pixel_for_pixel_and_a_chosen_size_is_kept() {
  desktop_colour
  size_folder "$work/run"
  start_divo "$work/run"
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  [ "$w $h" = "120 90" ] || { echo "at 96 DPI the window is $w x $h"; return 1; }
  size_shots one "$win" 1
  stop_divo

  log_pixels 192
  start_divo "$work/run"
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  [ "$w $h" = "240 180" ] || { echo "at 192 DPI the window is $w x $h"; return 1; }
  size_shots two "$win" 2
  # Each picture pixel a 2 x 2 block, the desktop around the outline and in the hole included;
  # the pupils where the picture pixel under the cursor puts them.
  local i d
  for i in 0 1 2; do
    convert "$out/size-one-$i-face.png" -sample 200% "$out/size-one-$i-doubled.png"
    d=$({ compare -metric AE "$out/size-one-$i-doubled.png" "$out/size-two-$i-face.png" null: 2>&1 || true; } | cut -d' ' -f1)
    [ "$d" = 0 ] || { echo "at cursor ${size_offsets[$i]} $d pixels differ from the doubled face"; return 1; }
  done
  [ "$(differ size-two-0 size-two-1 "$w $h $x $y")" -gt 0 ] || { echo "the pupils did not move"; return 1; }
  local hole root_pixel
  hole=$(convert "$out/size-two-0.png" -format "%[pixel:p{$((x + 100)),$((y + 130))}]" info:)
  root_pixel=$(convert "$out/size-two-0.png" -format '%[pixel:p{5,700}]' info:)
  [ "$hole" = "$root_pixel" ] || { echo "the hole shows $hole, not the desktop's $root_pixel"; return 1; }

  # Size > 3x: three times the picture, around the same middle.
  menu_keys size-menu
  until_changed "200x80+$((menu_x + 150))+$((menu_y + 20))" xdotool key z
  shot size-submenu
  xdotool key 3; sleep 1
  read -r x y w h < <(geometry "$win")
  [ "$w $h" = "360 270" ] || { echo "3x gave $w x $h"; return 1; }
  [ "$((x + w / 2)) $((y + h / 2))" = "420 290" ] || { echo "3x moved the middle to $((x + w / 2)),$((y + h / 2))"; return 1; }
  [ "$(ini_value "$work/run/glimsy.ini" Size)" = 3 ] || { echo "Size=$(ini_value "$work/run/glimsy.ini" Size)"; return 1; }
  shot size-three
  menu_keys size-exit x
  wait_exit
  start_divo "$work/run"
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  [ "$w $h" = "360 270" ] || { echo "after a restart the window is $w x $h"; return 1; }
  shot size-three-restarted
}
