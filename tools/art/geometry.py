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


def pupil_offsets(p, side):
    """Every (h, v) the program may use; side is -1 for the left eye, +1 for the right.
    The program moves a pupil by (H cos a, V sin a) truncated, H at most Dim (Dim2 or Dim - 1
    toward the nose) and V at most DimY: every offset lies in that ellipse."""
    dim, dim2, dimy = p['Dim'], p['Dim2'], p['DimY']
    nose_most = max(dim - 1, dim2)
    out = []
    for v in range(-dimy, dimy + 1):
        for h in range(-max(dim, dim2), max(dim, dim2) + 1):
            toward_nose = h if side < 0 else -h
            reach = dim if toward_nose <= 0 else max(dim, dim2)
            if toward_nose > nose_most or abs(h) > reach:
                continue
            if reach and dimy and (h / reach) ** 2 + (v / dimy) ** 2 > 1 + 1e-6:
                continue
            out.append((h, v))
    return out


def pupil_boxes(p, eye_x, side):
    """Every pixel a pupil's box may cover (the checker wants all of them on the white)."""
    ey, w, h = p['CenterY'], p['PupW'], p['PupH']
    return {(eye_x + dh + x, ey + 7 - dv + y) for dh, dv in pupil_offsets(p, side)
            for y in range(h) for x in range(w)}


def travel(p):
    """How far a pupil goes between a cursor far left and far right at eye height."""
    return p['Dim'] + p['Dim2']


def eye_middle(p, eye_x):
    return eye_x + p['PupW'] // 2, p['CenterY'] + 7 + p['PupH'] // 2


def eye_box(p, eye_x):
    """The lid's box (left, top, right, bottom), right and bottom exclusive, as eyes/Blink.cpp."""
    cx, cy = eye_middle(p, eye_x)
    left, top = cx - p['EyeW'] // 2, cy - p['EyeH'] // 2
    return left, top, left + p['EyeW'], top + p['EyeH']


def ellipse_pixels(box):
    """The pixels TSurface::FillEllipse fills in box: those whose centre is in the ellipse."""
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    out = set()
    for py in range(top, bottom):
        yy = abs(2 * (py - top) + 1 - h)
        for px in range(left, right):
            xx = abs(2 * (px - left) + 1 - w)
            if xx * xx * h * h <= w * w * (h * h - yy * yy):
                out.add((px, py))
    return out


def lid_sample(p, eye_x):
    """Where the program takes the lid's colour from: just above the lid's box."""
    left, top, _, _ = eye_box(p, eye_x)
    return eye_middle(p, eye_x)[0], top - 2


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
