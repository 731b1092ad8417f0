# A new install brings back the faces an uninstall kept in Documents, merged as an upgrade
# merges: after the shipped faces, once each, Guy naming the same face, the kept folder as it was.
# Uses install.sh's helpers.

kept_dir() { echo "$(user_dir)/Documents/Blinkwood Divo faces${1:+ $1}"; }
shipped_names=Divo,Longo,Wido,Pirate,Angel,Kitty,Chatty,Prof,Robot

# Two faces of the user's in the glimsy.ini of folder $1, Guy=$2: Mine (Pirate's outline and
# picture, 9) and Ours (Angel's, 10), each section marked; their pictures are kept in $work.
add_two_faces() {
  local dir=$1
  python3 - "$dir/glimsy.ini" "$2" <<'PY'
import sys, re
p, guy = sys.argv[1], sys.argv[2]
t = open(p, newline='').read()
t = re.sub(r'Guy=\d+', 'Guy=' + guy, t, count=1)
t = re.sub(r'(Names=[^\r\n]*)', r'\1,Mine,Ours', t, count=1)
def body(name):
    return re.search(r'\[' + name + r'\]\r\n(.*?)\r\n\r\n', t, re.S).group(1)
t = t.rstrip('\r\n') + '\r\n\r\n[Mine]\r\nAdded=1\r\nMark=mine\r\n' + body('Pirate') + \
    '\r\n\r\n[Ours]\r\nAdded=1\r\nMark=ours\r\n' + body('Angel') + '\r\n'
open(p, 'w', newline='').write(t)
PY
  cp "$root/data/faces/3.bmp" "$dir/faces/9.bmp"
  cp "$root/data/faces/4.bmp" "$dir/faces/10.bmp"
  cp "$dir/faces/9.bmp" "$work/mine.bmp"
  cp "$dir/faces/10.bmp" "$work/ours.bmp"
}
set_guy() { sed -i "s/^Guy=[0-9]*/Guy=$2/" "$1/glimsy.ini"; }

# The installed folder holds the shipped faces and, after them, Mine and Ours once each, with
# their sections and pictures; Guy is $1.
faces_brought_back() {
  local dir; dir=$(installed)
  [ "$(ini_value "$dir/glimsy.ini" Names)" = "$shipped_names,Mine,Ours" ] || { cat "$dir/glimsy.ini" | head -6; return 1; }
  [ "$(ini_value "$dir/glimsy.ini" Guy)" = "$1" ] || { echo "Guy=$(ini_value "$dir/glimsy.ini" Guy)"; return 1; }
  python3 - "$dir/glimsy.ini" <<'PY'
import sys, re
t = open(sys.argv[1], newline='').read()
for name, mark in (('Mine', 'mine'), ('Ours', 'ours')):
    heads = re.findall(r'^\[' + name + r'\]\r$', t, re.M)
    assert len(heads) == 1, f'{len(heads)} sections [{name}]'
    body = re.search(r'^\[' + name + r'\]\r\n(.*?)(?:\r\n\r\n|\Z)', t, re.M | re.S).group(1)
    assert 'Added=1' in body and 'Mark=' + mark in body and 'PointList=' in body, body
assert t.count('[Divo]') == 1, 'Divo twice'
PY
  cmp "$dir/faces/9.bmp" "$work/mine.bmp"
  cmp "$dir/faces/10.bmp" "$work/ours.bmp"
  for n in 0 1 8; do cmp "$dir/faces/$n.bmp" "$root/data/faces/$n.bmp"; done
  [ ! -e "$dir/faces/11.bmp" ] && [ ! -e "$dir/shipped" ]
}
only_shipped_faces() {
  cmp "$(installed)/glimsy.ini" "$root/data/glimsy.ini"
  [ ! -e "$(installed)/faces/9.bmp" ] && [ ! -e "$(installed)/shipped" ]
}
# Every file of a folder with its hash, to show it was left as it is.
snapshot() { (cd "$1" && find . | LC_ALL=C sort | while read -r f; do [ -f "$f" ] && sha256sum "$f" || echo "$f"; done); }

uninstall_silently() { "$WINE" "$(installed)/Uninstall.exe" /S; wait_uninstalled; }
# Waits for the setup's message box (a second window of its title) and leaves a screenshot.
setup_box() {
  for _ in $(seq 150); do
    [ "$(xdotool search --onlyvisible --name '^Blinkwood Divo Setup' 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 1; shot "$1"
}
# Runs the setup through its pages up to its message box, leaves a screenshot of it ($1) and
# presses $2; then the same for each further pair of a name and a key.
install_answering() {
  "$WINE" "$(setup_exe)" 2>>"$out/wine.log" &
  local win; win=$(wait_for "setup" setup_window '^Blinkwood Divo Setup')
  page "$win" "$1-welcome" Return
  page "$win" "$1-license" Return
  page "$win" "$1-directory" Return
  while [ $# -ge 2 ]; do
    setup_box "$1"
    [ ! -e "$(installed)/glimsy.ini" ] || { echo "merged before the answer"; return 1; }
    xdotool key "$2"
    shift 2
    sleep 1
  done
  wait_for "installed program" ls "$(installed)/Uninstall.exe" >/dev/null
  sleep 1.5
  FINISH_WIN=$win
}
# On the finish page Return starts the program ("Run" is ticked); it shows and is closed.
finish_and_look() {
  page "$FINISH_WIN" "$1-finish" Return
  wait_for "face window" face_window >/dev/null
  sleep 1; shot "$1"
  [ -z "$(xdotool search --onlyvisible --name '^Fatal Error$' 2>/dev/null)" ] || { echo "a fatal message"; return 1; }
  menu_keys "$1-exit" x
  for _ in $(seq 50); do [ -z "$(face_window)" ] && break; sleep 0.1; done
}

e2e_installer_brings_back_kept_faces_silently_and_when_asked() {
  requires makensis nsis
  artifacts
  own_documents
  install_silently
  add_two_faces "$(installed)" 10
  uninstall_silently
  [ "$(ini_value "$(kept_dir)/glimsy.ini" Names)" = Mine,Ours ]
  snapshot "$(kept_dir)" > "$work/kept1"

  # Silent: brought back, copied, not moved.
  install_silently
  faces_brought_back 10
  diff "$work/kept1" <(snapshot "$(kept_dir)")
  # Never over an install's own glimsy.ini: the faces would come twice.
  local before rc=0; before=$(snapshot "$(installed)")
  "$WINE" "$root/build/win32/divo-upgrade.exe" merge "$(win_path "$(installed)")" "Z:$(echo "$root/data" | tr / '\\')" \
    --from "$(win_path "$(kept_dir)")" 2>>"$out/wine.log" || rc=$?
  [ "$rc" -eq 1 ] || { echo "merge --from over an install ended with $rc"; return 1; }
  diff <(echo "$before") <(snapshot "$(installed)")

  # Asked: Yes is the default; the newest kept folder ("... faces 2", Guy on Mine) comes back.
  set_guy "$(installed)" 9
  uninstall_silently
  snapshot "$(kept_dir 2)" > "$work/kept2"
  install_answering kept-faces-question Return
  faces_brought_back 9
  diff "$work/kept1" <(snapshot "$(kept_dir)")
  diff "$work/kept2" <(snapshot "$(kept_dir 2)")
  finish_and_look kept-faces-brought-back

  # No: the shipped faces alone; the kept folders stay.
  uninstall_silently
  snapshot "$(kept_dir 3)" > "$work/kept3"
  install_answering kept-faces-question-no n
  only_shipped_faces
  diff "$work/kept2" <(snapshot "$(kept_dir 2)")
  diff "$work/kept3" <(snapshot "$(kept_dir 3)")
}

# Folders kept by hand or by an uninstall that could not count (every face, the shipped ones
# too): the newest by its time comes back, whatever its number, and no face comes twice.
e2e_installer_brings_back_the_newest_kept_folder_and_no_face_twice() {
  requires makensis nsis
  artifacts
  own_documents
  local n guy
  for n in "" 2 3; do
    folder "$(kept_dir $n)"
    rm -f "$(kept_dir $n)"/*.txt
    case "$n" in "") guy=0 ;; 2) guy=10 ;; 3) guy=9 ;; esac
    add_two_faces "$(kept_dir $n)" "$guy"
  done
  # A shipped face's old outline: the new one replaces it, as an upgrade does.
  sed -i 's/^\[Divo\]\r$/&\nOld=1\r/' "$(kept_dir 2)/glimsy.ini"
  grep -q $'^Old=1\r$' "$(kept_dir 2)/glimsy.ini"
  touch -d '3 days ago' "$(kept_dir)"
  touch -d '1 day ago' "$(kept_dir 2)"
  touch -d '2 days ago' "$(kept_dir 3)"
  snapshot "$(kept_dir 2)" > "$work/kept2"
  install_silently
  faces_brought_back 10
  ! grep -q '^Old=1' "$(installed)/glimsy.ini" || { echo "the old outline of Divo is kept"; return 1; }
  diff "$work/kept2" <(snapshot "$(kept_dir 2)")
}

# A kept glimsy.ini the helper can't read (the uninstall kept it whole): left as it is, byte for
# byte, and said so; the install has the shipped faces.
e2e_installer_leaves_a_kept_folder_it_cannot_read() {
  requires makensis nsis
  artifacts
  own_documents
  install_silently
  add_two_faces "$(installed)" 10
  save_as_utf16
  uninstall_silently
  cmp "$(kept_dir)/glimsy.ini" "$work/utf16.ini"
  snapshot "$(kept_dir)" > "$work/kept"
  install_silently
  only_shipped_faces
  diff "$work/kept" <(snapshot "$(kept_dir)")

  # Shown, it says why, with no question.
  uninstall_silently
  install_answering kept-faces-unreadable Return
  only_shipped_faces
  finish_and_look kept-faces-unreadable-started
  diff "$work/kept" <(snapshot "$(kept_dir)")

  # A newer one whose picture another program holds: asked, it can't be merged and says so.
  uninstall_silently
  folder "$(kept_dir 2)"
  add_two_faces "$(kept_dir 2)" 10
  snapshot "$(kept_dir 2)" > "$work/kept2"
  "$WINE" "$root/build/win32/tests/holdfile.exe" "$(win_path "$(kept_dir 2)")\\faces\\10.bmp" 60 \
    > "$work/held" 2>>"$out/wine.log" &
  local holder=$!
  wait_for "the held picture" grep held "$work/held" >/dev/null
  install_answering kept-faces-held-question Return kept-faces-held Return
  kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true
  only_shipped_faces
  finish_and_look kept-faces-held-started
  diff "$work/kept2" <(snapshot "$(kept_dir 2)")
}
