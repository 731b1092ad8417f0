#!/usr/bin/env bash
# End-to-end for the Linux program: build/linux/blinkwood-divo in a virtual display with openbox
# and a tray host, driven with xdotool like a user (relative moves, as a hand makes them: raw
# motion does not see warps), held against the face the headless backend draws. Screenshots
# are left in build/e2e-linux. Prints "e2e-linux: N passed, N failed".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe="$root/build/linux/blinkwood-divo"
render="$root/build/linux/tests/facerender"
out="$root/build/e2e-linux"
source "$root/tools/display.sh"
start_display
work=$(mktemp -d)
divo_pid="" host_pid=""
# Scenarios run in subshells: the program's process id is kept in a file.
stop_divo() {
  local pid; pid=$(cat "$work/divo.pid" 2>/dev/null || true)
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$work/divo.pid"
}
trap 'stop_divo; [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true; stop_display; rm -rf "$work"' EXIT
rm -rf "$out"; mkdir -p "$out"
xsetroot -solid '#2f5d8a'
desktop="47 93 138"
trayer --edge bottom --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
host_pid=$!

# Each scenario has a configuration home of its own: the program keeps its settings in
# $cfg/blinkwood-divo and reads the shipped faces from data/, as in any build tree. $shown is the
# same face for the headless drawing, which reads everything from one folder.
cfg="$work/config"
settings="$cfg/blinkwood-divo"
shown="$work/shown"
# Settings as a user has them: [Settings] as given, and every face still (no expression, no
# blink) so that two drawings of it are alike. The stamp says they were made from the shipped
# file as it is, so the start keeps them as they are.
prepare() {
  rm -rf "$cfg" "$shown"; mkdir -p "$settings/faces" "$shown"
  python3 - "$root/data/glimsy.ini" "$settings" "$1" <<'PY'
import re, sys
shipped, folder, settings = sys.argv[1], sys.argv[2], sys.argv[3]
raw = open(shipped, 'rb').read()
h = 14695981039346656037
for b in raw: h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
open(folder + '/shipped.stamp', 'w').write('[Shipped]\nFingerprint=%016x\n' % h)
text = raw.decode('latin-1')
names = re.search(r'^Names=[^\r\n]*', text, re.M).group(0)
rest = re.sub(r'\[Settings\][^\[]*', '', text, count=1)
rest = re.sub(r'^(Expr|Blink)=1', r'\1=0', rest, flags=re.M)
out = '[Settings]\r\n' + settings.replace('\n', '\r\n') + '\r\n' + names + '\r\n\r\n' + rest
open(folder + '/glimsy.ini', 'wb').write(out.encode('latin-1'))
PY
  cp -r "$root/data/." "$shown/"; cp "$settings/glimsy.ini" "$shown/"
}
# No settings yet: the first start makes them from the shipped ones.
unprepared() { rm -rf "$cfg" "$shown"; mkdir -p "$cfg"; }
face_window() { xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1 || true; }
wait_for() {
  local what=$1; shift
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "timed out waiting for $what" >&2; return 1
}
# Started from a folder of no meaning to it: everything it reads or writes is found by the rules.
start_divo() {
  (cd "$work" && XDG_CONFIG_HOME="$cfg" exec "$exe" 2>>"$out/divo.log") &
  divo_pid=$!
  echo "$divo_pid" > "$work/divo.pid"
  wait_for "the face window" bash -c "[ -n \"\$(xdotool search --onlyvisible --name '^Form1\$')\" ]"
  sleep 0.5
}
shot() { import -window root "$out/$1.png"; }
ini_value() { tr -d '\r' < "$1" | sed -n "/^\[Settings\]/,/^\[/s/^$2=//p" | head -1; }
# The cursor to the point by a move of the hand: from the corner, relative.
point_at() { xdotool mousemove 0 0; sleep 0.1; xdotool mousemove_relative -- "$1" "$2"; sleep 0.4; }
wait_exit() { for _ in $(seq 50); do kill -0 "$divo_pid" 2>/dev/null || { divo_pid=""; return 0; }; sleep 0.1; done; return 1; }

# Every pixel of the window's box in the screenshot against the headless drawing: the face's
# own where its shape shows, the desktop elsewhere. Prints the pixels that differ.
compare_face() {
  local shotfile=$1 ppm=$2 pbm=$3 x=$4 y=$5 w=$6 h=$7
  convert "$shotfile" -crop "${w}x${h}+${x}+${y}" +repage ppm:"$work/crop.ppm"
  python3 - "$work/crop.ppm" "$ppm" "$pbm" "$desktop" <<'PY'
import sys
def ppm(path):
    data = open(path, 'rb').read()
    parts, i = [], 0
    while len(parts) < 4:
        while data[i:i+1].isspace(): i += 1
        j = i
        while not data[j:j+1].isspace(): j += 1
        parts.append(data[i:j]); i = j
    return int(parts[1]), int(parts[2]), data[i+1:]
w, h, seen = ppm(sys.argv[1])
_, _, want = ppm(sys.argv[2])
mask = ''.join(open(sys.argv[3]).read().split()[3:])
desk = bytes(int(v) for v in sys.argv[4].split())
bad = 0
for p in range(w * h):
    got = seen[3*p:3*p+3]
    exp = want[3*p:3*p+3] if mask[p] == '1' else desk
    bad += got != exp
print(bad)
PY
}

passed=0 failed=0 failures=""
scenario() {
  local name=$1 rc=0
  echo "-- $name"
  set +e
  ( set -eE; trap 'echo "   failed at: $BASH_COMMAND" >&2' ERR; "$name" )
  rc=$?
  set -e
  if [ "$rc" -eq 0 ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); failures="$failures $name"
    shot "FAILED-$name" || true
    echo "   FAILED (screenshot build/e2e-linux/FAILED-$name.png)"
  fi
  stop_divo
}

for f in "$(dirname "$0")"/scenarios/*.sh; do source "$f"; done
for name in $(declare -F | awk '{print $3}' | grep '^e2e_'); do
  if [ -n "${E2E_ONLY:-}" ] && ! [[ $name =~ $E2E_ONLY ]]; then continue; fi
  scenario "$name"
done
echo "e2e-linux: $passed passed, $failed failed"
[ -z "$failures" ] || echo "failed:$failures"
[ "$failed" -eq 0 ]
