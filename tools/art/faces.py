"""The faces: one drawing function and one set of eye parameters per face."""
import math

import geometry
import overlays
from canvas import (Canvas, Shape, bezier, dilate, ellipse, erode, polygon, rect, rounded_rect,
                    stroke, superellipse, union)
from heads import draw_head, paint_whites
from palette import (BACKGROUND, BROWN, DARK_BROWN, EYE_WHITE, GINGER, GOLD_GLINT, HAIR, HIGHLIGHT, OLIVE, OUT,
                     PEACH, RED, RED_DARK, ROSE, TAN, WHITE, YELLOW, Tone)

# The faces with expressions have close-set eyes (the overlays sit at fixed places beside
# them): 12 pixels of white each, 7 of them for the pupil to travel.
CLOSE_EYES = dict(Sep=7, Dim=4, Dim2=3, PupW=4, EyeW=12)


class Face:
    """tone: the face's skin colours; lid: the colour drawn just above each eye, which the
    program takes for its lids (the skin unless said)."""

    def __init__(self, name, size, params, draw, tone, lid=None):
        self.name = name
        self.size = size
        self.params = params
        self.draw = draw
        self.tone = tone
        self.lid = lid or tone.skin

    def render(self, number):
        c = Canvas(self.size[0], self.size[1], BACKGROUND)
        self.draw(c, self.params, self.tone)
        if self.params['Expr']:
            hidden_mouth(c, self.params, number, self.tone.mouth)
        fill_pinholes(c)
        return c


def fill_pinholes(c, largest=24):
    """Closes tiny enclosed background dots (they would cost a window polygon each)."""
    seen = set()
    for y in range(c.h):
        for x in range(c.w):
            if (x, y) in seen or c.px[y][x] != BACKGROUND:
                continue
            comp, todo, edge = [], [(x, y)], False
            seen.add((x, y))
            while todo:
                q = todo.pop()
                comp.append(q)
                for nx, ny in ((q[0] + 1, q[1]), (q[0] - 1, q[1]), (q[0], q[1] + 1), (q[0], q[1] - 1)):
                    if not (0 <= nx < c.w and 0 <= ny < c.h):
                        edge = True
                    elif (nx, ny) not in seen and c.px[ny][nx] == BACKGROUND:
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            if not edge and len(comp) <= largest:
                c.paint(set(comp), OUT)


def in_almond(box, x, y, tilt, sharp=0.75, slack=1.0):
    """Whether pixel (x, y) is inside a lens with pointed ends spanning box (sharp 0.5 is an
    ellipse, 1 a pointed lens); tilt lifts the outer end (its sign says which end is outer)."""
    left, top, right, bottom = box
    a, b = (right - left) / 2.0, (bottom - top) / 2.0 + slack
    u = (x + 0.5 - (left + a)) / a
    if abs(u) >= 1.0:
        return False
    yc = (top + bottom) / 2.0 - tilt * u * b
    return abs(y + 0.5 - yc) <= b * (1.0 - u * u) ** sharp


def eye_whites(p, shape='oval', tilt=0.0, sharp=0.75, slack=1.0):
    """Both whites, each inside the ellipse of its lid (so a lid covers its white) and cut to
    the eye's shape, with a rim's room between them. Fails when a pupil could leave one."""
    lx, rx, _ = geometry.eyes(p)
    mid = (geometry.eye_middle(p, lx)[0] + geometry.eye_middle(p, rx)[0]) / 2.0 + 0.5
    whites = []
    for side, ex in ((-1, lx), (1, rx)):
        box = geometry.eye_box(p, ex)
        m = geometry.ellipse_pixels(box)
        if shape == 'almond':
            m = {(x, y) for x, y in m if in_almond(box, x, y, -side * tilt, sharp, slack)}
        m = {(x, y) for x, y in m if side * (x + 0.5 - mid) > 0.5}
        missing = geometry.pupil_boxes(p, ex, side) - m
        if missing:
            raise ValueError('a pupil leaves the %s white at %s' % ('left' if side < 0 else 'right',
                                                                     sorted(missing)[0]))
        whites.append(m)
    return whites


def eye_pair(c, p, white=EYE_WHITE, rim=OUT, shape='oval', tilt=0.0, sharp=0.75, slack=1.0):
    """Both eye whites with a dark rim."""
    whites = eye_whites(p, shape, tilt, sharp, slack)
    paint_whites(c, whites, white, 1.5, rim)
    return whites


def hidden_mouth(c, p, number, colour):
    """A short resting mouth made only of pixels that every mouth overlay covers."""
    pics = overlays.all_overlays()
    pos = geometry.overlay_positions(p, number)
    covered = None
    for name in ('Mouth1', 'Mouth2', 'Mouth3'):
        ox, oy = pos[name]
        opaque = {(x + ox, y + oy) for x, y in overlays.opaque_pixels(name, pics[name])}
        covered = opaque if covered is None else covered & opaque
    ox, oy = pos['Mouth3']
    # The darkest pixel of each column of the closed mouth's line, in its middle part.
    line = set()
    for x in range(4, 14):
        col = [(sum(pics['Mouth3'][y][x]), y) for y in range(len(pics['Mouth3']))]
        line.add((x + ox, min(col)[1] + oy))
    c.paint(line & covered, colour)


def cheeks(c, p, colour, dx=19.5, dy=20.5, rx=5.5, ry=3.2):
    lx, rx_, ey = geometry.eyes(p)
    mid = (lx + rx_) / 2.0 + 1
    for sx in (-1, 1):
        c.paint(ellipse(mid + sx * dx, ey + dy, rx, ry), colour)


def button_nose(c, t, x, y, rx=3.2, ry=2.6):
    c.draw(ellipse(x, y, rx, ry), t.nose, OUT, 1.0)
    c.paint(rect(int(x - rx / 2), int(y - ry / 2), int(x - rx / 2) + 1, int(y - ry / 2) + 1), t.glint)


def head_centre(p):
    """Where head and nose are centred: between the mouths' and the eyes' centres, at eye height."""
    lx, _, ey = geometry.eyes(p)
    return ((lx + 7) + (p['CenterX'] + p['PupW'] / 2.0)) / 2.0, ey


def freckles(c, points, colour):
    for x, y in points:
        c.paint(rect(int(x), int(y), int(x) + 1, int(y) + 1), colour)


# ---------------------------------------------------------------- Divo
def draw_divo(c, p, t):
    hx, ey = head_centre(p)
    top = ey + 11 - 35.5

    def curls():
        # Three sprouting curls of hair, under the head so it overlaps their roots.
        for s in (bezier((hx - 1, top + 6), (hx - 4, top - 8), (hx + 6, top - 11), (hx + 6, top - 4)),
                  bezier((hx - 7, top + 7), (hx - 12, top - 2), (hx - 17, top - 2)),
                  bezier((hx + 7, top + 7), (hx + 12, top - 1), (hx + 18, top + 1))):
            c.draw(stroke(s, 3.4, 1.6), HAIR, OUT, 1.5)
    draw_head(c, ellipse(hx, ey + 11, 35.5, 35.5), hx, ear=(35, ey + 17, 7.5, 10.5),
              shade=((36.5, ey + 11), (39.5, ey + 16), (36.5, ey + 23)), between=curls, fill=t.skin,
              shade_colour=t.shade)
    c.draw(stroke(bezier((hx - 6, top + 2.5), (hx, top + 6), (hx + 6, top + 2.5)), 2.2),
           HAIR, OUT, 1.0)
    c.paint(stroke(bezier((hx - 27, ey - 2), (hx - 24, ey - 14), (hx - 14, ey - 20)), 1.1), HIGHLIGHT)
    # A red bow tie under the chin.
    bow_y = ey + 48.5
    for sx in (-1, 1):
        wing = polygon([(hx, bow_y), (hx + sx * 11, bow_y - 6), (hx + sx * 12.5, bow_y + 1),
                        (hx + sx * 10, bow_y + 6.5)])
        c.draw(wing, RED, OUT, 1.5)
        c.paint(stroke([(hx + sx * 6, bow_y - 1), (hx + sx * 9, bow_y - 2.5)], 0.5), RED_DARK)
    c.draw(rounded_rect(hx - 3.5, bow_y - 3.5, hx + 3.5, bow_y + 3.5, 1.5), RED, OUT, 1)
    eye_pair(c, p)
    cheeks(c, p, t.cheek)
    button_nose(c, t, hx, ey + 23.5)


# ---------------------------------------------------------------- Longo (tall)
def draw_longo(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 14
    head = superellipse(hx, cy, 34, 57, 2.3)
    draw_head(c, head, hx, ear=(33, ey + 16, 6, 11), shade=((34, ey + 10), (37, ey + 16), (34, ey + 23)),
              fill=t.skin, shade_colour=t.shade)
    hair, hair_light = (34, 36, 52), (96, 108, 150)
    top = cy - 57
    # Pompadour: a hair cap with a high hairline and a wave rolling up over the front.
    cap = head & Shape(lambda x, y: y < ey - 22 + 0.011 * (x - hx) ** 2, head.box)
    wave = ellipse(hx + 3, top + 3, 30, 12) | ellipse(hx + 22, top + 2, 11, 10)
    m = c.draw(cap | wave, hair, OUT, 2)
    inner = erode(m, 2)
    for k in range(2):
        arc = bezier((hx - 20 + 5 * k, top + 6 + 2 * k), (hx - 2, top - 6 + 3 * k), (hx + 16, top - 3 + 3 * k))
        c.paint(c.mask(stroke(arc, 0.6)) & inner, hair_light)
    c.paint(c.mask(stroke(bezier((hx + 19, top + 6), (hx + 28, top + 4), (hx + 23, top - 3)), 0.6))
            & inner, hair_light)
    eye_pair(c, p)
    # A long droopy nose between the eyes.
    nose = stroke([(hx + 0.5, ey + 18.5), (hx + 1.0, ey + 23.5)], 1.5, 3.0)
    c.draw(nose, t.nose, OUT, 1.0)
    cheeks(c, p, t.cheek, dx=21, dy=22, rx=5, ry=3)
    c.draw(polygon([(hx - 5, ey + 46), (hx + 5, ey + 46), (hx, ey + 55)]), hair, OUT, 1)
    c.paint(stroke(bezier((hx - 4, ey + 63), (hx, ey + 65), (hx + 4, ey + 63)), 0.6), t.shade)


# ---------------------------------------------------------------- Wido (wide)
def draw_wido(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 14
    head = superellipse(hx, cy - 4, 60, 34, 2.2) | superellipse(hx, cy + 6, 64, 32, 2.6)

    def inner_ears():
        for sx in (-1, 1):
            c.draw(ellipse(hx + sx * 67, cy - 1, 8, 12), t.nose, t.shade, 2)
    draw_head(c, head, hx, ear=(66, cy - 2, 15, 19), between=inner_ears, fill=t.skin)
    hair, hair_light = (222, 124, 46), (246, 170, 84)
    top = cy - 38
    hairline = Shape(lambda x, y: y < ey - 15 + 0.004 * (x - hx) ** 2, (0, 0, c.w, c.h))
    spikes = []
    for i, lift in zip(range(-4, 5), (4, 9, 6, 12, 15, 11, 7, 10, 3)):
        x = hx + i * 12
        tip = (x + i * 3.4, top + 3 - lift)
        spikes.append(stroke(bezier((x, top + 12), (x + i * 0.8, top + 2), tip, steps=10), 7.0, 2.0))
    m = c.draw((union(*spikes) | head) & hairline, hair, OUT, 1.5)
    inner = erode(m, 1.5)
    for i, lift in zip(range(-4, 5), (4, 9, 6, 12, 15, 11, 7, 10, 3)):
        x = hx + i * 12
        c.paint(c.mask(stroke([(x + i * 0.6, top + 7), (x + i * 2.4, top + 4 - lift * 0.7)], 0.6)) & inner,
                hair_light)
    eye_pair(c, p)
    button_nose(c, t, hx, ey + 23.5, 4.2, 3.0)
    cheeks(c, p, t.cheek, dx=38, dy=22, rx=9, ry=5)
    freckles(c, [(hx + sx * dx, ey + dy) for sx in (-1, 1)
                 for dx, dy in ((31, 25), (35, 24), (39, 26), (33, 27), (37, 28), (43, 24))], (214, 140, 98))


# ---------------------------------------------------------------- Pirate (ring earring)
def draw_pirate(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 11
    head = ellipse(hx, cy, 35, 36)
    red, dots = (40, 74, 156), (250, 250, 244)
    knot_x, knot_y = hx - 31, ey - 16
    # Bandana tails behind everything.
    for tail in ([(knot_x, knot_y), (knot_x - 12, knot_y + 6), (knot_x - 17, knot_y + 17)],
                 [(knot_x, knot_y), (knot_x - 16, knot_y - 1), (knot_x - 22, knot_y + 6)]):
        c.draw(stroke(bezier(*tail), 4.0, 2.6), red, OUT, 1.5)

    def earring():
        # Gold ring through the right ear lobe; its middle is see-through.
        ring_x, ring_y = hx + 37.5, ey + 31
        c.draw(ellipse(ring_x, ring_y, 7.5, 7.5), (250, 202, 46), OUT, 1)
        c.paint(ellipse(ring_x, ring_y, 4.6, 4.6), OUT)
        c.paint(ellipse(ring_x, ring_y, 3.6, 3.6), BACKGROUND)
        c.paint(rect(int(ring_x) - 5, int(ring_y) - 5, int(ring_x) - 4, int(ring_y) - 4), GOLD_GLINT)
        c.paint(ellipse(hx + 35, ey + 24.5, 3.5, 2.5) & ellipse(ring_x, ring_y, 7.5, 7.5)
                - ellipse(ring_x, ring_y, 4.6, 4.6), (250, 202, 46))
    draw_head(c, head, hx, ear=(35, ey + 17, 7, 10), shade=((36, ey + 11), (39, ey + 16), (36, ey + 23)),
              between=earring, fill=t.skin, shade_colour=t.shade)
    band = head & Shape(lambda x, y: y < ey - 14 - 0.006 * (x - hx) ** 2 + 0.12 * (x - hx), head.box)
    c.draw(dilate(c.mask(band), 1) & c.mask(head), red, OUT, 1.5)
    cloth = erode(c.mask(band), 2)
    for x, y in ((hx - 14, ey - 20), (hx + 2, ey - 27), (hx + 16, ey - 21), (hx - 5, ey - 17),
                 (hx - 21, ey - 28), (hx + 10, ey - 32), (hx + 25, ey - 20), (hx - 8, ey - 32),
                 (hx + 8, ey - 18), (hx - 26, ey - 20), (hx + 20, ey - 29)):
        c.paint(c.mask(ellipse(x, y, 1.5, 1.5)) & cloth, dots)
    c.draw(ellipse(knot_x, knot_y, 5, 4.5), red, OUT, 1.5)
    eye_pair(c, p, shape='almond')
    button_nose(c, t, hx, ey + 23.5, 3.8, 2.8)
    # Stubble on the chin and jaw.
    stubble = (168, 116, 78)
    for k in range(60):
        a = math.pi * (0.12 + 0.76 * ((k * 0.618034) % 1.0))
        r = 0.78 + 0.16 * ((k * 0.414214) % 1.0)
        x, y = hx + 33 * r * math.cos(a), cy + 34 * r * math.sin(a)
        if y > ey + 42 or (y > ey + 33 and abs(x - hx) > 16):
            c.paint(rect(int(x), int(y), int(x) + 1, int(y) + 1), stubble)
    # Little scar on the right cheek.
    sx0, sy0 = geometry.eyes(p)[1] + 14, ey + 21
    c.paint(stroke([(sx0, sy0), (sx0 + 3, sy0 + 6)], 0.5), (176, 94, 70))
    for t in (0.3, 0.7):
        mx, my = sx0 + 3 * t, sy0 + 6 * t
        c.paint(stroke([(mx - 2, my + 0.6), (mx + 2, my - 0.6)], 0.5), (176, 94, 70))


# ---------------------------------------------------------------- Angel (floating halo)
def draw_angel(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 11
    head = ellipse(hx, cy, 34, 35)
    gold_hair, hair_shade = (252, 214, 92), (222, 166, 48)
    draw_head(c, head, hx, ear=(34, ey + 16, 6.5, 9.5), fill=t.skin)
    # Curls: bumps around the crown, a fringe above the brows and a pair over each ear.
    bumps = []
    for k in range(9):
        a = math.radians(212 + 106 * k / 8.0)
        bumps.append((hx + 35 * math.cos(a), cy + 36 * math.sin(a), 7))
    for k in range(7):
        bumps.append((hx - 24 + 8 * k, ey - 16.5 - (k % 2), 4.6))
    for sx in (-1, 1):
        bumps += [(hx + sx * 34, ey - 6, 5), (hx + sx * 35, ey + 0.5, 4)]
    hair = union(*[ellipse(x, y, r, r) for x, y, r in bumps]) | (head & rect(0, 0, c.w, ey - 15))
    m = c.draw(hair, gold_hair, OUT, 1.5)
    inner = erode(m, 1.5)
    for x, y, r in bumps:
        arc = [(x + 0.45 * r * math.cos(t / 4.0), y + 0.45 * r * math.sin(t / 4.0)) for t in range(-2, 12)]
        c.paint(c.mask(stroke(arc, 0.5)) & inner, hair_shade)
    # The halo floats clear of the curls and has a see-through middle.
    halo_y = cy - 35 - 6.5 - 11
    c.draw(ellipse(hx, halo_y, 20, 6.5), (255, 228, 70), OUT, 1)
    c.paint(ellipse(hx, halo_y + 0.5, 15.5, 3.4), OUT)
    c.paint(ellipse(hx, halo_y + 0.5, 14.5, 2.5), BACKGROUND)
    c.paint(stroke(bezier((hx - 14, halo_y - 3.5), (hx, halo_y - 6.5), (hx + 10, halo_y - 4.5)), 0.5),
            GOLD_GLINT)
    eye_pair(c, p, white=(176, 218, 255), rim=(40, 60, 120))
    cheeks(c, p, t.cheek, dx=20, dy=20, rx=5.5, ry=3.4)
    button_nose(c, t, hx, ey + 23.5, 3.0, 2.5)


# ---------------------------------------------------------------- Kitty
def draw_kitty(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 12
    stripe, pink = (200, 100, 36), t.nose
    for sx in (-1, 1):
        outer = polygon([(hx + sx * 14, cy - 30), (hx + sx * 36, cy - 48), (hx + sx * 38, cy - 14)])
        c.draw(outer, t.skin, OUT, 2)
        c.paint(polygon([(hx + sx * 21, cy - 30), (hx + sx * 34, cy - 41), (hx + sx * 34, cy - 24)]),
                pink)
    fluff = []
    for sx in (-1, 1):
        for dy, ln in ((8, 7), (15, 8), (22, 6)):
            y = cy + dy
            fluff.append(polygon([(hx + sx * 36, y - 5), (hx + sx * (40 + ln), y + 1),
                                  (hx + sx * 34, y + 5)]))
    draw_head(c, ellipse(hx, cy, 40, 34) | union(*fluff), fill=t.skin)
    for i in (-1, 0, 1):
        c.paint(stroke([(hx + i * 7, cy - 33), (hx + i * 5.5, cy - 24 + abs(i) * 3)], 1.7, 0.7), stripe)
    for sx in (-1, 1):
        for dy in (14, 21):
            c.paint(stroke([(hx + sx * 39, cy + dy - 3), (hx + sx * 31, cy + dy)], 1.6, 0.6), stripe)
    eye_pair(c, p, white=(196, 232, 92), rim=(60, 40, 20), shape='almond', tilt=0.1, sharp=0.5, slack=2.0)
    c.draw(polygon([(hx - 3.5, ey + 22.5), (hx + 3.5, ey + 22.5), (hx, ey + 26.6)]), pink, OUT, 1)
    for sx in (-1, 1):
        for dy, slope in ((24, -4), (28, 0), (32, 4)):
            x0 = hx + sx * 27
            x1 = hx + sx * 53
            c.paint(stroke([(x0, ey + dy), (x1, ey + dy + slope)], 1.0), OUT)


# ---------------------------------------------------------------- Chatty (speech bubble apart)
def draw_chatty(c, p, t):
    hx, ey = head_centre(p)
    cy = ey + 11
    hair, hair_light = (44, 38, 46), (92, 96, 128)
    head = ellipse(hx, cy, 35, 35.5)
    draw_head(c, head, hx, ear=(35, ey + 16, 6.5, 9.5), shade=((36, ey + 11), (39, ey + 16), (36, ey + 22)),
              fill=t.skin, shade_colour=t.shade)
    # Swept hair: a full cap with some volume on top and a fringe ending at the right temple.
    top = cy - 35.5
    cap = head & Shape(lambda x, y: y < ey - 13 + 0.004 * (x - hx) ** 2, head.box)
    volume = ellipse(hx - 5, top + 3.5, 22, 8)
    fringe = polygon(bezier((hx - 30, ey - 14), (hx - 8, ey - 10), (hx + 14, ey - 12), (hx + 31, ey - 9), steps=12)
                     + bezier((hx + 31, ey - 9), (hx + 20, ey - 22), (hx - 10, ey - 24), (hx - 30, ey - 14), steps=12))
    m = c.draw(cap | volume | (fringe & head), hair, OUT, 1.5)
    inner = erode(m, 1.5)
    for k in range(3):
        arc = bezier((hx - 24 + 4 * k, ey - 16 - 3 * k), (hx - 2, ey - 24 - 3 * k), (hx + 24 - 3 * k, ey - 13 - 2 * k))
        c.paint(c.mask(stroke(arc, 0.55)) & inner, hair_light)
    # The speech bubble floats apart from the head.
    bx0, by0, bx1, by1 = hx + 24, 1, hx + 62, 25
    tail = polygon([(bx0 + 6, by1 - 3), (bx0 + 14, by1 - 3), (bx0 + 4.5, by1 + 7)])
    c.draw(rounded_rect(bx0, by0, bx1, by1, 7) | tail, WHITE, OUT, 1.5)
    ink = (60, 44, 110)
    tx, ty = bx0 + 10, by0 + 6
    for shape in (rect(tx, ty, tx + 2, ty + 12), rect(tx + 7, ty, tx + 9, ty + 12), rect(tx + 2, ty + 5, tx + 7, ty + 7),
                  rect(tx + 12, ty + 4, tx + 14, ty + 12), rect(tx + 12, ty, tx + 14, ty + 2),
                  rect(tx + 17, ty, tx + 19, ty + 8), rect(tx + 17, ty + 10, tx + 19, ty + 12)):
        c.paint(shape, ink)
    whites = eye_pair(c, p, shape='almond')
    for side, white in ((-1, whites[0]), (1, whites[1])):
        # Two lashes off the outer corner.
        x = min(x for x, _ in white) if side < 0 else max(x for x, _ in white)
        y = min(y for px, y in white if px == x)
        for k in range(2):
            c.paint(stroke([(x + 0.5 + side * 1.5, y - 0.5 - 2 * k), (x + 0.5 + side * (3.5 + k), y - 2.5 - 2.5 * k)],
                           0.55), OUT)
    c.draw(ellipse(hx + 22, ey - 18, 4.5, 3.5) | ellipse(hx + 30, ey - 17, 4.5, 3.5), (226, 60, 150), OUT, 1)
    cheeks(c, p, t.cheek)
    button_nose(c, t, hx, ey + 23.5)


# ---------------------------------------------------------------- Prof (glasses, no expressions)
def draw_prof(c, p, t):
    lx, rx, ey = geometry.eyes(p)
    hx = p['CenterX'] + p['PupW'] / 2.0
    cy = ey + 8
    grey, grey_dark = (236, 236, 240), (170, 170, 184)
    frame = (200, 150, 40)
    draw_head(c, ellipse(hx, cy, 38, 42), hx, ear=(38, ey + 14, 7, 10), fill=t.skin)
    c.paint(stroke(bezier((hx - 20, cy - 32), (hx - 10, cy - 39), (hx + 1, cy - 38)), 1.3), (168, 116, 84))
    for sx in (-1, 1):
        puffs = [(hx + sx * (34 + dx), ey + dy, r)
                 for dx, dy, r in ((0, -22, 5.5), (6, -17, 6), (9, -9, 6), (10, -1, 5), (3, -12, 6))]
        m = c.draw(union(*[ellipse(x, y, r, r) for x, y, r in puffs]), grey, OUT, 1.5)
        inner = erode(m, 1.5)
        for x, y, r in puffs:
            arc = [(x - sx * 0.4 * r + sx * 0.8 * r * t / 6, y + 0.3 * r - 0.45 * r * math.sin(math.pi * t / 6))
                   for t in range(7)]
            c.paint(c.mask(stroke(arc, 0.5)) & inner, grey_dark)
    for sx in (-1, 1):
        c.paint(ellipse(hx + sx * 27, ey + 24, 6, 3.4), t.cheek)
    # Round gold-rimmed glasses; the skin shows through them, so the lids take it.
    lenses = []
    for ex in (lx, rx):
        x0, y0, x1, y1 = geometry.eye_box(p, ex)
        lenses.append(((x0 + x1) / 2.0, (y0 + y1) / 2.0, 11.5))
    for cx, ecy, r in lenses:
        c.paint(ellipse(cx, ecy, r + 1.6, r + 1.6) - ellipse(cx, ecy, r, r), frame)
    (lcx, lcy, lr), (rcx, rcy, _) = lenses
    c.paint(stroke(bezier((lcx + lr, lcy - 2), (hx, lcy - 6), (rcx - lr, rcy - 2)), 1.1), frame)
    for sx, (cx, ecy, r) in ((-1, lenses[0]), (1, lenses[1])):
        c.paint(stroke([(cx + sx * (r + 1), ecy - 3), (hx + sx * 37, ecy - 5)], 1.0), frame)
    eye_pair(c, p)
    for cx, ecy, r in lenses:
        glint = [(cx + r * 0.8 * math.cos(a / 10.0), ecy + r * 0.8 * math.sin(a / 10.0)) for a in range(-28, -21)]
        c.paint(stroke(glint, 0.5), (226, 196, 170))
    for sx, (cx, ecy, r) in ((-1, lenses[0]), (1, lenses[1])):
        brow = stroke(bezier((cx - sx * 9, ecy - r - 3), (cx, ecy - r - 9), (cx + sx * 11, ecy - r - 4)),
                      2.8, 1.7)
        c.draw(brow, grey, OUT, 1)
    nose = ellipse(hx, ey + 25, 6, 5)
    c.draw(nose, t.nose, OUT, 1.0)
    c.paint(ellipse(hx - 2, ey + 23.5, 1.4, 1.1), t.glint)
    tash = union(*[ellipse(hx + sx * 7, ey + 32, 9, 4.2) for sx in (-1, 1)])
    for sx in (-1, 1):
        tash = tash | stroke(bezier((hx + sx * 14, ey + 32), (hx + sx * 19, ey + 33), (hx + sx * 21, ey + 28)),
                             2.2, 1.0)
    c.draw(tash, grey, OUT, 1)
    for sx in (-1, 1):
        c.paint(stroke([(hx + sx * 3, ey + 31), (hx + sx * 11, ey + 33)], 0.45), grey_dark)
    c.draw(ellipse(hx, ey + 40, 5, 2.6) & Shape(lambda x, y: y > ey + 38.4, (0, 0, c.w, c.h)),
           t.mouth, OUT, 1)
    # A bow tie of green tweed under the chin.
    bow_y = ey + 51.5
    for sx in (-1, 1):
        wing = polygon([(hx, bow_y), (hx + sx * 10, bow_y - 5), (hx + sx * 11, bow_y + 1), (hx + sx * 9, bow_y + 5.5)])
        c.draw(wing, (60, 128, 84), OUT, 1.5)
    c.draw(rounded_rect(hx - 3, bow_y - 3, hx + 3, bow_y + 3, 1.5), (60, 128, 84), OUT, 1)


# ---------------------------------------------------------------- Robot (no expressions)
STEEL, STEEL_DARK, STEEL_LIGHT = (150, 162, 176), (96, 106, 122), (226, 234, 242)
SHUTTER = (118, 128, 144)  # the eye housings, which the lids take for shutters
METAL = Tone(STEEL, STEEL_DARK, None, None, STEEL_LIGHT, None)


def rivet(c, x, y, r=2.2):
    c.draw(ellipse(x, y, r, r), STEEL, STEEL_DARK, 1)
    c.paint(rect(int(x - 1), int(y - 1), int(x), int(y)), STEEL_LIGHT)


def draw_robot(c, p, t):
    lx, rx, ey = geometry.eyes(p)
    hx = p['CenterX'] + p['PupW'] / 2.0
    top, bottom = ey - 26, ey + 52
    c.draw(stroke([(hx, top - 13), (hx, top + 2)], 1.6), STEEL_DARK, OUT, 1)
    c.draw(ellipse(hx, top - 16, 5, 5), (226, 54, 48), OUT, 1.5)
    c.paint(ellipse(hx - 1.5, top - 17.5, 1.4, 1.4), (255, 170, 160))
    for sx in (-1, 1):
        c.draw(rounded_rect(hx + sx * 42 - 7, ey + 2, hx + sx * 42 + 7, ey + 28, 3), STEEL_DARK, OUT, 1.5)
        c.draw(rounded_rect(hx + sx * 48 - 3, ey + 8, hx + sx * 48 + 3, ey + 22, 1.5), STEEL, OUT, 1)
    head = rounded_rect(hx - 42, top, hx + 42, bottom, 12)
    draw_head(c, head, fill=t.skin)
    # Brushed-metal sheen: a bright band along the top, a darker one along the jaw.
    inner = erode(c.mask(head), 2)
    c.paint(c.mask(rect(hx - 38, top + 3, hx + 36, top + 5)) & inner, STEEL_LIGHT)
    c.paint(c.mask(rect(hx - 38, top + 6, hx + 30, top + 7)) & inner, (196, 206, 218))
    c.paint(c.mask(rect(hx - 39, bottom - 7, hx + 39, bottom - 2)) & inner, (128, 140, 154))
    c.paint(c.mask(stroke([(hx - 37, top + 12), (hx - 37, bottom - 14)], 0.7)) & inner, STEEL_LIGHT)
    c.paint(stroke([(hx - 40, ey + 20), (hx + 40, ey + 20)], 0.5), STEEL_DARK)
    for x, y in ((hx - 35, top + 9), (hx + 35, top + 9), (hx - 35, bottom - 11), (hx + 35, bottom - 11),
                 (hx - 35, ey + 20), (hx + 35, ey + 20)):
        rivet(c, x, y)
    for ex in (lx, rx):
        x0, y0, x1, y1 = geometry.eye_box(p, ex)
        cx, ecy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        c.draw(ellipse(cx, ecy, (x1 - x0) / 2.0 + 5, (y1 - y0) / 2.0 + 5), SHUTTER, OUT, 1.5)
        c.paint(stroke(bezier((cx - 9, ecy - 11), (cx - 4, ecy - 13.5), (cx + 3, ecy - 13)), 0.6), (176, 186, 200))
    eye_pair(c, p, white=(120, 226, 250), rim=(30, 40, 56))
    grille = rounded_rect(hx - 16, ey + 30, hx + 16, ey + 42, 3)
    c.draw(grille, (52, 60, 72), OUT, 1)
    for k in range(1, 8):
        x = hx - 16 + 4 * k
        c.paint(rect(int(x), int(ey + 31), int(x) + 1, int(ey + 41)), (130, 150, 170))
    c.draw(ellipse(hx - 28, ey + 36, 3, 3), (90, 220, 110), OUT, 1)
    c.draw(ellipse(hx + 28, ey + 36, 3, 3), (255, 190, 60), OUT, 1)


FACES = [
    Face('Divo', (98, 102), dict(CenterX=47, CenterY=43, Expr=1, PupH=5, DimY=3, EyeH=13, **CLOSE_EYES), draw_divo,
         YELLOW),
    Face('Longo', (84, 150), dict(CenterX=40, CenterY=70, Expr=1, Sep=8, Dim=5, Dim2=4, DimY=5,
                                   PupW=4, PupH=5, EyeW=14, EyeH=19), draw_longo, OLIVE),
    Face('Wido', (170, 104), dict(CenterX=84, CenterY=48, Expr=1, PupH=4, DimY=1, EyeH=8, **CLOSE_EYES), draw_wido,
         PEACH),
    Face('Pirate', (124, 104), dict(CenterX=68, CenterY=42, Expr=1, PupH=4, DimY=2, EyeH=10, **CLOSE_EYES),
         draw_pirate, TAN),
    Face('Angel', (96, 128), dict(CenterX=47, CenterY=70, Expr=1, PupH=5, DimY=4, EyeH=15, **CLOSE_EYES),
         draw_angel, ROSE),
    Face('Kitty', (124, 104), dict(CenterX=61, CenterY=46, Expr=1, Sep=7, Dim=4, Dim2=3, DimY=1, PupW=3, PupH=6,
                                   EyeW=12, EyeH=14), draw_kitty, GINGER),
    Face('Chatty', (112, 96), dict(CenterX=44, CenterY=48, Expr=1, PupH=4, DimY=2, EyeH=10, **CLOSE_EYES),
         draw_chatty, BROWN),
    Face('Prof', (124, 112), dict(CenterX=60, CenterY=46, Expr=0, Sep=15, Dim=6, Dim2=5, DimY=3,
                                  PupW=4, PupH=4, EyeW=16, EyeH=13), draw_prof, DARK_BROWN),
    Face('Robot', (112, 108), dict(CenterX=52, CenterY=50, Expr=0, Sep=18, Dim=6, Dim2=5, DimY=4,
                                   PupW=6, PupH=6, EyeW=20, EyeH=18), draw_robot, METAL,
         lid=SHUTTER),
]
