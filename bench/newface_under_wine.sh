#!/bin/bash
# What a picture costs from its choice to the New face window's pixels under Wine, for pictures
# made here: a 320 x 320 face, a detailed 832 x 664 cartoon (transparent, with dozens of thin
# spikes and plasma colours), and 8192 x 8192 ones (PNG, 16-bit PNG, JPEG, progressive JPEG,
# 24-bit BMP).
# Builds the win32 preset's newface_bench first; each picture runs in a process of its own.
# Start a display first (tools/display.sh) and set WINEPREFIX, as ./test does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target newface_bench >/dev/null
out=build/bench/pictures
mkdir -p "$out"

make_pictures() {
  [ -f "$out/big.bmp" ] && return
  convert -size 320x320 xc:white -fill '#e0a070' -draw 'circle 160,160 160,16' \
    -fill white -draw 'circle 115,130 115,108' -draw 'circle 205,130 205,108' "$out/small.png"
  # A body with 60 thin spikes: the outline's detail.
  local spikes
  spikes=$(python3 -c "
import math
pts = []
for i in range(120):
    a = 2 * math.pi * i / 120
    r = 300 if i % 2 == 0 else 190
    pts.append('%d,%d' % (416 + r * math.cos(a) * 1.2, 332 + r * math.sin(a) * 0.95))
print(' '.join(pts))")
  convert -size 832x664 -seed 7 plasma:orange-purple \
    \( -size 832x664 xc:black -fill white -draw "polygon $spikes" \) \
    -alpha off -compose CopyOpacity -composite "$out/detailed.png"
  convert -size 8192x8192 -seed 3 plasma:white-white -fill '#e0a070' -draw 'circle 4096,4096 4096,600' \
    -fill '#303030' -draw 'circle 3000,3200 3000,2900' -draw 'circle 5200,3200 5200,2900' "$out/big.ppm"
  convert "$out/big.ppm" -depth 8 PNG24:"$out/big.png"
  convert "$out/big.ppm" -alpha on -depth 16 PNG64:"$out/big16.png"
  convert "$out/big.ppm" -quality 90 "$out/big.jpg"
  convert "$out/big.ppm" -quality 90 -interlace Plane "$out/big-progressive.jpg"
  convert "$out/big.ppm" -type TrueColor BMP3:"$out/big.bmp"
  rm "$out/big.ppm"
}
make_pictures

# The bench process's own high-water mark of resident memory, read while it runs: the kernel
# keeps it in VmHWM, which only grows.
for picture in small.png detailed.png big.png big16.png big.jpg big-progressive.jpg big.bmp; do
  tools/wine-run.sh build/win32/bench/newface_bench.exe "Z:$root/$out/$picture" 2>/dev/null >"$out/run.log" &
  pid=$! hwm=0
  while [ -e "/proc/$pid/status" ]; do
    kib=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$kib" ] && hwm=$kib
    sleep 0.05
  done
  wait "$pid" || true
  tr -d '\r' <"$out/run.log" | sed "s|Z:$root/$out/||"
  echo "  VmHWM of the process $((hwm / 1024)) MiB"
done
