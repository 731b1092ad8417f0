# Settings and pictures that fight back: a byte-order mark, a huge settings file, a picture
# whose header promises far more than the file holds.

e2e_a_settings_file_with_a_utf8_mark_starts_and_keeps_it() {
  folder "$work/run" $'Guy=1\nX=240\nY=180'
  printf '\xEF\xBB\xBF' | cat - "$work/run/glimsy.ini" > "$work/run/marked" && mv "$work/run/marked" "$work/run/glimsy.ini"
  start_divo "$work/run"
  read -r x y _ _ < <(geometry "$(face_window)")
  [ "$x $y" = "240 180" ] || { echo "window at $x,$y"; return 1; }
  shot utf8-mark-started
  menu_keys menu-utf8-mark e
  wait_exit
  [ "$(head -c 3 "$work/run/glimsy.ini" | od -An -tx1 | tr -d ' ')" = efbbbf ] || { echo "the mark is gone"; return 1; }
  [ "$(grep -c '\[Settings\]' "$work/run/glimsy.ini")" = 1 ] || { echo "a second [Settings] was added"; return 1; }
  [ "$(tail -c +4 "$work/run/glimsy.ini" | ini_value /dev/stdin Guy)" = 1 ]
}

e2e_a_huge_settings_file_gives_one_message_and_is_left_alone() {
  folder "$work/run"
  truncate -s 2500M "$work/run/glimsy.ini"
  local before; before=$(stat -c '%i %s %Y' "$work/run/glimsy.ini")
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Fatal Error")
  sleep 0.3; shot huge-settings-file
  press_ok "$box"
  wait_exit
  [ "$(stat -c '%i %s %Y' "$work/run/glimsy.ini")" = "$before" ] || { echo "the file was changed"; return 1; }
  [ ! -e "$work/run/glimsy.ini.new" ] || { echo "a temporary file was left"; return 1; }
}

e2e_a_tiny_picture_that_claims_to_be_huge_is_refused() {
  folder "$work/run" $'Guy=0\nX=300\nY=300'
  # 8192 x 8192 at 24 bits in the header, and not one byte of pixels.
  python3 - "$work/run/faces/0.bmp" <<'PY'
import struct, sys
info = struct.pack('<IiiHHIIiiII', 40, 8192, 8192, 1, 24, 0, 0, 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', 54, 0, 0, 54) + info)
PY
  (cd "$work/run" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  local box; box=$(window_named "Blinkwood Divo")
  sleep 0.3; shot tiny-picture-claims-huge
  local rss; rss=$(awk '/VmHWM/ {print $2}' "/proc/$divo_pid/status")
  press_ok "$box"
  # The program goes on with its tray icon; its peak memory stayed far below the 256 MB claimed.
  [ "$rss" -lt 150000 ] || { echo "peak memory ${rss} kB"; return 1; }
}

# As root, file modes stop nothing: the program runs as another user, with a prefix of its own.
e2e_a_settings_file_the_user_cannot_read_is_left_alone() {
  if [ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1; then echo "   (runs only as root, as nobody)"; return 0; fi
  local dir prog; dir=$(other_user_base)
  folder "$dir/run" $'Guy=0\nX=300\nY=300'
  chmod -R a+rX "$dir/run"
  chmod 600 "$dir/run/glimsy.ini"  # root's alone
  prog=$(other_user_exe "$dir")
  other_user_prefix "$dir"
  local before; before=$(stat -c '%i %s %Y' "$dir/run/glimsy.ini")
  (cd "$dir/run" && as_other_user "$dir" "$WINE" "$prog" 2>>"$out/wine.log") &
  divo_pid=$!
  local box rc=0; box=$(window_named "Fatal Error") || rc=1
  if [ $rc -eq 0 ]; then
    sleep 0.3; shot unreadable-settings-file
    press_ok "$box"
    wait_exit || rc=1
  fi
  stop_other_user "$dir"
  [ "$(stat -c '%i %s %Y' "$dir/run/glimsy.ini")" = "$before" ] || { echo "the file was changed"; rc=1; }
  rm -rf "$dir"
  return $rc
}
