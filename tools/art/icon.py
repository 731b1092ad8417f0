"""The program icon: Divo's face at 32x32 and 16x16, 256-colour with a transparency mask."""
import bmp
from canvas import Canvas, bezier, ellipse, stroke
from heads import draw_head, open_smile, paint_whites
from palette import CHEEK, CLEAR, HAIR, HIGHLIGHT, MOUTH, OUT, PUPIL, WHITE


def icon32():
    c = Canvas(32, 32, CLEAR)
    cx = 16.5  # the centre of pixel 16, so a one-pixel rim can part the eyes symmetrically
    curl = stroke(bezier((cx - 0.5, 6.5), (cx - 2, 0.8), (cx + 3.5, 0.6), (cx + 3.2, 3.6)), 1.7, 1.0)
    draw_head(c, ellipse(cx, 17.5, 13.5, 13.5), cx, ear=(12.5, 18.5, 3.2, 4.2), line=1.5, ear_line=1,
              between=lambda: c.draw(curl, HAIR, OUT, 1))
    c.paint(stroke(bezier((cx - 3, 6.2), (cx, 7.6), (cx + 3, 6.2)), 0.9), HAIR)
    c.paint(stroke(bezier((6.5, 14), (7.5, 9.5), (11, 7)), 0.6), HIGHLIGHT)
    left = {q for q in c.mask(ellipse(cx - 4, 15, 3.6, 5.2)) if q[0] < 16}
    right = {(32 - x, y) for x, y in left}
    paint_whites(c, (left, right), WHITE, 1)
    for x in (12, 13, 19, 20):
        for y in (14, 15, 16):
            c.px[y][x] = PUPIL
    for sx in (-1, 1):
        c.paint(ellipse(cx + sx * 8.5, 22, 2.6, 1.6), CHEEK)
    open_smile(c, cx, 22.5, 5.5, 24.5, 4, 28.5, steps=8)
    c.paint(stroke([(cx - 2.5, 24.2), (cx + 2.5, 24.2)], 0.5), WHITE)
    return c.rows()


def icon16():
    c = Canvas(16, 16, CLEAR)
    # Symmetric about pixel column 7 so one rim column can part the eyes.
    head = c.mask(ellipse(7.5, 8.5, 6.6, 6.4)) | {(0, 8), (0, 9), (14, 8), (14, 9)}
    draw_head(c, head, line=1)
    for x, y in ((7, 1), (8, 0)):
        c.px[y][x] = HAIR
    for y in range(4, 10):
        for x in range(3, 12):
            if y in (4, 9):
                if x not in (3, 7, 11):
                    c.px[y][x] = OUT
            else:
                c.px[y][x] = OUT if x in (3, 7, 11) else WHITE
    for x in (5, 9):
        c.px[6][x] = c.px[7][x] = PUPIL
    for x, y in ((4, 11), (10, 11), (5, 12), (6, 12), (7, 12), (8, 12), (9, 12)):
        c.px[y][x] = MOUTH
    c.px[10][2] = c.px[10][12] = CHEEK
    return c.rows()


def encode():
    return bmp.encode_ico([icon32(), icon16()])
