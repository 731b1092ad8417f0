"""Checks the shipped faces, overlays and glimsy.ini against the program's rules.

    python3 tools/art/check_art.py [repository root]

Reads only the generated files, so it also catches a stale build.
"""
import configparser
import os
import struct
import sys

import bmp
import geometry
import overlays
import trace
from geometry import OVERLAYS
from palette import SILVER, SKIN, WHITE

MAX_NAME = 31
KEY_ORDER = ['NumRegs', 'NumPoints', 'PointList', 'Sep', 'CenterX', 'CenterY', 'Dim', 'Dim2', 'DimY',
             'PupW', 'PupH', 'Expr', 'Blink', 'EyeW', 'EyeH']
MIN_TRAVEL = 0.4


def read_ini(path):
    cp = configparser.ConfigParser(interpolation=None)
    cp.optionxform = str
    cp.read(path)
    return cp


def parse_face(cp, name):
    sec = cp[name]
    p = {k: int(sec[k]) for k in ('Sep', 'CenterX', 'CenterY', 'Dim', 'Dim2', 'DimY',
                                  'PupW', 'PupH', 'Expr', 'NumRegs', 'Blink', 'EyeW', 'EyeH')}
    counts = [int(v) for v in sec['NumPoints'].split(',')]
    values = sec['PointList'].split(',')
    problems = []
    if list(sec) != KEY_ORDER:
        problems.append('keys %s, expected %s' % (','.join(sec), ','.join(KEY_ORDER)))
    if p['Blink'] != 1 or p['EyeW'] < 1 or p['EyeH'] < 1:
        problems.append('does not blink (Blink=%d, EyeW=%d, EyeH=%d)' % (p['Blink'], p['EyeW'], p['EyeH']))
    if not 1 <= p['NumRegs'] <= 4 or len(counts) != p['NumRegs']:
        problems.append('NumRegs %d with %d counts' % (p['NumRegs'], len(counts)))
    if any(not 3 <= n <= 200 for n in counts):
        problems.append('point counts %s' % counts)
    if len(values) != 2 * sum(counts) or any(not v.isdigit() for v in values):
        problems.append('PointList has %d values, expected %d non-negative integers'
                        % (len(values), 2 * sum(counts)))
    nums = [int(v) for v in values if v.isdigit()]
    polys, i = [], 0
    for n in counts:
        polys.append([(nums[i + 2 * k], nums[i + 2 * k + 1]) for k in range(n)])
        i += 2 * n
    return p, polys, problems


def white_region(rows, start):
    """Pixels of the colour at start joined to it side by side: an eye's white."""
    height, width = len(rows), len(rows[0])
    x, y = start
    if not (0 <= x < width and 0 <= y < height):
        return set()
    colour, seen, todo = rows[y][x], {start}, [start]
    while todo:
        x, y = todo.pop()
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if q not in seen and 0 <= q[0] < width and 0 <= q[1] < height and rows[q[1]][q[0]] == colour:
                seen.add(q)
                todo.append(q)
    return seen


def check_pupils(p, rows, region):
    """Every place a pupil's box can take lies on its white, and its ellipse in the window."""
    problems = []
    lx, rx, _ = geometry.eyes(p)
    for label, side, ex in (('left', -1, lx), ('right', 1, rx)):
        white = white_region(rows, geometry.eye_middle(p, ex))
        off = geometry.pupil_boxes(p, ex, side) - white
        if off:
            problems.append('%s eye: a pupil box leaves the white at %s' % (label, sorted(off)[0]))
        for h, v in geometry.pupil_offsets(p, side):
            if not geometry.pupil_pixels(p, ex, h, v) <= region:
                problems.append('%s pupil at h=%d v=%d is outside the window' % (label, h, v))
                break
    return problems


def check_lids(p, rows, region):
    """Each lid covers its white and lies on the face; the pupils cross 40% of the lid."""
    problems = []
    lx, rx, _ = geometry.eyes(p)
    background = rows[0][0]
    height, width = len(rows), len(rows[0])
    for label, ex in (('left', lx), ('right', rx)):
        lid = geometry.ellipse_pixels(geometry.eye_box(p, ex))
        bare = white_region(rows, geometry.eye_middle(p, ex)) - lid
        off = {(x, y) for x, y in lid if not (0 <= x < width and 0 <= y < height) or (x, y) not in region
               or rows[y][x] == background}
        if bare:
            problems.append('%s lid leaves %d pixels of the white bare, e.g. %s' % (label, len(bare), sorted(bare)[0]))
        if off:
            problems.append('%s lid has %d pixels off the face, e.g. %s' % (label, len(off), sorted(off)[0]))
    if geometry.travel(p) < MIN_TRAVEL * p['EyeW']:
        problems.append('pupils travel %d of %d pixels' % (geometry.travel(p), p['EyeW']))
    return problems


def check_overlays(p, number, rows, region, pics):
    """The face's skin is its colour under Mouth1's bottom-left corner, the colour the program
    paints every opaque overlay's background with: each overlay must sit on it."""
    problems = []
    pos = geometry.overlay_positions(p, number)
    height, width = len(rows), len(rows[0])

    def face_at(x, y):
        return rows[y][x] if 0 <= x < width and 0 <= y < height else None

    skin = overlays.skin_under('Mouth1', pics['Mouth1'], rows, pos['Mouth1'])
    shown = {}
    for name, pic in pics.items():
        ox, oy = pos[name]
        shown[name] = {(x + ox, y + oy) for x, y in overlays.opaque_pixels(name, pic)}
    under_every_mouth = shown['Mouth1'] & shown['Mouth2'] & shown['Mouth3']
    for name, pic in pics.items():
        ox, oy = pos[name]
        w, h, transparent = OVERLAYS[name]
        if name.startswith('Mouth') or not transparent:
            # Mouths and opaque strokes sit on plain skin; only a resting mouth hidden
            # under every mouth may differ.
            area = {(ox + x, oy + y) for y in range(h) for x in range(w)}
            bad = {q for q in area if face_at(*q) != skin and q not in under_every_mouth}
        else:
            near = {(x + dx, y + dy) for x, y in shown[name]
                    for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1))}
            bad = {q for q in near if face_at(*q) != skin}
        outside = shown[name] - region
        corner = (ox, oy + h - 1)
        if skin is None:
            problems.append('%s at (%d,%d): no skin, Mouth1\'s corner is off the picture'
                            % (name, ox, oy))
        elif bad:
            problems.append('%s at (%d,%d): %d pixels not on the skin %s, e.g. %s'
                            % (name, ox, oy, len(bad), skin, sorted(bad)[0]))
        if not transparent and skin is not None and (face_at(*corner) != skin or corner not in region):
            problems.append('%s: its bottom-left corner %s is not on the skin %s' % (name, corner, skin))
        if outside:
            problems.append('%s: %d pixels outside the window' % (name, len(outside)))
    return problems


def nearly(a, b):
    return a != b and sum(abs(x - y) for x, y in zip(a, b)) < 48


def check_pictures(pics):
    problems = []
    for name, rows in pics.items():
        w, h, transparent = OVERLAYS[name]
        if (len(rows[0]), len(rows)) != (w, h):
            problems.append('%s is %dx%d, expected %dx%d' % (name, len(rows[0]), len(rows), w, h))
        key = rows[-1][0]
        if transparent and key not in (SKIN, WHITE):
            problems.append('%s: bottom-left pixel %s is not the background' % (name, key))
        # On a face of another colour these would show as yellow dots.
        dots = {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if nearly(c, SKIN)}
        if dots:
            problems.append('%s: %d pixels nearly but not the yellow, e.g. %s' % (name, len(dots), sorted(dots)[0]))
    return problems


ABOUT = {'Image1': ((56, 150), 8, WHITE), 'Image2': ((44, 21), 8, WHITE),
         'Image3': ((190, 26), 4, SILVER), 'Image4': ((46, 17), 8, WHITE)}


def check_resources(res):
    problems = []
    for name, (size, depth, background) in ABOUT.items():
        rows, bits = bmp.read_bmp(os.path.join(res, 'about', name + '.bmp'))
        if ((len(rows[0]), len(rows)), bits, rows[-1][0]) != (size, depth, background):
            problems.append('about/%s: %dx%d %d-bit on %s' % (name, len(rows[0]), len(rows), bits,
                                                             rows[-1][0]))
    with open(os.path.join(res, 'divo.ico'), 'rb') as f:
        data = f.read()
    count = struct.unpack_from('<H', data, 4)[0]
    entries = [struct.unpack_from('<BBBBHH', data, 6 + 16 * i) for i in range(count)]
    if sorted((e[0], e[1], e[5]) for e in entries) != [(16, 16, 8), (32, 32, 8)]:
        problems.append('divo.ico entries %s' % entries)
    return problems


def main(root):
    problems = []
    res = os.path.join(root, 'resources')
    pics = {}
    for name in OVERLAYS:
        rows, bits = bmp.read_bmp(os.path.join(res, name + '.bmp'))
        if bits != 24:
            problems.append('%s is %d-bit' % (name, bits))
        pics[name] = rows
    problems += check_pictures(pics) + check_resources(res)

    cp = read_ini(os.path.join(root, 'data', 'glimsy.ini'))
    names = cp['Settings']['Names'].split(',')
    if len(names) < 8:
        problems.append('only %d faces' % len(names))
    print('%-3s %-8s %-8s %-5s %-10s %-30s %-7s %-7s %s' % ('#', 'name', 'size', 'Expr', 'polygons',
                                                          'outline error', 'travel', 'pupils', 'overlays'))
    for number, name in enumerate(names):
        face_problems = []
        if len(name) > MAX_NAME or name != name.strip() or not name:
            face_problems.append('bad name %r' % name)
        p, polys, fp = parse_face(cp, name)
        face_problems += fp
        rows, bits = bmp.read_bmp(os.path.join(root, 'data', 'faces', '%d.bmp' % number))
        height, width = len(rows), len(rows[0])
        background = rows[0][0]
        mask = {(x, y) for y in range(height) for x in range(width) if rows[y][x] != background}
        region = trace.region(polys, width, height)
        fringe, cut = len(region - mask), len(mask - region)
        error = 100.0 * (fringe + cut) / len(mask)
        if error >= 0.5 or fringe:
            face_problems.append('outline off by %d background + %d face pixels' % (fringe, cut))
        pupil_problems = check_pupils(p, rows, region) + check_lids(p, rows, region)
        overlay_problems = check_overlays(p, number, rows, region, pics) if p['Expr'] else []
        skin = overlays.skin_under('Mouth1', pics['Mouth1'], rows, geometry.overlay_positions(p, number)['Mouth1'])
        face_problems += pupil_problems + overlay_problems
        print('%-3d %-8s %-8s %-5d %-10s %-30s %-7s %-7s %s' % (
            number, name, '%dx%d' % (width, height), p['Expr'],
            ','.join(str(len(q)) for q in polys),
            '%.3f%% (%d in, %d out of %d)' % (error, fringe, cut, len(mask)),
            '%d%%' % (100 * geometry.travel(p) // max(p['EyeW'], 1)),
            'bad' if pupil_problems else 'ok',
            '-' if not p['Expr'] else 'bad' if overlay_problems else 'on skin %02X%02X%02X' % skin))
        for fp in face_problems:
            print('      ! ' + fp)
        problems += ['%s: %s' % (name, fp) for fp in face_problems]
    print('all good' if not problems else '%d problem(s)' % len(problems))
    return 1 if problems else 0


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, '..', '..'))))
