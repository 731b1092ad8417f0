# The Select submenu shows a small picture of each face beside its name.

# "w h x y" of the tallest window of divo.exe's that has no name and shows: an open menu.
open_menu_window() {
  local id best="" most=0 w h x y
  for id in $(xwininfo -root -children | awk '/\(has no name\): \("divo.exe"/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'IsViewable' || continue
    read -r x y w h < <(geometry "$id")
    [ "$h" -gt "$most" ] && most=$h best="$w $h $x $y"
  done
  echo "$best"
}

e2e_select_menu_shows_a_preview_beside_each_face() {
  folder "$work/run" $'Guy=2\nX=300\nY=250'
  desktop_colour
  start_divo "$work/run"
  sleep 0.5
  menu_keys menu-previews
  # The pointer on Select opens the submenu with none of its items highlighted.
  until_changed "240x400+$((menu_x + 120))+$((menu_y))" xdotool mousemove $((menu_x + 30)) $((menu_y + 12))
  sleep 0.5
  shot select-previews
  local sub; sub=$(open_menu_window)
  [ -n "$sub" ] || { echo "no open menu found"; return 1; }
  local r=($sub)
  convert "$out/select-previews.png" -crop "${r[0]}x${r[1]}+${r[2]}+${r[3]}" +repage -depth 8 "$out/.submenu.ppm"
  python3 - "$out/.submenu.ppm" 2 <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields = data.split(maxsplit=4)
w, h = int(fields[1]), int(fields[2])
pix = fields[4]
def at(x, y):
    i = 3 * (y * w + x)
    return pix[i], pix[i + 1], pix[i + 2]
coloured = lambda c: max(c) - min(c) > 60
dark = lambda c: max(c) < 80
cols = [x for y in range(h) for x in range(w) if coloured(at(x, y))]
if not cols:
    sys.exit("no coloured pixel in the menu")
# The captions line up right of the widest picture; the radio mark is left of them all.
text_x, picture_x = max(cols) + 3, min(cols) - 3
rows = [y for y in range(h) if any(dark(at(x, y)) for x in range(text_x, w))]
captions = []
for y in rows:
    if captions and y - captions[-1][1] <= 2: captions[-1][1] = y
    else: captions.append([y, y])
if len(captions) != 10:
    sys.exit(f"{len(captions)} captions right of the pictures, not 9 faces and Add: {captions}")
for i, (top, bottom) in enumerate(captions[:9]):
    mid = (top + bottom) // 2
    band = range(max(0, mid - 16), min(h, mid + 17))
    if not any(coloured(at(x, y)) for y in band for x in range(text_x)):
        sys.exit(f"face {i} (caption at y {top}-{bottom}): no coloured picture left of it")
    marked = any(dark(at(x, y)) for y in band for x in range(max(0, picture_x)))
    if marked != (i == int(sys.argv[2])):
        sys.exit(f"face {i}: the radio mark is {'there' if marked else 'missing'}")
PY
  xdotool key Escape Escape
}
