#!/bin/bash
# Makes the JPEG fixtures of JpegReaderTest (and of the Windows build's comparison with the
# system's decoder) with ImageMagick. Run from this folder; the files are committed.
set -euo pipefail
# 67 x 61: rows 0-31 one flat colour, rows 32-60 a grey ramp of 3 levels a column.
python3 - <<'PY'
w, h = 67, 61
rows = []
for y in range(h):
    for x in range(w):
        rows += [200, 80, 40] if y < 32 else [3 * x] * 3
open('flat.ppm', 'wb').write(b'P6 %d %d 255\n' % (w, h) + bytes(rows))
PY
q="-quality 95"
convert flat.ppm $q -sampling-factor 2x2,1x1,1x1 baseline-420.jpg
convert flat.ppm $q -sampling-factor 1x1,1x1,1x1 baseline-444.jpg
convert flat.ppm $q -sampling-factor 2x1,1x1,1x1 baseline-422.jpg
convert flat.ppm $q -colorspace Gray grey.jpg
convert flat.ppm $q -sampling-factor 2x2,1x1,1x1 -interlace Plane progressive-420.jpg
convert flat.ppm $q -sampling-factor 1x1,1x1,1x1 -interlace Plane progressive-444.jpg
convert flat.ppm $q -colorspace Gray -interlace Plane progressive-grey.jpg
# ImageMagick writes no restart markers: our own small encoder does.
./encode.py flat.ppm restart-420.jpg --h 2 --v 2 --restart 1
./encode.py flat.ppm restart-progressive.jpg --h 2 --v 2 --restart 2 --progressive
./encode.py flat.ppm separate-scans.jpg --h 2 --v 2 --restart 4 --separate
convert -size 16x16 xc:'#c86428' -colorspace CMYK cmyk.jpg
# 192 x 144, smooth like a photo: the Windows build compares these with the system's decoder.
convert -size 192x144 -seed 5 plasma:orange-purple -blur 0x3 -fill '#204080' -draw 'circle 60,70 60,40' \
  -depth 8 photo.ppm
convert photo.ppm $q -sampling-factor 2x2,1x1,1x1 photo-420.jpg
convert photo.ppm $q -sampling-factor 1x1,1x1,1x1 photo-444.jpg
convert photo.ppm $q -sampling-factor 2x1,1x1,1x1 photo-422.jpg
convert photo.ppm $q -colorspace Gray photo-grey.jpg
convert photo.ppm $q -sampling-factor 2x2,1x1,1x1 -interlace Plane photo-progressive.jpg
./encode.py photo.ppm photo-restart.jpg --h 2 --v 1 --restart 3
./encode.py photo.ppm photo-restart-progressive.jpg --h 2 --v 2 --restart 5 --progressive
rm flat.ppm photo.ppm
