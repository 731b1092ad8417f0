"""A face picture's window outline, traced by the program's own tracer (the trace_outline
command of the native build, tools/trace_outline.cpp), and how far it is from the picture.

A pixel is inside a polygon when its top-left corner is, left and top edges counting as
inside: the rule of the system's window regions.
"""
import os
import subprocess
import sys
import tempfile

import bmp

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


class TracerError(Exception):
    pass


def tracer():
    """The trace_outline command: $DIVO_TRACE_OUTLINE, else the native preset's build."""
    path = os.environ.get('DIVO_TRACE_OUTLINE') or os.path.join(ROOT, 'build', 'native', 'tools', 'trace_outline')
    if not os.path.isfile(path):
        raise TracerError('the outline tracer %s is missing: build the native preset first '
                          '(cmake --preset native && cmake --build --preset native) '
                          'or set DIVO_TRACE_OUTLINE' % path)
    return path


def parse_section(text):
    """Polygons from the NumRegs, NumPoints and PointList lines of a face section."""
    keys = dict(line.split('=', 1) for line in text.splitlines() if '=' in line)
    counts = [int(c) for c in keys['NumPoints'].split(',')]
    values = [int(v) for v in keys['PointList'].split(',')]
    points = list(zip(values[::2], values[1::2]))
    polys, start = [], 0
    for n in counts:
        polys.append(points[start:start + n])
        start += n
    return polys


def trace_file(path):
    """Polygons for a face picture (BMP) whose background is its bottom-left pixel's colour."""
    run = subprocess.run([tracer(), path], capture_output=True, text=True)
    if run.returncode != 0:
        raise TracerError('trace_outline %s failed: %s' % (path, run.stderr.strip()))
    sys.stderr.write(run.stderr)
    return parse_section(run.stdout)


def trace_rows(rows):
    """Polygons for a picture given as rows of (r, g, b)."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, 'face.bmp')
        bmp.write(path, bmp.encode_bmp24(rows))
        return trace_file(path)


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
