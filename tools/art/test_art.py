"""Run with: python3 -m unittest discover -s tools/art"""
import contextlib
import io
import math
import os
import struct
import sys
import tempfile
import unittest
import unittest.mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bmp  # noqa: E402
import build  # noqa: E402
import check_art  # noqa: E402
import faces  # noqa: E402
import geometry  # noqa: E402
import overlays  # noqa: E402
import palette  # noqa: E402
import preview  # noqa: E402
import trace  # noqa: E402
from geometry import OVERLAYS  # noqa: E402
from palette import SKIN, WHITE  # noqa: E402

# The most points the system takes in one polygon of a window region.
MAX_POINTS = 200
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def disc(cx, cy, r):
    return {(x, y) for y in range(int(cy - r) - 1, int(cy + r) + 2)
            for x in range(int(cx - r) - 1, int(cx + r) + 2)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


class BmpTest(unittest.TestCase):
    def test_round_trips_keep_pixels_and_orientation(self):
        # Odd widths exercise row padding; distinct rows catch a flipped image.
        rgb = [[(x * 40 % 256, y * 60 % 256, (x + y) * 10) for x in range(5)] for y in range(3)]
        rows, bits = bmp.decode_bmp(bmp.encode_bmp24(rgb))
        self.assertEqual((rows, bits), (rgb, 24))
        palette = [(i * 16, 255 - i * 16, 7) for i in range(16)]
        for depth in (4, 8):
            idx = [[(x + 3 * y) % 16 for x in range(7)] for y in range(3)]
            rows, bits = bmp.decode_bmp(bmp.encode_bmp_indexed(idx, palette, depth))
            self.assertEqual(bits, depth)
            self.assertEqual(rows, [[palette[i] for i in r] for r in idx])

    def test_icon_directory_and_mask(self):
        clear, red = None, (200, 0, 0)
        img = [[red if 2 <= x < 6 and 1 <= y < 7 else clear for x in range(8)] for y in range(8)]
        data = bmp.encode_ico([img])
        _, kind, count = struct.unpack_from('<HHH', data, 0)
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from('<BBBBHHII', data, 6)
        self.assertEqual((kind, count, w, h, colours, planes, bits), (1, 1, 8, 8, 0, 1, 8))
        self.assertEqual(offset + size, len(data))
        header = bmp.INFO_HEADER.unpack_from(data, offset)
        self.assertEqual((header[1], header[2], header[4]), (8, 16, 8))
        mask_start = offset + 40 + 256 * 4 + 8 * 8
        mask_rows = [data[mask_start + 4 * i: mask_start + 4 * i + 4] for i in range(8)]
        # Rows are bottom-up: the last stored row is image row 0, fully transparent.
        self.assertEqual(mask_rows[7][0], 0xFF)
        self.assertEqual(mask_rows[7 - 3][0], 0b11000011)


class RegionTest(unittest.TestCase):
    def test_rectangle_covers_pixels_left_and_above_its_far_corners(self):
        reg = trace.region([[(0, 0), (80, 0), (80, 120), (0, 120)]], 90, 130)
        self.assertEqual(reg, {(x, y) for x in range(80) for y in range(120)})

    def test_polygons_are_nonzero_each_and_combined_by_parity(self):
        outer = [(0, 0), (10, 0), (10, 10), (0, 10)]
        inner = [(3, 3), (7, 3), (7, 7), (3, 7)]
        reg = trace.region([outer, inner], 12, 12)
        self.assertNotIn((5, 5), reg)
        self.assertIn((1, 1), reg)
        # One polygon going round the same square twice stays filled under nonzero.
        twice = outer + outer
        self.assertEqual(trace.region([twice], 12, 12), trace.region([outer], 12, 12))


def picture(mask, width, height):
    """Rows of a face picture whose face is mask, on the background colour."""
    return [[SKIN if (x, y) in mask else palette.BACKGROUND for x in range(width)] for y in range(height)]


class TraceTest(unittest.TestCase):
    """The native tracer through its command, as build.py runs it."""

    def test_ring_with_island_and_diagonal_touch_is_exact(self):
        mask = disc(30, 30, 24) - disc(30, 30, 10)
        mask |= {(x, y) for x in range(60, 70) for y in range(5, 12)}
        mask.add((70, 12))  # touches the block only at a corner
        polys = trace.trace_rows(picture(mask, 80, 80))
        self.assertEqual(len(polys), 4)
        self.assertEqual(trace.disagreement(mask, polys, 80, 80), (0, 0))

    def test_big_outline_fits_point_limit_without_fringe(self):
        mask = disc(100, 100, 98) | {(x, y) for x in range(95, 105) for y in range(0, 4)}
        polys = trace.trace_rows(picture(mask, 200, 200))
        self.assertEqual(len(polys), 1)
        self.assertLessEqual(len(polys[0]), MAX_POINTS)
        fringe, cut = trace.disagreement(mask, polys, 200, 200)
        self.assertEqual(fringe, 0)
        self.assertLess(cut, 0.005 * len(mask))

    def test_keeps_the_largest_pieces_when_there_are_too_many(self):
        mask = disc(20, 20, 15)
        for k in range(5):
            mask |= {(50 + 6 * k, 5), (51 + 6 * k, 5)}
        with contextlib.redirect_stderr(io.StringIO()) as said:
            polys = trace.trace_rows(picture(mask, 90, 40))
        self.assertEqual(len(polys), 4)
        self.assertTrue(trace.region(polys[:1], 90, 40) >= disc(20, 20, 15))
        self.assertIn('left out', said.getvalue())

    def test_missing_tracer_says_to_build_the_native_preset(self):
        with unittest.mock.patch.dict(os.environ, {'DIVO_TRACE_OUTLINE': '/nonexistent/trace_outline'}):
            with self.assertRaisesRegex(trace.TracerError, 'native preset'):
                trace.trace_rows(picture({(1, 1)}, 3, 3))


class OverlayTest(unittest.TestCase):
    def test_sizes_keys_and_blending_edges(self):
        pics = overlays.all_overlays()
        for name, (w, h, transparent) in OVERLAYS.items():
            rows = pics[name]
            self.assertEqual((len(rows[0]), len(rows)), (w, h), name)
            if transparent:
                self.assertIn(rows[-1][0], (SKIN, WHITE), name)
                self.assertTrue(overlays.opaque_pixels(name, rows), name)
            else:
                # Opaque pictures cover their whole rectangle, so their ends must fade to skin.
                self.assertEqual(set(rows[0] + rows[-1]), {SKIN}, name)

    def test_checks_overlays_against_the_skin_under_the_open_mouths_corner(self):
        p = faces.FACES[0].params
        pics = overlays.all_overlays()
        pos = geometry.overlay_positions(p, 0)
        w, h = faces.FACES[0].size
        brown = palette.BROWN.skin
        corner = {name: (pos[name][0], pos[name][1] + OVERLAYS[name][1] - 1) for name in OVERLAYS}
        region = {(x, y) for y in range(h) for x in range(w)}
        # Names of the overlays found off the skin, once for their pixels, once for a corner.
        cases = [('a brown face', None, []),
                 ('a spot under the right crease', corner['Reye'], ['Reye', 'Reye']),
                 ('a spot under the open mouth', corner['Mouth1'], sorted(list(OVERLAYS) + ['Leye', 'Reye']))]
        for what, spot, off in cases:
            rows = [[brown] * w for _ in range(h)]
            if spot:
                rows[spot[1]][spot[0]] = palette.OUT
            problems = check_art.check_overlays(p, 0, rows, region, pics)
            self.assertEqual(sorted(q.split(' ')[0].rstrip(':') for q in problems), off, what)

    def test_preview_paints_opaque_backgrounds_in_the_faces_colour(self):
        p = faces.FACES[0].params
        w, h = faces.FACES[0].size
        brown = palette.BROWN.skin
        rows = [[brown] * w for _ in range(h)]
        everywhere = [[(0, 0), (w, 0), (w, h), (0, h)]]
        for expression in range(3):
            shown = preview.compose(rows, p, 0, expression, ((0, 0), (0, 0)), everywhere, overlays.all_overlays())
            self.assertNotIn(SKIN, {c for row in shown for c in row}, expression)


class PaletteTest(unittest.TestCase):
    def test_background_is_unlike_every_named_colour(self):
        # A face pixel of the background colour would be cut out of the window.
        others = {name for name, value in vars(palette).items()
                  if name.isupper() and name != 'BACKGROUND'
                  and palette.BACKGROUND in (value if isinstance(value, palette.Tone) else (value,))}
        self.assertEqual(others, set())


class EyeTest(unittest.TestCase):
    def test_offsets_hold_every_place_the_program_puts_a_pupil(self):
        # The program's rule (eyes/Pupils.cpp) with single-precision angles, for cursors near
        # and far: each offset it gives must be among pupil_offsets.
        def f32(x):
            return struct.unpack('f', struct.pack('f', x))[0]
        p = dict(Dim=5, Dim2=3, DimY=4)
        for side in (-1, 1):
            offsets = set(geometry.pupil_offsets(p, side))
            for dx in list(range(-12, 13)) + [-4000, 4000]:
                for dy in list(range(-12, 13)) + [-4000, 4000]:
                    dx = dx or 1
                    a = f32(math.atan2(dy, dx))
                    s, co = f32(math.sin(a)), f32(math.cos(a))
                    hh = min(abs(dx), p['Dim'])
                    if side * dx < 0 and hh == p['Dim']:
                        hh = p['Dim2']
                    v = int(min(abs(dy), p['DimY']) * s)
                    self.assertIn((int(hh * co), v), offsets, (side, dx, dy))

    def test_lids_take_the_faces_own_colour(self):
        # The program colours a lid with the pixel just above its box: skin, or the robot's housing.
        for number, face in enumerate(faces.FACES):
            rows = face.render(number).rows()
            for ex in geometry.eyes(face.params)[:2]:
                x, y = geometry.lid_sample(face.params, ex)
                self.assertEqual(rows[y][x], face.lid, face.name)

    def test_faces_with_expressions_show_them_on_skins_of_their_own(self):
        pics = overlays.all_overlays()
        skins = []
        for number, face in enumerate(faces.FACES):
            if face.params['Expr']:
                at = geometry.overlay_positions(face.params, number)['Mouth1']
                skins.append(overlays.skin_under('Mouth1', pics['Mouth1'], face.render(number).rows(), at))
                self.assertEqual(skins[-1], face.tone.skin, face.name)
        self.assertEqual(len(set(skins)), len(skins))


class BuildTest(unittest.TestCase):
    def test_shipped_files_are_what_the_tools_draw(self):
        with tempfile.TemporaryDirectory() as out:
            with contextlib.redirect_stdout(io.StringIO()):
                build.build(out)
            for d, _, fs in os.walk(out):
                for f in fs:
                    rel = os.path.relpath(os.path.join(d, f), out)
                    made, shipped = read(os.path.join(out, rel)), read(os.path.join(ROOT, rel))
                    self.assertEqual(made, shipped, rel)
                    if rel.endswith('.ini'):
                        # Every line ends in CRLF, or older Notepad shows the file as one line.
                        self.assertNotIn(b'\n', made.replace(b'\r\n', b''), rel)
                        self.assertNotIn(b'\r', made.replace(b'\r\n', b''), rel)

    def test_build_is_repeatable_and_passes_the_checks(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            with contextlib.redirect_stdout(io.StringIO()):
                for root in (a, b):
                    build.build(root)
                result = check_art.main(a)
            files = sorted(os.path.relpath(os.path.join(d, f), a)
                           for d, _, fs in os.walk(a) for f in fs)
            self.assertIn(os.path.join('data', 'glimsy.ini'), files)
            for f in files:
                with open(os.path.join(a, f), 'rb') as fa, open(os.path.join(b, f), 'rb') as fb:
                    self.assertEqual(fa.read(), fb.read(), f)
            self.assertEqual(result, 0)

    def test_ini_round_trips_polygons(self):
        class F:
            name = 'Blob'
            params = dict(Sep=7, CenterX=40, CenterY=30, Dim=3, Dim2=2, DimY=3, PupW=4, PupH=5,
                          Expr=1, EyeW=12, EyeH=13)
        polys = [[(0, 0), (9, 0), (9, 9)], [(2, 2), (3, 2), (3, 3), (2, 3)]]
        with tempfile.NamedTemporaryFile('w', suffix='.ini', delete=False, newline='') as f:
            f.write(build.ini_text([(F, polys)]))
        try:
            cp = check_art.read_ini(f.name)
            self.assertEqual(cp['Settings']['Names'], 'Blob')
            p, back, problems = check_art.parse_face(cp, 'Blob')
            self.assertEqual((back, problems, p['Sep'], p['EyeH']), (polys, [], 7, 13))
        finally:
            os.unlink(f.name)


if __name__ == '__main__':
    unittest.main()
