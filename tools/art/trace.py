"""Turns a set of face pixels into at most 4 window-outline polygons.

Boundaries are followed along pixel corners with the face on the right-hand
side (screen coordinates, y down), then shortened by a Douglas-Peucker pass
whose chords must keep every neighbouring background pixel outside, so the
window never shows a fringe of background. A pixel is inside a polygon when its
top-left corner is, left and top edges counting as inside: the rule of the
system's window regions.
"""
import math

MAX_POLYGONS = 4
MAX_POINTS = 200
# A pixel's sample point: its top-left corner nudged right and, far less, down, which
# decides a chord through the corner as the system's rule does.
NUDGE_X, NUDGE_Y = 1e-4, 1e-8
MARGIN = 1e-9

_RIGHT = {(1, 0): (0, 1), (0, 1): (-1, 0), (-1, 0): (0, -1), (0, -1): (1, 0)}


def boundary_loops(mask):
    """Closed corner-to-corner loops (lists of unit-step vertices) around a pixel set."""
    out_edges = {}
    for x, y in mask:
        if (x, y - 1) not in mask:
            out_edges.setdefault((x, y), []).append((1, 0))
        if (x + 1, y) not in mask:
            out_edges.setdefault((x + 1, y), []).append((0, 1))
        if (x, y + 1) not in mask:
            out_edges.setdefault((x + 1, y + 1), []).append((-1, 0))
        if (x - 1, y) not in mask:
            out_edges.setdefault((x, y + 1), []).append((0, -1))
    seen = set()
    loops = []
    for v0 in sorted(out_edges):
        for d0 in sorted(out_edges[v0]):
            if (v0, d0) in seen:
                continue
            loop = []
            v, d = v0, d0
            while (v, d) not in seen:
                seen.add((v, d))
                loop.append(v)
                v = (v[0] + d[0], v[1] + d[1])
                choices = out_edges[v]
                # At a diagonal touch keep hugging the face, so face pixels stay 4-connected.
                d = _RIGHT[d] if _RIGHT[d] in choices else choices[0]
            loops.append(loop)
    return loops


def signed_area(poly):
    s = 0
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return s / 2.0


def _corners(loop):
    n = len(loop)
    out = []
    for i in range(n):
        a, b, c = loop[i - 1], loop[i], loop[(i + 1) % n]
        if (b[0] - a[0], b[1] - a[1]) != (c[0] - b[0], c[1] - b[1]):
            out.append(i)
    return out


def _side(a, b, p):
    """Signed distance of p from segment a-b; positive on the right (face) side."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    cross = dx * (p[1] - a[1]) - dy * (p[0] - a[0])
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (length * length)
    if 0.0 <= t <= 1.0:
        return cross / length
    q = a if t < 0 else b
    dist = math.hypot(p[0] - q[0], p[1] - q[1])
    return dist if cross >= 0 else -dist


def simplify(loop, cut_tol, starts=8):
    """Corner subset of loop; chords keep background pixels out and lose face pixels
    by at most cut_tol pixels. Fewest such chords, tried from a few starting corners."""
    n = len(loop)
    corners = _corners(loop)
    if len(corners) <= 4:
        return [loop[i] for i in corners]
    # The sample points of the pixels on both sides of every unit edge, indexed by the
    # edge's start vertex.
    face_c, back_c = [], []
    for i in range(n):
        (x0, y0), (x1, y1) = loop[i], loop[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        for out, (cx, cy) in ((face_c, (mx - 0.5 * dy, my + 0.5 * dx)), (back_c, (mx + 0.5 * dy, my - 0.5 * dx))):
            out.append((math.floor(cx) + NUDGE_X, math.floor(cy) + NUDGE_Y))

    def fits(ia, ib):
        a, b = loop[ia % n], loop[ib % n]
        if a == b:
            return False
        for k in range(ia, ib):
            if _side(a, b, back_c[k % n]) > -MARGIN:
                return False
            if _side(a, b, face_c[k % n]) < MARGIN - cut_tol:
                return False
        return True

    m = len(corners)
    unrolled = corners + [c + n for c in corners] + [corners[0] + 2 * n]
    # Chords from each corner; convex and concave corners alternate, so look past a few misses.
    reach = []
    for i in range(2 * m):
        ks, k, misses = [i + 1], i + 2, 0
        while k <= min(i + m, 2 * m) and misses < 6:
            if fits(unrolled[i], unrolled[k]):
                ks.append(k)
                misses = 0
            else:
                misses += 1
            k += 1
        reach.append(ks)
    best = None
    for s in range(0, m, max(1, m // starts)):
        # Fewest chords from corner s round to itself.
        dist = {s: 0}
        back = {}
        for i in range(s, s + m):
            if i not in dist:
                continue
            for k in reach[i]:
                if k <= s + m and dist.get(k, m + 1) > dist[i] + 1:
                    dist[k] = dist[i] + 1
                    back[k] = i
        path, k = [], s + m
        while k != s:
            k = back[k]
            path.append(unrolled[k] % n)
        if best is None or len(path) < len(best):
            best = path[::-1]
    return [loop[i] for i in best]


def trace(mask, max_polygons=MAX_POLYGONS, max_points=MAX_POINTS):
    """Polygons for a pixel set: outer boundaries and hole boundaries, biggest first."""
    loops = boundary_loops(mask)
    loops.sort(key=lambda l: (-abs(signed_area(l)), min(l)))
    loops = loops[:max_polygons]
    polys = []
    for loop in loops:
        for cut_tol in (0.0, 0.2, 0.35, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0):
            poly = simplify(loop, cut_tol)
            if len(poly) <= max_points:
                break
        else:
            raise ValueError('outline too complex for %d points' % max_points)
        polys.append(poly)
    return polys


def region(polys, width, height):
    """Pixels covered by an odd number of polygons, each filled by the nonzero rule; a
    pixel counts when its top-left corner is inside, left and top edges included."""
    inside = set()
    for poly in polys:
        cover = set()
        n = len(poly)
        for y in range(height):
            yc = y
            cross = []
            for i in range(n):
                (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
                if (y0 <= yc) != (y1 <= yc):
                    cross.append((x0 + (yc - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
            if not cross:
                continue
            cross.sort()
            wind, j = 0, 0
            for x in range(width):
                while j < len(cross) and cross[j][0] <= x:
                    wind += cross[j][1]
                    j += 1
                if wind:
                    cover.add((x, y))
        inside ^= cover
    return inside


def disagreement(mask, polys, width, height):
    """(background pixels inside, face pixels outside) for traced polygons."""
    reg = region(polys, width, height)
    return len(reg - mask), len(mask - reg)
