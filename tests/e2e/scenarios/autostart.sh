# Start with Windows: the menu option, its shortcut in the prefix's Startup folder, and its
# refresh after the program has moved.

lnktool() { "$WINE" "$root/build/win32/tests/lnktool.exe" "$@" 2>/dev/null | tr -d '\r'; }
startup_link() { find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs/StartUp/Blinkwood Divo.LNK' 2>/dev/null | head -1; }
winpath() { echo "Z:$1" | tr '/' '\\'; }

e2e_autoload_creates_refreshes_and_removes_the_startup_shortcut() {
  folder "$work/A" $'Guy=0\nX=100\nY=100'
  cp "$exe" "$work/A/divo.exe"
  (cd "$work/A" && exec "$WINE" divo.exe 2>>"$out/wine.log") & divo_pid=$!
  wait_for "face window" face_window >/dev/null
  menu_keys autoload-unticked l; sleep 1
  local link; link=$(wait_for "shortcut" startup_link)
  local info; info=$(lnktool read "$(winpath "$link")")
  grep -qxF "ProgramFile=$(winpath "$work/A/divo.exe")" <<<"$info" || { echo "$info"; return 1; }
  grep -qxF "WorkingDirectory=$(winpath "$work/A")\\" <<<"$info" || { echo "$info"; return 1; }
  # One check a line: set -e does not stop at a failure inside an && list.
  grep -qx "ShowCmd=1" <<<"$info"
  grep -qx "HotKey=0" <<<"$info"
  grep -qx "Arguments=" <<<"$info"
  menu_keys autoload-ticked Escape; sleep 0.3
  menu_keys exit-after-autoload x; wait_exit

  # The user gives the shortcut arguments, a description, a hot key and an icon; then moves the program.
  lnktool set "$(winpath "$link")" Arguments=--quiet "Description=Say hello" HotKey=1604 \
    'IconFile=C:\windows\system32\shell32.dll' IconIndex=3 >/dev/null
  mv "$work/A" "$work/B"
  (cd "$work/B" && exec "$WINE" divo.exe 2>>"$out/wine.log") & divo_pid=$!
  wait_for "face window" face_window >/dev/null
  sleep 1
  info=$(lnktool read "$(winpath "$link")")
  grep -qxF "ProgramFile=$(winpath "$work/B/divo.exe")" <<<"$info" || { echo "$info"; return 1; }
  grep -qxF "WorkingDirectory=$(winpath "$work/B")\\" <<<"$info" || { echo "$info"; return 1; }
  grep -qx "Arguments=--quiet" <<<"$info"
  grep -qx "Description=Say hello" <<<"$info"
  grep -qx "HotKey=1604" <<<"$info"
  grep -qx "IconIndex=3" <<<"$info"
  grep -qxF 'IconFile=C:\windows\system32\shell32.dll' <<<"$info" || { echo "$info"; return 1; }
  # Ticked at this start: the tick beside the fourth item shows, as it did right after ticking.
  menu_keys autoload-ticked-after-restart Escape; sleep 0.3
  local tick="16 16 $((menu_x + 2)) $((menu_y + 54))"
  [ "$(differ autoload-unticked autoload-ticked "$tick")" -gt 5 ] || { echo "no tick after ticking"; return 1; }
  [ "$(differ autoload-ticked autoload-ticked-after-restart "$tick")" -eq 0 ] || { echo "no tick at restart"; return 1; }
  # Unticking deletes the shortcut.
  menu_keys autoload-unticking l; sleep 1
  [ -z "$(startup_link)" ] || { echo "the shortcut is still there"; return 1; }
}
