"""A tiny pixel canvas with shape tests evaluated at pixel centres."""
import math


class Shape:
    """A point set given by a test on continuous coordinates and a bounding box."""

    def __init__(self, test, box):
        self.test = test
        self.box = box  # (x0, y0, x1, y1), continuous, may be generous

    def __or__(self, other):
        a, b = self.test, other.test
        return Shape(lambda x, y: a(x, y) or b(x, y), _box_union(self.box, other.box))

    def __and__(self, other):
        a, b = self.test, other.test
        return Shape(lambda x, y: a(x, y) and b(x, y), _box_inter(self.box, other.box))

    def __sub__(self, other):
        a, b = self.test, other.test
        return Shape(lambda x, y: a(x, y) and not b(x, y), self.box)

    def moved(self, dx, dy):
        t = self.test
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: t(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def mirrored(self, axis_x):
        t = self.test
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: t(2 * axis_x - x, y), (2 * axis_x - x1, y0, 2 * axis_x - x0, y1))


def _box_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _box_inter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def union(*shapes):
    out = shapes[0]
    for s in shapes[1:]:
        out = out | s
    return out


def ellipse(cx, cy, rx, ry):
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def superellipse(cx, cy, rx, ry, n):
    return Shape(lambda x, y: abs((x - cx) / rx) ** n + abs((y - cy) / ry) ** n <= 1.0,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def rect(x0, y0, x1, y1):
    """Pixels x0..x1-1, y0..y1-1 when given integer corners."""
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def rounded_rect(x0, y0, x1, y1, r):
    def test(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape(test, (x0, y0, x1, y1))


def polygon(points):
    pts = list(points)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def test(x, y):
        inside = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside
    return Shape(test, (min(xs), min(ys), max(xs), max(ys)))


def stroke(points, r0, r1=None):
    """A thick polyline; the radius goes from r0 at the start to r1 at the end."""
    if r1 is None:
        r1 = r0
    pts = list(points)
    lengths = [0.0]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.hypot(bx - ax, by - ay))
    total = lengths[-1] or 1.0
    rmax = max(r0, r1)

    def test(x, y):
        for i in range(len(pts) - 1):
            ax, ay = pts[i]
            bx, by = pts[i + 1]
            dx, dy = bx - ax, by - ay
            len2 = dx * dx + dy * dy
            t = 0.0 if len2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2))
            qx, qy = ax + t * dx - x, ay + t * dy - y
            along = (lengths[i] + t * (lengths[i + 1] - lengths[i])) / total
            r = r0 + (r1 - r0) * along
            if qx * qx + qy * qy <= r * r:
                return True
        return False
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(test, (min(xs) - rmax, min(ys) - rmax, max(xs) + rmax, max(ys) + rmax))


def bezier(p0, p1, p2, p3=None, steps=24):
    """Points along a quadratic (or cubic, with p3) Bezier curve."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        if p3 is None:
            x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
            y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
        else:
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        out.append((x, y))
    return out


def transformed(shape, cx, cy, angle, scale=1.0, box=None):
    """shape drawn in a local frame, rotated by angle (radians) and scaled about (cx, cy)."""
    t = shape.test
    ca, sa = math.cos(angle), math.sin(angle)

    def test(x, y):
        dx, dy = (x - cx) / scale, (y - cy) / scale
        return t(cx + ca * dx + sa * dy, cy - sa * dx + ca * dy)
    if box is None:
        x0, y0, x1, y1 = shape.box
        r = max(math.hypot(px - cx, py - cy) for px in (x0, x1) for py in (y0, y1)) * scale
        box = (cx - r, cy - r, cx + r, cy + r)
    return Shape(test, box)


class Canvas:
    def __init__(self, width, height, colour):
        self.w = width
        self.h = height
        self.px = [[colour] * width for _ in range(height)]

    def mask(self, shape):
        """Set of integer pixels whose centre lies in shape."""
        x0, y0, x1, y1 = shape.box
        xa, ya = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        xb, yb = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        t = shape.test
        return {(x, y) for y in range(ya, yb) for x in range(xa, xb) if t(x + 0.5, y + 0.5)}

    def paint(self, shape_or_mask, colour):
        m = shape_or_mask if isinstance(shape_or_mask, set) else self.mask(shape_or_mask)
        for x, y in m:
            self.px[y][x] = colour
        return m

    def draw(self, shape_or_mask, fill, outline, width=2.0):
        """Fills a shape and rings its inside edge with an outline of the given width."""
        m = shape_or_mask if isinstance(shape_or_mask, set) else self.mask(shape_or_mask)
        inner = erode(m, width)
        for x, y in m:
            self.px[y][x] = fill if (x, y) in inner else outline
        return m

    def get(self, x, y):
        return self.px[y][x]

    def rows(self):
        return [list(r) for r in self.px]


def disc_offsets(radius):
    r = int(math.ceil(radius))
    return [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1)
            if 0 < dx * dx + dy * dy <= radius * radius + 1e-9]


def erode(mask, radius):
    offs = disc_offsets(radius)
    return {p for p in mask if all((p[0] + dx, p[1] + dy) in mask for dx, dy in offs)}


def dilate(mask, radius):
    offs = disc_offsets(radius)
    out = set(mask)
    for x, y in mask:
        for dx, dy in offs:
            out.add((x + dx, y + dy))
    return out


def blend(a, b, t):
    """Mixes colour a towards b by t in 0..1."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def coverage(shape, x, y, n=4):
    """Fraction of an n x n grid of samples in pixel (x, y) that lie in shape."""
    t = shape.test
    hits = 0
    for j in range(n):
        for i in range(n):
            if t(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)
