# Shipping: the zip and the per-user installer that installer/package.sh makes from
# build/win32, installed, upgraded, run and uninstalled in a fresh prefix.

dist="$work/dist"
inst_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BlinkwoodDivo'
app_key='HKCU\Software\Tarnwell\Blinkwood Divo'

# Ends the scenario as skipped (run.sh counts status 77) when a tool is missing.
requires() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "$1 is missing (Debian's ${2:-$1})" > "$work/skip"
  exit 77
}
# The artifacts, packed once per run.
artifacts() {
  [ -f "$dist/SHA256SUMS" ] && return 0
  "$root/installer/package.sh" "$root/build/win32" "$dist" 2> "$out/package.log" || { cat "$out/package.log" >&2; return 1; }
}
setup_exe() { ls "$dist"/BlinkwoodDivo-*-setup.exe; }
zip_file() { ls "$dist"/BlinkwoodDivo-*-win32.zip; }
user_dir() { echo "$WINEPREFIX/drive_c/users/$(id -un)"; }
installed() { echo "$(user_dir)/AppData/Local/Programs/Blinkwood Divo"; }
start_menu_link() { echo "$(user_dir)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Blinkwood Divo.lnk"; }
startup_lnk() { find "$(user_dir)" -ipath '*/Start Menu/Programs/StartUp/Blinkwood Divo.LNK' 2>/dev/null | head -1; }
key_exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }
reg_value() { "$WINE" reg query "$inst_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
win_path() { echo "C:${1#"$WINEPREFIX/drive_c"}" | tr '/' '\\'; }
# Documents is a link to $HOME in a new prefix; kept faces must stay inside the prefix.
own_documents() { rm -f "$(user_dir)/Documents"; mkdir -p "$(user_dir)/Documents"; }
install_silently() { "$WINE" "$(setup_exe)" /S; }
# The uninstaller runs on from a copy of itself: its last step removes the uninstall key.
wait_uninstalled() {
  for _ in $(seq 100); do ! key_exists "$inst_key" && [ ! -e "$(installed)" ] && return 0; sleep 0.1; done
  echo "still installed" >&2; return 1
}
start_installed() {
  (cd "$(installed)" && exec "$WINE" divo.exe 2>>"$out/wine.log") &
  divo_pid=$!
  wait_for "face window" face_window >/dev/null
}
setup_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Leaves a screenshot of the installer's page, then presses a key in it.
page() {
  local win=$1 name=$2 key=$3
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 0.7; shot "$name"
  [ -z "$key" ] || xdotool key "$key"
}

# Adds the face Mine (a copy of face 0's picture, kept in $work/mine.bmp) to the installed copy.
add_installed_face() {
  local dir; dir=$(installed)
  printf '\r\n[Mine]\r\nAdded=1\r\nNumRegs=0\r\n' >> "$dir/glimsy.ini"
  sed -i 's/^Names=[^\r]*/&,Mine/' "$dir/glimsy.ini"
  cp "$dir/faces/0.bmp" "$dir/faces/9.bmp"
  cp "$dir/faces/9.bmp" "$work/mine.bmp"
}
# The installed glimsy.ini saved again as Notepad's "Unicode"; a copy of it is $work/utf16.ini.
save_as_utf16() {
  python3 - "$(installed)/glimsy.ini" <<'PY'
import sys, codecs
p = sys.argv[1]
t = open(p, newline='', encoding='ascii').read()
open(p, 'wb').write(codecs.BOM_UTF16_LE + t.encode('utf-16-le'))
PY
  cp "$(installed)/glimsy.ini" "$work/utf16.ini"
}
# Waits for the uninstaller's question (a second window of its title) and leaves a screenshot.
own_faces_question() {
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name '^Blinkwood Divo Uninstall' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 1; shot "$1"
}

e2e_installer_pages_in_english_and_italian_and_its_finish_starts_the_program() {
  requires makensis nsis
  locale -a 2>/dev/null | grep -qix 'it_IT.utf8' || { echo "no it_IT.UTF-8 locale (localedef)" > "$work/skip"; exit 77; }
  artifacts
  local win
  LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8 "$WINE" "$(setup_exe)" 2>>"$out/wine.log" &
  win=$(wait_for "Italian setup" setup_window '^Installazione di Blinkwood Divo')
  page "$win" installer-it-welcome Return
  page "$win" installer-it-license ""
  wineserver -k; sleep 0.5

  "$WINE" "$(setup_exe)" 2>>"$out/wine.log" &
  win=$(wait_for "setup" setup_window '^Blinkwood Divo Setup')
  page "$win" installer-en-welcome Return
  page "$win" installer-en-license Return
  page "$win" installer-en-directory Return
  wait_for "installed program" ls "$(installed)/Uninstall.exe" >/dev/null
  sleep 1.5
  page "$win" installer-en-finish Return
  # "Run Blinkwood Divo" is ticked: the program starts in its folder, with its faces.
  wait_for "face window" face_window >/dev/null
  sleep 0.5; shot installer-en-started
  [ ! -e "$(installed)/glimsy.ini.new" ]
}

e2e_installer_silent_install_start_menu_autostart_and_uninstall() {
  requires makensis nsis
  artifacts
  install_silently
  local dir; dir=$(installed)
  for f in divo.exe glimsy.ini help.txt guida.txt ReadMe.txt Leggimi.txt LICENSE Uninstall.exe faces/0.bmp faces/8.bmp; do
    [ -f "$dir/$f" ] || { echo "$f was not installed"; return 1; }
  done
  cmp "$dir/glimsy.ini" "$root/data/glimsy.ini"
  [ -f "$(start_menu_link)" ] || { echo "no Start-menu entry"; return 1; }
  [ "$(reg_value DisplayName)" = "Blinkwood Divo" ]
  [ "$(reg_value Publisher)" = "Tarnwell" ]
  [ "$(reg_value DisplayVersion)" = "$(head -1 "$root/build/win32/version.txt")" ]
  [ "$(reg_value DisplayIcon)" = "$(win_path "$dir")\\divo.exe,0" ]
  [ "$(reg_value UninstallString)" = "\"$(win_path "$dir")\\Uninstall.exe\"" ]
  [ $(($(reg_value EstimatedSize))) -gt 500 ] || { echo "size $(reg_value EstimatedSize)"; return 1; }

  # The Start-menu entry starts the program in its own folder: the face shows, not an error.
  "$WINE" start /unix "$(start_menu_link)"
  wait_for "face window" face_window >/dev/null
  shot installed-started
  menu_keys installed-autoload l; sleep 1
  wait_for "Startup shortcut" startup_lnk >/dev/null
  # The uninstaller's helper leaves a shortcut that starts another copy of the program.
  "$WINE" "$root/build/win32/divo-upgrade.exe" startup-link 'C:\elsewhere' | tr -d '\r' | grep -q 'another copy: kept'
  [ -n "$(startup_lnk)" ]
  menu_keys installed-exit x
  for _ in $(seq 50); do [ -z "$(face_window)" ] && break; sleep 0.1; done
  key_exists "$app_key"

  "$WINE" "$dir/Uninstall.exe" /S
  wait_uninstalled
  [ ! -e "$(start_menu_link)" ] || { echo "the Start-menu entry is left"; return 1; }
  [ -z "$(startup_lnk)" ] || { echo "the Startup shortcut is left"; return 1; }
  ! key_exists "$inst_key" || { echo "the uninstall key is left"; return 1; }
  ! key_exists "$app_key" || { echo "the program's key is left"; return 1; }
  ! key_exists 'HKCU\Software\Tarnwell' || { echo "an empty Tarnwell key is left"; return 1; }
}

e2e_installer_upgrade_keeps_the_users_place_settings_and_faces() {
  requires makensis nsis
  artifacts
  own_documents
  install_silently
  local dir; dir=$(installed)
  # The user's file: another place, a face of their own on show, a setting of their own, and
  # a shipped face's outline that the new version replaces.
  python3 - "$dir/glimsy.ini" <<'PY'
import sys, re
p = sys.argv[1]
t = open(p, newline='').read()
n = '\r\n' if '\r\n' in t else '\n'
t = re.sub(r'Guy=\d+', 'Guy=9', t, count=1)
t = re.sub(r'X=\d+', 'X=123', t, count=1)
t = re.sub(r'Y=\d+', 'Y=77', t, count=1)
t = re.sub(r'(Names=[^\r\n]*)', lambda m: m.group(1) + ',Mine' + n + 'Custom=keep me', t, count=1)
t = t.replace('[Divo]' + n + 'NumRegs=1', '[Divo]' + n + 'NumRegs=1' + n + 'Old=1', 1)
pirate = re.search(r'\[Pirate\]\r?\n(.*?)\r?\n\r?\n', t, re.S).group(1)
t = t.rstrip('\r\n') + n + n + '[Mine]' + n + 'Added=1' + n + pirate + n
open(p, 'w', newline='').write(t)
PY
  cp "$dir/faces/3.bmp" "$dir/faces/9.bmp"
  cp "$dir/faces/9.bmp" "$work/mine.bmp"
  start_installed
  read -r x y _ _ < <(geometry "$(face_window)")
  [ "$x $y" = "123 77" ] || { echo "started at $x,$y"; return 1; }

  # Over a running program: it is asked to exit and saves its place first.
  install_silently
  wait_exit
  [ "$(ini_value "$dir/glimsy.ini" Guy)" = 9 ]
  [ "$(ini_value "$dir/glimsy.ini" X)" = 123 ]
  [ "$(ini_value "$dir/glimsy.ini" Y)" = 77 ]
  [ "$(ini_value "$dir/glimsy.ini" Custom)" = "keep me" ]
  [ "$(ini_value "$dir/glimsy.ini" Names)" = "Divo,Longo,Wido,Pirate,Angel,Kitty,Chatty,Prof,Robot,Mine" ]
  ! grep -q '^Old=1' "$dir/glimsy.ini" || { echo "the old outline of Divo is kept"; return 1; }
  grep -q '^Added=1' "$dir/glimsy.ini"
  cmp "$dir/faces/9.bmp" "$work/mine.bmp"
  cmp "$dir/faces/3.bmp" "$root/data/faces/3.bmp"
  # The setup starts again the copy it closed, showing the user's face.
  wait_for "face window again" face_window >/dev/null
  sleep 1; shot upgraded-own-face
  menu_keys upgraded-exit x
  for _ in $(seq 50); do [ -z "$(face_window)" ] && break; sleep 0.1; done

  # A silent uninstall keeps the user's face in a folder of its own.
  "$WINE" "$dir/Uninstall.exe" /S
  wait_uninstalled
  local kept; kept="$(user_dir)/Documents/Blinkwood Divo faces"
  [ "$(ini_value "$kept/glimsy.ini" Names)" = Mine ] || { ls -la "$(user_dir)/Documents"; return 1; }
  cmp "$kept/faces/0.bmp" "$work/mine.bmp"
}

e2e_installer_uninstall_refuses_while_the_program_hangs() {
  requires makensis nsis
  artifacts
  install_silently
  local dir; dir=$(installed)
  start_installed
  kill -STOP "$divo_pid"
  # Run in place (_?=, unquoted, so through a batch file), so that its status is the
  # uninstaller's own: 3, the program still runs.
  printf '@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$(win_path "$dir")" "$(win_path "$dir")" \
    > "$WINEPREFIX/drive_c/uninstall-in-place.bat"
  local rc=0
  "$WINE" cmd /c 'C:\uninstall-in-place.bat' || rc=$?
  kill -CONT "$divo_pid"
  [ "$rc" -eq 3 ] || { echo "the uninstaller ended with $rc"; return 1; }
  [ -f "$dir/divo.exe" ] && [ -f "$dir/glimsy.ini" ]
  key_exists "$inst_key"

  # Asked, it says so and offers to retry; cancelling keeps everything.
  kill -STOP "$divo_pid"
  "$WINE" "$dir/Uninstall.exe" 2>>"$out/wine.log" &
  local win; win=$(wait_for "uninstaller" setup_window '^Blinkwood Divo Uninstall')
  page "$win" uninstaller-confirm Return
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name '^Blinkwood Divo Uninstall' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5; shot uninstaller-still-running
  xdotool key Escape; sleep 1
  shot uninstaller-cancelled
  kill -CONT "$divo_pid"
  [ -f "$dir/divo.exe" ] && [ -f "$dir/glimsy.ini" ]
  key_exists "$inst_key"
}

e2e_installer_refuses_an_unwritable_folder() {
  requires makensis nsis
  artifacts
  # No folder can be made under %LOCALAPPDATA%\Programs: nothing is installed.
  rm -rf "$(user_dir)/AppData/Local/Programs"
  echo "not a folder" > "$(user_dir)/AppData/Local/Programs"
  local rc=0
  install_silently || rc=$?
  [ "$rc" -eq 4 ] || { echo "the installer ended with $rc"; return 1; }
  [ -f "$(user_dir)/AppData/Local/Programs" ]
  ! key_exists "$inst_key" || { echo "an uninstall key was written"; return 1; }
  [ ! -e "$(start_menu_link)" ] || { echo "a Start-menu entry was made"; return 1; }
}

e2e_zip_runs_in_a_folder_with_a_space_and_a_non_ascii_letter() {
  requires zip
  artifacts
  local base="$WINEPREFIX/drive_c/users/Zoë"
  mkdir -p "$base"
  (cd "$base" && unzip -q "$(zip_file)")
  local dir="$base/Blinkwood Divo"
  [ "$(cd "$dir" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = \
    "./LICENSE ./Leggimi.txt ./ReadMe.txt ./divo.exe ./faces/0.bmp ./faces/1.bmp ./faces/2.bmp ./faces/3.bmp ./faces/4.bmp ./faces/5.bmp ./faces/6.bmp ./faces/7.bmp ./faces/8.bmp ./glimsy.ini ./guida.txt ./help.txt " ]
  (cd "$dir" && exec "$WINE" divo.exe 2>>"$out/wine.log") &
  divo_pid=$!
  local win; win=$(wait_for "face window" face_window)
  menu_keys zip-move m; sleep 0.3
  xdotool mousemove 500 400; sleep 0.6; xdotool click 1; sleep 0.3
  read -r x y _ _ < <(geometry "$win")
  shot zip-moved
  # After a click on the face the menu may not have the keyboard: click Exit, the last item.
  menu_keys zip-exit
  xdotool mousemove $((menu_x + 30)) $((menu_y + 180)) click 1
  wait_exit
  [ "$(ini_value "$dir/glimsy.ini" X) $(ini_value "$dir/glimsy.ini" Y)" = "$x $y" ] || { head -4 "$dir/glimsy.ini"; return 1; }
  [ "$x" != 200 ]
}

# As another user than the folder's owner (as root, modes stop nothing): the program starts
# and its Exit says that the settings file can't be saved, naming it.
e2e_zip_in_a_read_only_folder_reports_the_failed_save() {
  requires zip
  requires runuser util-linux
  artifacts
  [ "$(id -u)" = 0 ] || { echo "not root: no other user to run as" > "$work/skip"; exit 77; }
  local base; base=$(other_user_base)
  mkdir -p "$base/ro"
  (cd "$base/ro" && unzip -q "$(zip_file)")
  other_user_prefix "$base"
  local dir="$base/ro/Blinkwood Divo"
  local before; before=$(sha256sum < "$dir/glimsy.ini")
  local rc=0
  # Not an operand of ||: there bash would ignore set -e inside the subshell.
  set +e
  (
    trap 'stop_other_user "$base"; rm -rf "$base"' EXIT
    set -e
    (cd "$dir" && as_other_user "$base" "$WINE" divo.exe 2>>"$out/wine.log") &
    wait_for "face window" face_window >/dev/null
    menu_keys read-only-exit x
    # The program's message boxes carry its title; on Exit the only one is the failed save.
    window_named "Blinkwood Divo" >/dev/null
    sleep 0.5; shot read-only-failed-save
    xdotool key Return
    [ "$(sha256sum < "$dir/glimsy.ini")" = "$before" ] || { echo "the file changed"; exit 1; }
    [ ! -e "$dir/glimsy.ini.new" ]
  )
  rc=$?
  set -e
  return "$rc"
}

e2e_installer_uninstall_asks_before_deleting_the_users_faces() {
  requires makensis nsis
  artifacts
  own_documents
  install_silently
  local dir; dir=$(installed) kept="$(user_dir)/Documents/Blinkwood Divo faces"
  add_installed_face
  "$WINE" "$dir/Uninstall.exe" 2>>"$out/wine.log" &
  local win; win=$(wait_for "uninstaller" setup_window '^Blinkwood Divo Uninstall')
  page "$win" uninstaller-own-faces-confirm Return
  own_faces_question uninstaller-own-faces-question
  [ -d "$dir" ] || { echo "the folder went before the answer"; return 1; }
  xdotool key Return  # the default: No, keep them
  wait_uninstalled
  [ "$(ini_value "$kept/glimsy.ini" Names)" = Mine ] || { ls -la "$(user_dir)/Documents"; return 1; }
  cmp "$kept/faces/0.bmp" "$work/mine.bmp"

  # Yes, chosen, deletes them (the kept ones set aside first, or the install brings them back).
  mv "$kept" "$work/kept-aside"
  install_silently
  add_installed_face
  "$WINE" "$dir/Uninstall.exe" 2>>"$out/wine.log" &
  win=$(wait_for "uninstaller" setup_window '^Blinkwood Divo Uninstall')
  page "$win" uninstaller-own-faces-confirm-again Return
  own_faces_question uninstaller-own-faces-question-again
  xdotool key y
  wait_uninstalled
  [ ! -e "$kept" ] || { echo "the faces were kept"; return 1; }
}

# A glimsy.ini the helper can't read may name faces of the user's: asked or silent, the
# uninstall keeps it and every picture, byte for byte.
e2e_installer_uninstall_keeps_a_settings_file_it_cannot_read() {
  requires makensis nsis
  artifacts
  own_documents
  install_silently
  local dir; dir=$(installed) kept="$(user_dir)/Documents/Blinkwood Divo faces"
  add_installed_face
  save_as_utf16
  "$WINE" "$dir/Uninstall.exe" 2>>"$out/wine.log" &
  local win; win=$(wait_for "uninstaller" setup_window '^Blinkwood Divo Uninstall')
  page "$win" uninstaller-unreadable-confirm Return
  own_faces_question uninstaller-unreadable-question
  [ -d "$dir" ] || { echo "the folder went before the answer"; return 1; }
  xdotool key Return
  wait_uninstalled
  cmp "$kept/glimsy.ini" "$work/utf16.ini"
  cmp "$kept/faces/9.bmp" "$work/mine.bmp"
  cmp "$kept/faces/3.bmp" "$root/data/faces/3.bmp"

  install_silently
  add_installed_face
  save_as_utf16
  "$WINE" "$dir/Uninstall.exe" /S
  wait_uninstalled
  cmp "$kept 2/glimsy.ini" "$work/utf16.ini"
  cmp "$kept 2/faces/9.bmp" "$work/mine.bmp"
}

# An upgrade over a glimsy.ini the program can't read changes nothing of it: the shipped set
# goes beside it.
e2e_installer_upgrade_leaves_a_settings_file_it_cannot_read_byte_for_byte() {
  requires makensis nsis
  artifacts
  install_silently
  local dir; dir=$(installed)
  add_installed_face
  cp "$root/data/faces/5.bmp" "$dir/faces/3.bmp"  # a change of the user's to a shipped picture
  save_as_utf16
  (cd "$dir" && find . -type f ! -name divo.exe ! -name Uninstall.exe | LC_ALL=C sort | xargs sha256sum) > "$work/before"
  install_silently 2>>"$out/wine.log"
  (cd "$dir" && find . -type f ! -path './shipped/*' ! -name divo.exe ! -name Uninstall.exe | LC_ALL=C sort |
    xargs sha256sum) > "$work/after"
  diff "$work/before" "$work/after"
  cmp "$dir/shipped/glimsy.ini" "$root/data/glimsy.ini"
  cmp "$dir/shipped/faces/3.bmp" "$root/data/faces/3.bmp"
  # Shown, it says why; the program itself refuses the file as before.
  "$WINE" "$(setup_exe)" 2>>"$out/wine.log" &
  local win; win=$(wait_for "setup" setup_window '^Blinkwood Divo Setup')
  page "$win" upgrade-unreadable-welcome Return
  page "$win" upgrade-unreadable-license Return
  page "$win" upgrade-unreadable-directory Return
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name '^Blinkwood Divo Setup' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5; shot upgrade-unreadable-left-as-it-is
  xdotool key Return
  wait_for "finish page" ls "$dir/Uninstall.exe" >/dev/null
  cmp "$dir/glimsy.ini" "$work/utf16.ini"
}

# A silent upgrade over a running face starts the new one again, in its folder.
e2e_installer_silent_upgrade_starts_again_the_face_it_closed() {
  requires makensis nsis
  artifacts
  install_silently
  start_installed
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && "$WINE" "$(setup_exe)" /S)
  wait_exit
  divo_pid=""
  wait_for "face window again" face_window >/dev/null
  sleep 1; shot silent-upgrade-restarted
  [ -z "$(xdotool search --onlyvisible --name '^Fatal Error$' 2>/dev/null)" ] || { echo "a fatal message"; return 1; }
  [ -z "$(ls -A "$work/elsewhere")" ] || { ls -A "$work/elsewhere"; return 1; }
  # The new copy saves its place in the installed folder when it exits.
  sed -i 's/^X=[0-9]*/X=321/' "$(installed)/glimsy.ini"
  menu_keys restarted-exit x
  # The window goes before the file is saved: wait for the save itself.
  for _ in $(seq 100); do [ "$(ini_value "$(installed)/glimsy.ini" X)" != 321 ] && return 0; sleep 0.1; done
  echo "Exit did not save the face's place"; return 1
}
