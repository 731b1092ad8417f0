"""Where the program puts pupils and overlays on a face, in face pixel coordinates."""

# name: (width, height, drawn transparent)
OVERLAYS = {
    'Mouth1': (20, 10, False),
    'Mouth2': (23, 14, True),
    'Mouth3': (18, 7, True),
    'Elbow1': (14, 9, True),
    'Elbow2': (14, 9, True),
    'Leye': (3, 14, False),
    'Reye': (4, 14, False),
}

EXPRESSIONS = [('Mouth1', 'Leye', 'Reye'), ('Mouth2',), ('Mouth3', 'Elbow1', 'Elbow2')]
STACKING = ['Elbow2', 'Mouth1', 'Mouth2', 'Mouth3', 'Elbow1', 'PUPILS', 'Reye', 'Leye']


def eyes(p):
    """(left eye x, right eye x, eye y) from a face's Sep/CenterX/CenterY."""
    return p['CenterX'] - p['Sep'], p['CenterX'] + p['Sep'], p['CenterY']


def overlay_positions(p, number):
    lx, rx, ey = eyes(p)
    brow_y = ey - 11 + number // 2
    return {
        'Mouth1': (lx - 3, ey + 28),
        'Mouth2': (lx - 5, ey + 27),
        'Mouth3': (lx - 3, ey + 30),
        'Leye': (lx - 19, ey + 4),
        'Reye': (rx + 19, ey + 4),
        'Elbow1': (rx - 30, brow_y),
        'Elbow2': (rx + 7, brow_y),
    }


def pupil_box(p, eye_x):
    """Inclusive pixel bounds (x0, y0, x1, y1) of everything a pupil can cover."""
    ey = p['CenterY']
    return (eye_x - p['Dim'], ey + 7 - p['DimY'],
            eye_x + p['Dim'] + p['PupW'] - 1, ey + 7 + p['DimY'] + p['PupH'] - 1)


def pupil_offsets(p, side):
    """Every (h, v) the program may use; side is -1 for the left eye, +1 for the right."""
    dim, dim2, dimy = p['Dim'], p['Dim2'], p['DimY']
    nose_most = max(dim - 1, dim2)
    out = []
    for v in range(-dimy, dimy + 1):
        for h in range(-dim, dim + 1):
            toward_nose = h if side < 0 else -h
            if toward_nose > nose_most:
                continue
            out.append((h, v))
    return out


def pupil_pixels(p, eye_x, h, v):
    """Pixels of the pupil ellipse whose box top-left is (eye_x + h, eye_y + 7 - v)."""
    x0, y0 = eye_x + h, p['CenterY'] + 7 - v
    w, hh = p['PupW'], p['PupH']
    cx, cy = x0 + w / 2.0, y0 + hh / 2.0
    out = set()
    for y in range(y0, y0 + hh):
        for x in range(x0, x0 + w):
            if ((x + 0.5 - cx) / (w / 2.0)) ** 2 + ((y + 0.5 - cy) / (hh / 2.0)) ** 2 <= 1.0:
                out.add((x, y))
    return out


def eye_white_geometry(p, eye_x):
    """Centre and semi-axes of a snug eye white (superellipse of exponent EyeRound, 2 for an
    ellipse) holding the pupil box plus one pixel."""
    x0, y0, x1, y1 = pupil_box(p, eye_x)
    x0, y0, x1, y1 = x0 - 1, y0 - 1, x1 + 1, y1 + 1
    cx = eye_x + p['PupW'] / 2.0
    cy = p['CenterY'] + 7 + p['PupH'] / 2.0
    # Farthest pixel centres of the margin box from the centre.
    hx = max(abs(x0 + 0.5 - cx), abs(x1 + 0.5 - cx))
    hy = max(abs(y0 + 0.5 - cy), abs(y1 + 0.5 - cy))
    n = p.get('EyeRound', 2.0)
    a = hx + p.get('EyeSlackX', 1.4)
    b = hy / (1.0 - (hx / a) ** n) ** (1.0 / n) + p.get('EyeSlackY', 0.45)
    return cx, cy, a, b
