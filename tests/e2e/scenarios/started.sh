# The zip's program started by its full path from a folder that is not its own, as the Run
# box or a shortcut without a working folder starts it (requires, artifacts: install.sh).

e2e_started_from_an_empty_folder_uses_its_own_folder() {
  requires zip
  artifacts
  rm -rf "$work/unzipped" "$work/empty"; mkdir -p "$work/unzipped" "$work/empty" "$out"
  (cd "$work/unzipped" && unzip -q "$(zip_file)")
  local dir="$work/unzipped/Blinkwood Divo"
  # Shipped with CRLF line ends, as its texts are: older Notepad shows LF alone as one line.
  [ "$(grep -c $'\r$' "$dir/glimsy.ini")" = "$(wc -l < "$dir/glimsy.ini")" ] || { echo "glimsy.ini has LF line ends"; return 1; }
  (cd "$work/empty" && exec "$WINE" "$dir/divo.exe" 2>>"$out/wine.log") &
  divo_pid=$!
  wait_for "face window" face_window >/dev/null
  sleep 1
  shot started-elsewhere
  if xdotool search --onlyvisible --name '^Fatal Error$' >/dev/null 2>&1; then
    echo "a Fatal Error box is open"; return 1
  fi
  read -r x y w h < <(geometry "$(face_window)")
  read -r pw ph < <(size_of "$dir/faces/0.bmp")
  [ "$x $y $w $h" = "200 150 $pw $ph" ] || { echo "window $w x $h at $x,$y, face 0 is $pw x $ph"; return 1; }
  menu_keys started-elsewhere-exit
  xdotool mousemove $((menu_x + 30)) $((menu_y + 180)) click 1
  wait_exit
  [ -z "$(ls -A "$work/empty")" ] || { echo "written where it was started: $(ls -A "$work/empty")"; return 1; }
  [ "$(ini_value "$dir/glimsy.ini" X) $(ini_value "$dir/glimsy.ini" Y)" = "200 150" ]
}
