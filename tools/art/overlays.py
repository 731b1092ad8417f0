"""The seven expression overlays (mouths, brows, eye-side strokes)."""
import math

from canvas import Shape, blend, bezier, coverage, ellipse, polygon, stroke
from geometry import OVERLAYS
from palette import CREASE, INK, LINE_BROWN, MOUTH_EDGE, MOUTH_INSIDE, SKIN, TONGUE, TOOTH, TOOTH_GAP, WHITE


def inset(shape, r):
    """Points of shape at least about r from its edge."""
    t = shape.test
    offs = [(r * math.cos(a * math.pi / 8), r * math.sin(a * math.pi / 8)) for a in range(16)]
    return Shape(lambda x, y: t(x, y) and all(t(x + dx, y + dy) for dx, dy in offs), shape.box)


# The program shows these pictures on every face's skin, so their anti-aliased rims mix with a
# colour between the skins rather than with SKIN, and the faintest rim pixels are left out.
RIM_UNDER = (208, 158, 112)
RIM_LEAST = 0.3


def render(width, height, layers, under=SKIN, key=None):
    """Anti-aliased layers; pixels they cover less than RIM_LEAST get `key` (or `under`)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            cover = [(coverage(shape, x, y), c) for shape, c in layers]
            outer = max(a for a, _ in cover)
            colour = None
            if outer >= RIM_LEAST:
                for a, c in cover:
                    if a > 0:
                        colour = c if colour is None else blend(colour, c, min(1.0, a / outer))
                colour = blend(RIM_UNDER, colour, min(1.0, 1.5 * outer))
            row.append(colour or (under if key is None else key))
        rows.append(row)
    return rows


def mouth1():
    w, h = OVERLAYS['Mouth1'][:2]
    hole = ellipse(w / 2.0, h / 2.0, 8.9, 4.0)
    tongue = ellipse(w / 2.0 + 0.5, h - 1.6, 4.8, 2.3) & inset(hole, 0.8)
    return render(w, h, [(hole, INK), (tongue, (150, 44, 48))])


def _mouth2_outline():
    top = bezier((1.2, 1.4), (11.5, 5.6), (21.8, 1.4), steps=16)
    bottom = bezier((21.8, 1.4), (22.0, 12.0), (17.0, 13.6), (11.5, 13.6), steps=12)
    bottom += bezier((11.5, 13.6), (6.0, 13.6), (1.0, 12.0), (1.2, 1.4), steps=12)[1:]
    return top, polygon(top + bottom[1:-1])


def mouth2():
    w, h = OVERLAYS['Mouth2'][:2]
    top, shape = _mouth2_outline()
    inner = inset(shape, 1.0)
    tongue = ellipse(12.0, 13.4, 6.5, 4.2) & inner

    def below_top(x, y, dy):
        # y below the mouth's top curve by less than dy
        t = (x - 1.2) / 20.6
        t = min(1.0, max(0.0, t))
        ty = (1 - t) ** 2 * 1.4 + 2 * (1 - t) * t * 5.6 + t * t * 1.4
        return y < ty + dy
    teeth = Shape(lambda x, y: below_top(x, y, 4.3), shape.box) & inner
    gaps = Shape(lambda x, y: any(abs(x - g) < 0.45 for g in (5.5, 9.5, 13.5, 17.5)),
                 shape.box) & teeth
    shade = Shape(lambda x, y: not below_top(x, y, 3.4), shape.box) & teeth
    layers = [(shape, MOUTH_EDGE), (inner, MOUTH_INSIDE), (tongue, TONGUE),
              (teeth, TOOTH), (shade, (214, 214, 218)), (gaps, TOOTH_GAP)]
    return render(w, h, layers)


def curve(name, points, r0, r1, colour):
    """The picture `name`: one line along a curve through three points, r0 to r1 thick."""
    w, h = OVERLAYS[name][:2]
    return render(w, h, [(stroke(bezier(*points, steps=16), r0, r1), colour)])


def mouth3():
    return curve('Mouth3', ((1.6, 1.9), (9.0, 2.6), (16.4, 5.0)), 0.62, 0.78, LINE_BROWN)


def elbow1():
    w, h = OVERLAYS['Elbow1'][:2]
    path = bezier((1.8, 7.5), (6.0, 3.2), (12.6, 1.5), steps=20)
    brow = stroke(path[:11], 0.9, 1.6) | stroke(path[10:], 1.6, 1.0)
    return render(w, h, [(brow, INK)], key=WHITE)


def mirror(rows):
    return [list(reversed(r)) for r in rows]


def elbow2():
    return mirror(elbow1())


def leye():
    return curve('Leye', ((2.2, 1.7), (0.2, 7.0), (2.2, 12.3)), 0.45, 0.45, CREASE)


def reye():
    return curve('Reye', ((1.5, 1.7), (3.6, 7.0), (1.5, 12.3)), 0.5, 0.5, CREASE)


PICTURES = {
    'Mouth1': mouth1, 'Mouth2': mouth2, 'Mouth3': mouth3,
    'Elbow1': elbow1, 'Elbow2': elbow2, 'Leye': leye, 'Reye': reye,
}


def all_overlays():
    return {name: make() for name, make in PICTURES.items()}


def opaque_pixels(name, rows):
    """Pixels the program draws: all of an opaque picture, or those unlike the bottom-left one."""
    transparent = OVERLAYS[name][2]
    key = rows[-1][0]
    return {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row)
            if not transparent or c != key}


def skin_under(name, rows, face_rows, at):
    """The face's colour under the bottom-left corner of picture `name` placed at `at`, or None
    off the picture: what the program paints an opaque overlay's bottom-left colour with."""
    x, y = at[0], at[1] + len(rows) - 1
    return face_rows[y][x] if 0 <= y < len(face_rows) and 0 <= x < len(face_rows[0]) else None


def tinted(name, rows, face_rows, at):
    """Picture `name` as the program shows it at `at` on a face."""
    key, skin = rows[-1][0], skin_under(name, rows, face_rows, at)
    if OVERLAYS[name][2] or skin is None:
        return rows
    return [[skin if c == key else c for c in row] for row in rows]
