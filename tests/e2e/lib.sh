# Sourced by the e2e scripts: run divo.exe under Wine in the current display and look at it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exe="$root/build/win32/divo.exe"
out="$root/build/e2e"
source "$root/tools/wine-env.sh"
template="$root/build/wineprefix"
divo_pid=""

# A fresh prefix copied from the template, so no run sees another's registry or shortcuts.
fresh_prefix() {
  WINEPREFIX=$template "$root/tools/wine-prefix.sh" || return 1
  export WINEPREFIX="$1"
  rm -rf "$WINEPREFIX" && cp -a "$template" "$WINEPREFIX"
}

# A working folder with the shipped faces and texts; $2, when given, replaces [Settings].
folder() {
  local dir=$1
  rm -rf "$dir"; mkdir -p "$dir"
  cp -r "$root/data/." "$dir/"
  if [ -n "${2:-}" ]; then
    python3 - "$dir/glimsy.ini" "$2" <<'PY'
import sys, re
path, settings = sys.argv[1], sys.argv[2]
text = open(path, newline='').read()
names = re.search(r'^Names=[^\r\n]*', text, re.M).group(0)
rest = re.sub(r'\[Settings\][^\[]*', '', text, count=1)
open(path, 'w', newline='').write('[Settings]\r\n' + settings.replace('\n', '\r\n') + '\r\n' + names + '\r\n\r\n' + rest)
PY
  fi
}

# Starts divo.exe in folder $1; divo_pid is its process: the loader becomes the program.
start_divo() {
  mkdir -p "$out"
  (cd "$1" && exec "$WINE" "$exe" 2>>"$out/wine.log") &
  divo_pid=$!
  wait_for "face window" face_window >/dev/null
}

face_window() { xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1; }

running() { [ -n "$divo_pid" ] && kill -0 "$divo_pid" 2>/dev/null; }

stop_divo() {  # never fails: it runs in EXIT traps
  wineserver -k 2>/dev/null || true
  if [ -n "$divo_pid" ]; then wait "$divo_pid" 2>/dev/null || true; fi
  divo_pid=""
}

# Waits up to 10 s for a command to print something; prints it.
wait_for() {
  local what=$1; shift
  local r
  for _ in $(seq 100); do
    r=$("$@" 2>/dev/null) && [ -n "$r" ] && { echo "$r"; return 0; }
    sleep 0.1
  done
  echo "timed out waiting for $what" >&2
  return 1
}

wait_exit() {
  for _ in $(seq 100); do running || return 0; sleep 0.1; done
  echo "divo.exe did not end" >&2; return 1
}

# x y w h of a window, as the X server has it.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# A plain desktop, #2f5d8a, so that an outline shows against it; set at once, with no painter to wait for.
desktop_colour() { xsetroot -solid '#2f5d8a'; }

size_of() { identify -format '%w %h\n' "$1"; }
shot() { mkdir -p "$out"; import -window root "$out/$1.png"; }

# Distinct pixels between two screenshots inside a rectangle "w h x y".
differ() {
  local a=$1 b=$2 r=($3) crop
  crop="${r[0]}x${r[1]}+${r[2]}+${r[3]}"
  convert "$out/$a.png" -crop "$crop" +repage "$out/.a.png"
  convert "$out/$b.png" -crop "$crop" +repage "$out/.b.png"
  { compare -metric AE "$out/.a.png" "$out/.b.png" null: 2>&1 || true; } | cut -d' ' -f1
}

ini_value() { tr -d '\r' < "$1" | sed -n "/^\[Settings\]/,/^\[/s/^$2=//p" | head -1; }

# Opens the face's menu at the face's middle (menu_x, menu_y), leaves a screenshot, then
# presses the keys given.
menu_keys() {
  local name=$1; shift
  local win x y w h
  win=$(face_window)
  read -r x y w h < <(geometry "$win")
  menu_x=$((x + w / 2)) menu_y=$((y + h / 2))
  xdotool mousemove $menu_x $menu_y; sleep 0.3
  until_changed "160x60+$((menu_x + 4))+$((menu_y + 4))" xdotool click 3
  shot "$name"
  [ $# -eq 0 ] || xdotool key "$@"
}

# Runs a command, then waits up to 5 s for the screen inside "WxH+X+Y" to change (a menu
# opening, say) and a moment more for it to finish painting.
until_changed() {
  local region=$1; shift
  import -window root -crop "$region" +repage "$out/.before.png"
  "$@"
  local d
  for _ in $(seq 50); do
    sleep 0.1
    import -window root -crop "$region" +repage "$out/.now.png"
    d=$({ compare -metric AE "$out/.before.png" "$out/.now.png" null: 2>&1 || true; } | cut -d' ' -f1)
    [ "${d%%.*}" -gt 20 ] 2>/dev/null && { sleep 0.3; return 0; }
  done
  echo "nothing changed on the screen at $region" >&2
  return 1
}

# From the face's menu through the Open dialog with the picture $1 to the New face window, which
# it prints; $2 names the menu's screenshot.
open_new_face() {
  local pic=$1 name=$2
  menu_keys "$name-menu"
  until_changed "200x80+$((menu_x + 150))+$((menu_y))" xdotool key s
  xdotool key a
  local open ox oy ow oh
  open=$(window_named "Add a face from a picture")
  sleep 1
  read -r ox oy ow oh < <(geometry "$open")
  xdotool mousemove $((ox + ow / 2)) $((oy + oh - 52)) click 1; sleep 0.3
  xdotool type --delay 20 "Z:${pic//\//\\}"
  xdotool key Return
  window_named "New face"
}

# For the tools that show the program off: a virtual display of their own, a scratch folder
# $work with a fresh prefix in it, all gone when the script exits.
private_session() {
  source "$root/tools/display.sh"
  DISPLAY= start_display
  work=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null || true; stop_display; rm -rf "$work"' EXIT
  fresh_prefix "$work/prefix"
}

# A window of that exact title, visible: a message box ("Fatal Error", the program's title)
# or the dialog ("About Blinkwood Divo"). Waits up to 10 s; prints it.
window_named() { wait_for "window \"$1\"" xdotool search --onlyvisible --name "^$1\$"; }
dialog_open() { [ -n "$(xdotool search --onlyvisible --name '^About Blinkwood Divo$' 2>/dev/null)" ]; }
# Presses a message box's OK button, found from its geometry: the centre, near the bottom.
press_ok() {
  local bx by bw bh
  read -r bx by bw bh < <(geometry "$1")
  xdotool mousemove $((bx + bw / 2)) $((by + bh - 22)) click 1
}

# As root, file modes stop nothing: another user (nobody) runs programs with a prefix of its
# own in $1/prefix and a home in $1/home, made by other_user_prefix. Everything that user must
# reach lies in a fresh folder of its own (other_user_base), never in the checkout: root's home
# folder, where a clone usually lies, is closed to everyone else.
other_user_base() {
  local base; base=$(mktemp -d /tmp/divo-other.XXXXXX)
  chmod 755 "$base"
  echo "$base"
}
# A copy of divo.exe that the other user may run, in $1/bin; prints its path.
other_user_exe() {
  mkdir -p "$1/bin"
  install -m 755 "$exe" "$1/bin/divo.exe"
  chmod 755 "$1/bin"
  echo "$1/bin/divo.exe"
}
other_user_prefix() {
  mkdir -p "$1/home"
  cp -a "$template" "$1/prefix"
  rm -f "$1/prefix/wineserver"  # Debian's Wine links the prefix to its first user's server folder
  chown -R nobody:nogroup "$1/prefix" "$1/home"
}
as_other_user() {
  local base=$1; shift
  runuser -u nobody -- env HOME="$base/home" WINEPREFIX="$base/prefix" WINEDEBUG="$WINEDEBUG" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" DISPLAY="$DISPLAY" "$@"
}
stop_other_user() { as_other_user "$1" wineserver -k 2>/dev/null || true; }
