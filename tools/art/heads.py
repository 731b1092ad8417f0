"""Parts of a head shared by the faces, the icon and the About figure."""
from canvas import bezier, dilate, ellipse, polygon, stroke
from palette import MOUTH, OUT, SKIN, SKIN_SHADE


def draw_head(c, head, hx=0, ear=None, shade=None, between=None, fill=SKIN, line=2, ear_line=None,
              shade_colour=SKIN_SHADE):
    """Ears, then `between()` over them, then the head over both, all rimmed with OUT.
    ear (dx, y, rx, ry) is an ellipse either side of hx; shade, three (dx, y) points of a
    curve on each ear."""
    if ear:
        dx, y, rx, ry = ear
        for sx in (-1, 1):
            c.draw(ellipse(hx + sx * dx, y, rx, ry), fill, OUT, line if ear_line is None else ear_line)
            if shade:
                c.paint(stroke(bezier(*[(hx + sx * px, py) for px, py in shade]), 1.0), shade_colour)
    if between:
        between()
    c.draw(head, fill, OUT, line)


def paint_whites(c, whites, white, rim_width, rim=OUT):
    """Eye whites ringed outside; all rims go first so eyes that touch keep their whites."""
    for m in whites:
        c.paint(dilate(m, rim_width), rim)
    for m in whites:
        c.paint(m, white)


def open_smile(c, cx, y, half, dip, chin_half, chin, steps):
    """A grin whose corners are (cx -+ half, y): a top lip dipping to `dip`, a round chin down to `chin`."""
    top = bezier((cx - half, y), (cx, dip), (cx + half, y), steps=steps)
    bottom = bezier((cx + half, y), (cx + chin_half, chin), (cx - chin_half, chin), (cx - half, y), steps=steps)
    c.draw(polygon(top + bottom[1:]), MOUTH, OUT, 1)
