#!/usr/bin/env python3
"""A small JPEG encoder for fixtures ImageMagick can't make: restart intervals, and progressive
scans by spectral selection alone. Usage: encode.py in.ppm out.jpg [--restart N] [--h H --v V]
[--progressive] [--separate] [--grey]. --separate gives a sequential scan for each component. Huffman codes are all of one length per table, the quantisers flat."""
import argparse
import math


def read_ppm(path):
    data = open(path, 'rb').read()
    parts, at = [], 0
    while len(parts) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        parts.append(data[start:at])
    w, h = int(parts[1]), int(parts[2])
    pixels = data[at + 1:at + 1 + 3 * w * h]
    return w, h, [tuple(pixels[3 * i:3 * i + 3]) for i in range(w * h)]


def planes_of(w, h, pixels, grey):
    y = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in pixels]
    if grey:
        return [y]
    cb = [128 - 0.168736 * r - 0.331264 * g + 0.5 * b for r, g, b in pixels]
    cr = [128 + 0.5 * r - 0.418688 * g - 0.081312 * b for r, g, b in pixels]
    return [y, cb, cr]


def sample(plane, w, h, fx, fy, cw, ch):
    """The plane averaged over fx x fy cells and padded by repetition to cw x ch."""
    out = []
    for y in range(ch):
        for x in range(cw):
            total, n = 0.0, 0
            for dy in range(fy):
                for dx in range(fx):
                    px, py = min(w - 1, x * fx + dx), min(h - 1, y * fy + dy)
                    total += plane[py * w + px]
                    n += 1
            out.append(total / n)
    return out


ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
Q = 3


def fdct(block):
    out = [0] * 64
    for v in range(8):
        for u in range(8):
            s = sum(COS[u][x] * COS[v][y] * (block[y * 8 + x] - 128) for y in range(8) for x in range(8))
            cu, cv = (math.sqrt(0.5) if u == 0 else 1), (math.sqrt(0.5) if v == 0 else 1)
            out[v * 8 + u] = round(cu * cv * s / 4 / Q)
    return [out[ZIGZAG[k]] for k in range(64)]


def category(v):
    return 0 if v == 0 else abs(v).bit_length()


def bits_of(v, s):
    return v if v >= 0 else v + (1 << s) - 1


class Writer:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = self.acc << 1 | (value >> i & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def align(self):
        while self.n:
            self.put(1, 1)


def table(symbols):
    """Codes of one length for the symbols used, none of them all ones."""
    symbols = sorted(set(symbols)) or [0]
    length = 1
    while len(symbols) > (1 << length) - 1:
        length += 1
    return length, {s: (i, length) for i, s in enumerate(symbols)}, symbols


def segment(marker, body):
    return bytes([0xFF, marker]) + (len(body) + 2).to_bytes(2, 'big') + bytes(body)


def main():
    p = argparse.ArgumentParser()
    p.add_argument('src')
    p.add_argument('dst')
    p.add_argument('--restart', type=int, default=0)
    p.add_argument('--h', type=int, default=1)
    p.add_argument('--v', type=int, default=1)
    p.add_argument('--progressive', action='store_true')
    p.add_argument('--separate', action='store_true')
    p.add_argument('--grey', action='store_true')
    a = p.parse_args()
    w, h, pixels = read_ppm(a.src)
    planes = planes_of(w, h, pixels, a.grey)
    factors = [(a.h, a.v)] + [(1, 1)] * (len(planes) - 1)
    if a.grey:
        factors = [(1, 1)]
    hmax, vmax = max(f[0] for f in factors), max(f[1] for f in factors)
    mx, my = -(-w // (8 * hmax)), -(-h // (8 * vmax))
    comps = []
    for plane, (fh, fv) in zip(planes, factors):
        cw, ch = mx * fh * 8, my * fv * 8
        s = sample(plane, w, h, hmax // fh, vmax // fv, cw, ch)
        blocks = {}
        for by in range(my * fv):
            for bx in range(mx * fh):
                blocks[bx, by] = fdct([s[(by * 8 + y) * cw + bx * 8 + x] for y in range(8) for x in range(8)])
        comps.append({'h': fh, 'v': fv, 'blocks': blocks,
                      'coded': (-(-(-(-w * fh // hmax)) // 8), -(-(-(-h * fv // vmax)) // 8))})

    # Each scan: (components, Ss, Se); the order of its blocks.
    def interleaved_units():
        for y in range(my):
            for x in range(mx):
                yield [(c, (x * comps[c]['h'] + dx, y * comps[c]['v'] + dy))
                       for c in range(len(comps)) for dy in range(comps[c]['v']) for dx in range(comps[c]['h'])]

    def single_units(c):
        cx, cy = comps[c]['coded']
        for y in range(cy):
            for x in range(cx):
                yield [(c, (x, y))]

    if a.progressive:
        scans = [(list(range(len(comps))), 0, 0)] + [([c], 1, 63) for c in range(len(comps))]
    elif a.separate:
        scans = [([c], 0, 63) for c in range(len(comps))]
    else:
        scans = [(list(range(len(comps))), 0, 63)]
    head = bytearray(b'\xff\xd8')
    head += segment(0xE0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')
    head += segment(0xDB, bytes([0]) + bytes([Q] * 64))
    frame = bytearray([8]) + h.to_bytes(2, 'big') + w.to_bytes(2, 'big') + bytes([len(comps)])
    for i, c in enumerate(comps):
        frame += bytes([i + 1, c['h'] << 4 | c['v'], 0])
    head += segment(0xC2 if a.progressive else 0xC0, frame)
    if a.restart:
        head += segment(0xDD, a.restart.to_bytes(2, 'big'))
    body = bytearray()
    for scan_comps, ss, se in scans:
        units = list(interleaved_units() if len(scan_comps) > 1 else single_units(scan_comps[0]))
        # The symbols first, for the tables; then the bits.
        events = []
        preds = [0] * len(comps)
        for i, unit in enumerate(units):
            if a.restart and i and i % a.restart == 0:
                events.append(('rst', (i // a.restart - 1) % 8))
                preds = [0] * len(comps)
            for c, at in unit:
                zz = comps[c]['blocks'][at]
                if ss == 0:
                    d = zz[0] - preds[c]
                    preds[c] = zz[0]
                    events.append(('dc', c, category(d), d))
                if se > 0:
                    run = 0
                    for k in range(1, 64):
                        if zz[k] == 0:
                            run += 1
                            continue
                        while run > 15:
                            events.append(('ac', c, 0xF0, 0))
                            run -= 16
                        s = category(zz[k])
                        events.append(('ac', c, run << 4 | s, zz[k]))
                        run = 0
                    if run:
                        events.append(('ac', c, 0x00, 0))
        tables = {}
        for kind in ('dc', 'ac'):
            tables[kind] = table([e[2] for e in events if e[0] == kind])
        for kind, slot in (('dc', 0), ('ac', 1)):
            if any(e[0] == kind for e in events):
                length, _, symbols = tables[kind]
                counts = [0] * 16
                counts[length - 1] = len(symbols)
                body += segment(0xC4, bytes([slot << 4]) + bytes(counts) + bytes(symbols))
        sos = bytearray([len(scan_comps)])
        for c in scan_comps:
            sos += bytes([c + 1, 0x00])
        sos += bytes([ss, se, 0])
        body += segment(0xDA, sos)
        wr = Writer()
        for e in events:
            if e[0] == 'rst':
                wr.align()
                wr.out += bytes([0xFF, 0xD0 + e[1]])
                continue
            code, length = tables[e[0]][1][e[2]]
            wr.put(code, length)
            s = e[2] & 15
            if s:
                wr.put(bits_of(e[3], s), s)
        wr.align()
        body += wr.out
    open(a.dst, 'wb').write(bytes(head) + bytes(body) + b'\xff\xd9')


main()
