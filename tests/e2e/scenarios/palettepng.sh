# A palette PNG whose tRNS chunk makes its background and its mouth clear (as GIF converters
# and colour reducers save them) is cut by that transparency: the mouth stays a hole.

# The picture own_picture makes of kind png, at $1, saved again with a palette of its colours,
# the alpha in steps of 4 so that they fit 256 entries (128, the face's threshold, is one).
palette_png() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
path = sys.argv[1]
b = open(path, 'rb').read()
at, idat = 8, b''
while at < len(b):
    n, t = struct.unpack('>I4s', b[at:at + 8])
    if t == b'IHDR': w, h = struct.unpack('>II', b[at + 8:at + 16])
    if t == b'IDAT': idat += b[at + 8:at + 8 + n]
    at += 12 + n
raw = zlib.decompress(idat)
entries, rows = {}, []
for y in range(h):
    row = raw[y * (1 + 4 * w) + 1:(y + 1) * (1 + 4 * w)]
    pixels = [(*row[4 * x:4 * x + 3], row[4 * x + 3] // 4 * 4) for x in range(w)]
    rows.append(b'\0' + bytes(entries.setdefault(p, len(entries)) for p in pixels))
assert len(entries) <= 256, len(entries)
colours = sorted(entries, key=entries.get)
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 3, 0, 0, 0)) +
                       chunk(b'PLTE', bytes(c for p in colours for c in p[:3])) +
                       chunk(b'tRNS', bytes(p[3] for p in colours)) +
                       chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
PY
}

e2e_palettepng_transparency_of_a_palette_png_cuts_it() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Palette face.png" p
  p=$(own_picture png "$pic")
  palette_png "$pic"
  desktop_colour
  start_divo "$work/run"
  local number; number=$(ls "$work/run/faces" | wc -l)
  # shellcheck disable=SC2086
  add_own_face "$pic" palettepng $p
  grep -q "^Names=.*,Palette face" "$work/run/glimsy.ini" || { echo "not in Names"; return 1; }
  # shellcheck disable=SC2086
  check_own_face palettepng "$number" hole $p
}
