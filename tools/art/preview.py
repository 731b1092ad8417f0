"""Writes a contact sheet (BMP) of every face as the program would show it (opaque overlays
in the face's colour under their bottom-left corner): bare, then each expression with the pupils at a different place, then blinking with the
lids half closed and closed."""
import os
import sys

import bmp
import faces
import geometry
import overlays
import trace
from palette import DESKTOP

# (expression or None, pupil offsets (h, v) of the left and right eye, lids)
VIEWS = [(None, (0, 0), (0, 0), None),
         (0, (-99, 99), (-99, 99), None),
         (1, (99, 0), (99, 0), None),
         (2, (-99, -99), (-99, -99), None),
         (None, (0, 0), (0, 0), 'half'),
         (None, (0, 0), (0, 0), 'closed')]
LASH = (30, 20, 16)


def draw_lids(out, face_rows, p, lids):
    """Half closed: the upper half of each lid's ellipse, a lash line along its lower edge.
    Closed: all of it, the lash line across its middle. In the colour just above the eye."""
    lx, rx, _ = geometry.eyes(p)
    for ex in (lx, rx):
        left, top, right, bottom = geometry.eye_box(p, ex)
        sx, sy = geometry.lid_sample(p, ex)
        colour = face_rows[sy][sx]
        lash = top + p['EyeH'] // 2 - (1 if lids == 'half' else 0)
        for x, y in geometry.ellipse_pixels((left, top, right, bottom)):
            if lids == 'closed' or y <= lash:
                out[y][x] = LASH if y == lash else colour


def _clamp_pupil(p, side, h, v):
    offs = geometry.pupil_offsets(p, side)
    return min(offs, key=lambda o: (abs(o[0] - h), abs(o[1] - v)))


def compose(face_rows, p, number, expression, pupils, polys, pics, lids=None):
    h = len(face_rows)
    w = len(face_rows[0])
    out = [list(r) for r in face_rows]
    pos = geometry.overlay_positions(p, number)
    shown = geometry.EXPRESSIONS[expression] if (expression is not None and p['Expr']) else ()
    lx, rx, _ = geometry.eyes(p)
    for layer in geometry.STACKING:
        if layer == 'PUPILS':
            for side, ex, (ph, pv) in ((-1, lx, pupils[0]), (1, rx, pupils[1])):
                ph, pv = _clamp_pupil(p, side, ph, pv)
                for x, y in geometry.pupil_pixels(p, ex, ph, pv):
                    out[y][x] = (0, 0, 0)
            continue
        if layer not in shown:
            continue
        ox, oy = pos[layer]
        rows = overlays.tinted(layer, pics[layer], face_rows, (ox, oy))
        for x, y in overlays.opaque_pixels(layer, rows):
            if 0 <= x + ox < w and 0 <= y + oy < h:
                out[y + oy][x + ox] = rows[y][x]
    if lids:
        draw_lids(out, face_rows, p, lids)
    reg = trace.region(polys, w, h)
    for y in range(h):
        for x in range(w):
            if (x, y) not in reg:
                out[y][x] = DESKTOP
    return out


def sheet(face_list, traced, scale=1, gap=6):
    pics = overlays.all_overlays()
    tiles = []
    for i, (number, face, rows) in enumerate(face_list):
        line = [compose(rows, face.params, number, e, (lp, rp), traced[i], pics, lids)
                for e, lp, rp, lids in VIEWS]
        tiles.append(line)
    cell_w = max(len(t[0][0]) for t in tiles) + gap
    width = cell_w * len(VIEWS)
    height = sum(len(t[0]) + gap for t in tiles)
    canvas = [[DESKTOP] * width for _ in range(height)]
    y0 = 0
    for line in tiles:
        for i, pic in enumerate(line):
            for y, row in enumerate(pic):
                for x, col in enumerate(row):
                    canvas[y0 + y][i * cell_w + x] = col
        y0 += len(line[0]) + gap
    if scale > 1:
        canvas = [[c for c in row for _ in range(scale)] for row in canvas for _ in range(scale)]
    return canvas


def main(argv):
    """preview.py [out.bmp [face number ...]]"""
    out = argv[1] if len(argv) > 1 else 'preview.bmp'
    wanted = [int(a) for a in argv[2:]] or range(len(faces.FACES))
    face_list, traced = [], []
    for number, face in enumerate(faces.FACES):
        if number not in wanted:
            continue
        rows = face.render(number).rows()
        face_list.append((number, face, rows))
        traced.append(trace.trace_rows(rows))
    bmp.write(out, bmp.encode_bmp24(sheet(face_list, traced)))
    print('wrote', os.path.abspath(out))


if __name__ == '__main__':
    main(sys.argv)
