"""Pictures for the About dialog: a standing Divo, the title logo and two pointing hands.

Each is shown with the colour of its lower-left pixel left out, so nothing meant to
show may use exactly that colour (eye whites here are off-white)."""
import math

import bmp
from canvas import (Canvas, Shape, bezier, dilate, ellipse, polygon, rect, rounded_rect, stroke,
                    transformed, union)
from heads import draw_head, open_smile, paint_whites
from palette import (CHEEK, GLINT, HAIR, HIGHLIGHT, OFF_WHITE, OUT, PUPIL, RED, SHOE, SILVER, SKIN, SUIT,
                     SUIT_DARK, WHITE)


def _eyes(c, cx, cy, rx, ry, pupil):
    left = {q for q in c.mask(ellipse(cx - rx, cy, rx, ry)) if q[0] + 0.5 < cx - 0.5}
    right = {q for q in c.mask(ellipse(cx + rx, cy, rx, ry)) if q[0] + 0.5 > cx + 0.5}
    paint_whites(c, (left, right), OFF_WHITE, 1)
    for ex in (cx - rx, cx + rx):
        c.paint(ellipse(ex + pupil[0], cy + pupil[1], 1.6, 2.1), PUPIL)


def figure():
    """Image1: Divo standing, waving."""
    c = Canvas(56, 150, WHITE)
    hx = 28.5
    # Legs and shoes.
    for sx in (-1, 1):
        c.draw(stroke([(hx + sx * 6, 96), (hx + sx * 7.5, 138)], 4.0), SUIT_DARK, OUT, 1.5)
        c.draw(ellipse(hx + sx * 10, 141.5, 7.5, 4.2) & rect(0, 0, 56, 145), SHOE, OUT, 1.5)
        c.paint(stroke([(hx + sx * 7, 139.5), (hx + sx * 12, 139.5)], 0.6), (120, 96, 86))
    # Arms behind the jacket: the left one hangs, the right one waves.
    c.draw(stroke(bezier((hx - 12, 62), (hx - 19, 76), (hx - 18, 92)), 3.6), SUIT, OUT, 1.5)
    c.draw(ellipse(hx - 18, 94.5, 4.2, 4.2), SKIN, OUT, 1.5)
    c.draw(stroke(bezier((hx + 12, 62), (hx + 21, 58), (hx + 22, 44)), 3.6), SUIT, OUT, 1.5)
    c.draw(ellipse(hx + 22, 40.5, 4.2, 4.6), SKIN, OUT, 1.5)
    c.draw(stroke([(hx + 24.5, 37), (hx + 25.5, 33.5)], 1.3), SKIN, OUT, 1)
    # Jacket with lapels and buttons.
    body = polygon([(hx - 14, 60), (hx + 14, 60), (hx + 16, 100), (hx - 16, 100)])
    c.draw(rounded_rect(hx - 16, 57, hx + 16, 101, 7) & (body | rect(0, 57, 56, 70)), SUIT, OUT, 2)
    c.paint(polygon([(hx - 5, 58), (hx + 5, 58), (hx, 74)]), OFF_WHITE)
    for sx in (-1, 1):
        c.paint(stroke([(hx + sx * 5, 59), (hx + sx * 1, 74)], 0.6), SUIT_DARK)
    for y in (80, 88):
        c.draw(ellipse(hx, y, 1.6, 1.6), (250, 210, 80), OUT, 1)
    # Head: the Divo face, drawn small.
    curl = stroke(bezier((hx - 0.5, 15), (hx - 2.5, 7), (hx + 3.5, 5.5), (hx + 3.5, 9.5)), 2.2, 1.2)
    draw_head(c, ellipse(hx, 34, 19.5, 19.5), hx, ear=(19.5, 37, 4, 5.5), line=1.5,
              between=lambda: c.draw(curl, HAIR, OUT, 1.2))
    c.paint(stroke(bezier((hx - 3.5, 16), (hx, 18), (hx + 3.5, 16)), 1.1), HAIR)
    c.paint(stroke(bezier((hx - 14, 30), (hx - 13, 23), (hx - 7, 19)), 0.7), HIGHLIGHT)
    _eyes(c, hx, 31, 3.6, 5.6, (0.7, 0.8))
    for sx in (-1, 1):
        c.paint(ellipse(hx + sx * 11, 40, 3, 1.8), CHEEK)
    open_smile(c, hx, 42, 6.5, 44.5, 5, 49, steps=10)
    c.paint(stroke([(hx - 3.5, 44.2), (hx + 3.5, 44.2)], 0.6), OFF_WHITE)
    # Bow tie.
    for sx in (-1, 1):
        c.draw(polygon([(hx, 56), (hx + sx * 7, 52), (hx + sx * 7.5, 60), (hx, 57)]), RED, OUT, 1)
    c.draw(rounded_rect(hx - 2, 53.5, hx + 2, 58.5, 1), RED, OUT, 1)
    return c.rows()


# ------------------------------------------------------------------ title logo
ASC, XH, BASE = 4.6, 10.6, 19.8
R = 2.6


def _glyph(ch, x0):
    """Centre-line strokes of one letter starting at x0; returns (shape, advance)."""
    mid_y = (XH + BASE) / 2.0
    if ch == 'B':
        w = 12.0
        stem = stroke([(x0, ASC), (x0, BASE)], R)
        upper = stroke(bezier((x0, ASC), (x0 + w * 0.95, ASC - 0.5), (x0 + w * 0.9, 11.2), (x0, 11.2)), R)
        lower = stroke(bezier((x0, 11.2), (x0 + w * 1.15, 11.0), (x0 + w * 1.15, BASE + 0.3), (x0, BASE)), R)
        return stem | upper | lower, w - 0.5
    if ch == 'l':
        return stroke([(x0, ASC), (x0, BASE)], R), 0
    if ch == 'i':
        return stroke([(x0, XH + 0.6), (x0, BASE)], R) | ellipse(x0, ASC - 0.2, R, R - 0.3), 0
    if ch == 'n':
        w = 10.0
        arch = stroke(bezier((x0, XH + 4.5), (x0 + 1, XH - 0.8), (x0 + w, XH - 1.2), (x0 + w, XH + 4.5)), R)
        return stroke([(x0, XH), (x0, BASE)], R) | arch | stroke([(x0 + w, XH + 4), (x0 + w, BASE)], R), w
    if ch == 'k':
        w = 10.0
        return (stroke([(x0, ASC), (x0, BASE)], R) | stroke([(x0 + w, XH), (x0 + 1, 15)], R)
                | stroke([(x0 + 3.5, 13.5), (x0 + w, BASE)], R)), w
    if ch == 'w':
        w = 17.0
        return stroke([(x0, XH), (x0 + w * 0.25, BASE), (x0 + w * 0.5, XH + 2.5),
                       (x0 + w * 0.75, BASE), (x0 + w, XH)], R), w
    if ch in 'od':
        w = 11.0
        ring = [(x0 + w / 2 + w / 2 * math.cos(t * math.pi / 16), mid_y + (BASE - XH) / 2 * math.sin(t * math.pi / 16))
                for t in range(33)]
        shape = stroke(ring, R)
        if ch == 'd':
            shape = shape | stroke([(x0 + w, ASC), (x0 + w, BASE)], R)
        return shape, w
    raise ValueError(ch)


def logo():
    """Image3: "Blinkwood" in bold yellow letters with a dark outline and a soft shadow."""
    width, height = 190, 26
    gap = 2 * R + 3.2
    shapes, x = [], 0.0
    for ch in 'Blinkwood':
        shape, adv = _glyph(ch, x)
        shapes.append(shape)
        x += adv + gap
    total = x - gap
    text = union(*shapes)
    # Centre the word and lean it forward a little.
    left = (width - total) / 2.0 - 1.0
    t = text.test
    lean = Shape(lambda px, py: t(px - left + 0.16 * (py - BASE), py), (0, 0, width, height))
    c = Canvas(width, height, SILVER)
    letters = c.mask(lean)
    ring = dilate(letters, 1.5)
    shadow = {(x + 2, y + 2) for x, y in ring} - ring
    c.paint({q for q in shadow if 0 <= q[0] < width and 0 <= q[1] < height}, (132, 128, 136))
    c.paint(ring, (70, 34, 14))
    bands = [(8.0, (255, 246, 150)), (12.5, (255, 222, 60)), (16.5, (252, 192, 28)), (99, (238, 146, 22))]
    for x, y in letters:
        c.px[y][x] = next(col for limit, col in bands if y + 0.5 < limit)
    for x, y in letters:
        if (x, y - 2) not in letters and (x, y - 1) in letters and (x - 1, y) in letters:
            c.px[y][x] = (255, 255, 224)
    return c.rows()


# ------------------------------------------------------------------ pointing hands
def _hand():
    """A right hand pointing left, fingertip near (0, 0), wrist going off to +x."""
    finger = stroke([(1.8, 0.0), (13.0, 0.0)], 2.5)
    fist = rounded_rect(10.0, -3.5, 24.0, 10.5, 4.5)
    thumb = stroke([(14.0, -2.6), (21.0, -4.6)], 2.2)
    arm = stroke([(22.0, 3.5), (60.0, 3.5)], 4.6)
    return finger, fist, thumb, arm


def pointer(width, height, angle_deg, tip, scale):
    c = Canvas(width, height, WHITE)
    finger, fist, thumb, arm = _hand()
    a = math.radians(angle_deg)
    place = lambda s: transformed(s.moved(tip[0], tip[1]), tip[0], tip[1], a, scale,
                                  box=(0, 0, width, height))
    line = 1.5 if scale >= 1 else 1.0
    c.draw(place(arm), SKIN, OUT, line)
    c.draw(place(rounded_rect(37.0, -2.4, 70.0, 9.4, 2.0)), SUIT, OUT, line)
    c.draw(place(fist), SKIN, OUT, line)
    c.draw(place(finger), SKIN, OUT, line)
    c.draw(place(thumb), SKIN, OUT, line)
    for k in range(3):
        crease = stroke([(11.5 + 0.2 * k, 3.2 + 2.4 * k), (15.5, 3.0 + 2.4 * k)], 0.45)
        c.paint(place(crease), OUT)
    c.paint(place(stroke([(4.0, -1.2), (11.0, -1.2)], 0.5)), GLINT)
    return c.rows()


def indexed(rows, background, bits):
    """Palette picture with `background` as colour 0."""
    colours = [background] + sorted({c for row in rows for c in row} - {background})
    if len(colours) > (1 << bits):
        raise ValueError('%d colours do not fit %d bits' % (len(colours), bits))
    index = {c: i for i, c in enumerate(colours)}
    return bmp.encode_bmp_indexed([[index[c] for c in row] for row in rows], colours, bits)


def pictures():
    return {
        'Image1': (figure(), WHITE, 8),
        'Image2': (pointer(44, 21, 0.0, (2.5, 8.5), 1.0), WHITE, 8),
        'Image3': (logo(), SILVER, 4),
        'Image4': (pointer(46, 17, -8.0, (2.5, 9.0), 0.8), WHITE, 8),
    }


def encode_all():
    return {name: indexed(rows, bg, bits) for name, (rows, bg, bits) in pictures().items()}
