#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the shipped program on a small desktop in a virtual display,
# its face looking at the cursor and its menu open on the faces. Needs build/win32/divo.exe (./run builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/lib.sh"
private_session
# A quiet desktop to show the outline against.
convert -size 1024x768 gradient:'#3a6ea5-#1d3557' "$work/desktop.png"
display -window root "$work/desktop.png" &
sleep 0.5
folder "$work/run" $'Guy=0\nX=560\nY=300'
start_divo "$work/run" >/dev/null
xdotool mousemove 380 200
sleep 1.5
import -window root "$work/face.png"
# The menu, opened with a right click on the face, and its faces with their previews.
xdotool mousemove 610 360 click 3
sleep 0.8
xdotool key s
sleep 0.8
import -window root "$work/menu.png"
mkdir -p "$root/docs"
convert "$work/face.png" -crop 300x500+500+180 +repage \( "$work/menu.png" -crop 420x500+540+180 +repage \) \
  +append "$root/docs/screenshot.png"
echo "docs/screenshot.png"
