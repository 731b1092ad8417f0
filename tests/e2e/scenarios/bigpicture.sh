# The largest pictures a user may choose: an 8192 x 8192 PNG of 16 bits a channel, whose
# decoded frame is 512 MiB, opens in the New face window within the memory it may take.

# An opaque 16-bit RGBA PNG of 8192 x 8192 at $1: a round face with two dark eyes on a flat
# colour. Written row by row, so that the 512 MiB of pixels are never held here.
big_16_bit_png() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
N = 8192
px = lambda r, g, b: struct.pack('>HHHH', r * 257, g * 257, b * 257, 65535)
back, skin, eye = px(170, 200, 230), px(224, 160, 112), px(40, 30, 30)
def spans(y):
    def half(cx, cy, r):
        d = r * r - (y + 0.5 - cy) ** 2
        return int(d ** 0.5) if d > 0 else -1
    face = half(4096, 4096, 3600)
    if face < 0: return back * N
    row = bytearray(back * (4096 - face) + skin * (2 * face) + back * (N - 4096 - face))
    for cx in (2900, 5300):
        e = half(cx, 3300, 350)
        if e >= 0: row[8 * (cx - e):8 * (cx + e)] = eye * (2 * e)
    return bytes(row)
z, idat = zlib.compressobj(1), []
for y in range(N): idat.append(z.compress(b'\0' + spans(y)))
idat.append(z.flush())
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', N, N, 16, 6, 0, 0, 0)))
    f.write(chunk(b'IDAT', b''.join(idat)) + chunk(b'IEND', b''))
PY
}

e2e_bigpicture_a_16_bit_8192_png_opens_within_its_memory() {
  folder "$work/run" $'Guy=0\nX=300\nY=250'
  mkdir -p "$work/pictures"
  local pic="$work/pictures/Huge.png"
  big_16_bit_png "$pic"
  desktop_colour
  start_divo "$work/run"
  local box nx ny nw nh
  box=$(open_new_face "$pic" bigpicture)
  sleep 1
  read -r nx ny nw nh < <(geometry "$box")
  shot bigpicture-newface
  # The kernel's high-water mark of the program's resident memory, the decoder's frame and all.
  local hwm; hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$divo_pid/status")
  echo "VmHWM of divo.exe: $((hwm / 1024)) MiB"
  [ "$hwm" -le $((600 * 1000000 / 1024)) ] || { echo "divo.exe held $((hwm / 1024)) MiB at its peak"; return 1; }
  # Cancel, at the bottom right.
  xdotool mousemove $((nx + nw - 48)) $((ny + nh - 20)) click 1; sleep 0.5
  [ -z "$(xdotool search --onlyvisible --name '^New face$' 2>/dev/null)" ] || { echo "New face still open"; return 1; }
}
