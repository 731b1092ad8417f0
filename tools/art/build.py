"""Regenerates every shipped picture and data/glimsy.ini.

    python3 tools/art/build.py [repository root]

The outlines come from the native build's trace_outline (see trace.py): build that preset first.
"""
import os
import sys

import about_pictures
import bmp
import faces
import icon
import overlays
import trace
from palette import BACKGROUND

WINDOW_X, WINDOW_Y = 200, 150
PARAM_KEYS = ['Sep', 'CenterX', 'CenterY', 'Dim', 'Dim2', 'DimY', 'PupW', 'PupH', 'Expr']
# Every shipped face blinks; its lids' size goes after the keys the program read before.
BLINK_KEYS = ['EyeW', 'EyeH']


def face_mask(rows):
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c != BACKGROUND}


def ini_text(entries):
    """entries: list of (face, polygons). CRLF line ends, as Notepad and the shipped texts have."""
    names = [f.name for f, _ in entries]
    lines = ['[Settings]', 'Guy=0', 'X=%d' % WINDOW_X, 'Y=%d' % WINDOW_Y,
             'Names=' + ','.join(names), '']
    for face, polys in entries:
        lines.append('[%s]' % face.name)
        lines.append('NumRegs=%d' % len(polys))
        lines.append('NumPoints=' + ','.join(str(len(p)) for p in polys))
        lines.append('PointList=' + ','.join('%d,%d' % pt for poly in polys for pt in poly))
        for key in PARAM_KEYS:
            lines.append('%s=%d' % (key, face.params[key]))
        lines.append('Blink=1')
        for key in BLINK_KEYS:
            lines.append('%s=%d' % (key, face.params[key]))
        lines.append('')
    return '\r\n'.join(lines)


def build(root):
    res = os.path.join(root, 'resources')
    about = os.path.join(res, 'about')
    face_dir = os.path.join(root, 'data', 'faces')
    for d in (res, about, face_dir):
        os.makedirs(d, exist_ok=True)

    for name, rows in overlays.all_overlays().items():
        bmp.write(os.path.join(res, name + '.bmp'), bmp.encode_bmp24(rows))

    bmp.write(os.path.join(res, 'divo.ico'), icon.encode())

    for name, data in about_pictures.encode_all().items():
        bmp.write(os.path.join(about, name + '.bmp'), data)

    entries = []
    for number, face in enumerate(faces.FACES):
        rows = face.render(number).rows()
        bmp.write(os.path.join(face_dir, '%d.bmp' % number), bmp.encode_bmp24(rows))
        mask = face_mask(rows)
        polys = trace.trace_file(os.path.join(face_dir, '%d.bmp' % number))
        fringe, cut = trace.disagreement(mask, polys, face.size[0], face.size[1])
        print('%-8s %3dx%-3d polygons %-14s points %-12s off %d+%d of %d px (%.2f%%)' % (
            face.name, face.size[0], face.size[1], len(polys),
            ','.join(str(len(p)) for p in polys), fringe, cut, len(mask),
            100.0 * (fringe + cut) / len(mask)))
        entries.append((face, polys))
    # Pictures of faces that no longer exist would be picked up by number.
    for name in os.listdir(face_dir):
        stem, ext = os.path.splitext(name)
        if ext.lower() == '.bmp' and stem.isdigit() and int(stem) >= len(faces.FACES):
            os.remove(os.path.join(face_dir, name))
    with open(os.path.join(root, 'data', 'glimsy.ini'), 'w', newline='') as f:
        f.write(ini_text(entries))


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    try:
        build(sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, '..', '..')))
    except trace.TracerError as e:
        sys.exit(str(e))
