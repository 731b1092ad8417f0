"""BMP and ICO reading/writing with the standard library only.

Pixels are lists of rows, top row first; a row is a list of (r, g, b)
tuples (true colour) or of palette indices (palette pictures).
"""
import struct

FILE_HEADER = struct.Struct('<2sIHHI')
INFO_HEADER = struct.Struct('<IiiHHIIiiII')


def _row_bytes(bits, width):
    return ((bits * width + 31) // 32) * 4


def _pack_rows(rows, bits, width):
    stride = _row_bytes(bits, width)
    out = bytearray()
    for row in reversed(rows):  # BMP rows are stored bottom-up
        if bits == 24:
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
        elif bits == 8:
            line = bytearray(row)
        elif bits == 4:
            line = bytearray()
            for i in range(0, width, 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < width else 0
                line.append((hi << 4) | lo)
        elif bits == 1:
            line = bytearray((width + 7) // 8)
            for i, v in enumerate(row):
                if v:
                    line[i // 8] |= 0x80 >> (i % 8)
        else:
            raise ValueError('unsupported depth %d' % bits)
        line += bytes(stride - len(line))
        out += line
    return bytes(out)


def _palette_bytes(palette, bits):
    entries = 1 << bits
    if len(palette) > entries:
        raise ValueError('palette has %d colours, depth allows %d' % (len(palette), entries))
    out = bytearray()
    for r, g, b in list(palette) + [(0, 0, 0)] * (entries - len(palette)):
        out += bytes((b, g, r, 0))
    return bytes(out)


def _check_size(rows):
    height = len(rows)
    width = len(rows[0]) if height else 0
    if not height or not width or any(len(r) != width for r in rows):
        raise ValueError('rows must be non-empty and of equal length')
    return width, height


def encode_bmp24(rows):
    width, height = _check_size(rows)
    data = _pack_rows(rows, 24, width)
    offset = FILE_HEADER.size + INFO_HEADER.size
    return (FILE_HEADER.pack(b'BM', offset + len(data), 0, 0, offset)
            + INFO_HEADER.pack(INFO_HEADER.size, width, height, 1, 24, 0, len(data),
                               2835, 2835, 0, 0)
            + data)


def encode_bmp_indexed(rows, palette, bits):
    width, height = _check_size(rows)
    if any(v >= len(palette) for row in rows for v in row):
        raise ValueError('pixel index outside the palette')
    pal = _palette_bytes(palette, bits)
    data = _pack_rows(rows, bits, width)
    offset = FILE_HEADER.size + INFO_HEADER.size + len(pal)
    return (FILE_HEADER.pack(b'BM', offset + len(data), 0, 0, offset)
            + INFO_HEADER.pack(INFO_HEADER.size, width, height, 1, bits, 0, len(data),
                               2835, 2835, 1 << bits, 0)
            + pal + data)


def quantize(rows):
    """Turns true-colour rows into (index rows, palette), keeping first-seen order."""
    palette, index = [], {}
    out = []
    for row in rows:
        line = []
        for c in row:
            if c not in index:
                index[c] = len(palette)
                palette.append(c)
            line.append(index[c])
        out.append(line)
    return out, palette


def encode_ico(images):
    """images: list of (rows of (r,g,b) or None for transparent); 8-bit entries."""
    headers, blobs = [], []
    for rows in images:
        width, height = _check_size(rows)
        colours = [(0, 0, 0)]  # index 0 is what transparent pixels hold
        index = {(0, 0, 0): 0}
        xor_rows, and_rows = [], []
        for row in rows:
            xr, ar = [], []
            for c in row:
                if c is None:
                    xr.append(0)
                    ar.append(1)
                    continue
                if c not in index:
                    index[c] = len(colours)
                    colours.append(c)
                xr.append(index[c])
                ar.append(0)
            xor_rows.append(xr)
            and_rows.append(ar)
        pal = _palette_bytes(colours, 8)
        xor = _pack_rows(xor_rows, 8, width)
        mask = _pack_rows(and_rows, 1, width)
        # The icon header's height covers both the colour and the mask bitmaps.
        blob = (INFO_HEADER.pack(INFO_HEADER.size, width, height * 2, 1, 8, 0,
                                 len(xor) + len(mask), 0, 0, 0, 0)
                + pal + xor + mask)
        headers.append((width, height))
        blobs.append(blob)
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (w, h), blob in zip(headers, blobs):
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 8, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


def decode_bmp(data):
    """Returns (rows of (r,g,b), bits per pixel)."""
    magic, _size, _r1, _r2, offset = FILE_HEADER.unpack_from(data, 0)
    if magic != b'BM':
        raise ValueError('not a BMP')
    (hsize, width, height, _planes, bits, compression, _isz,
     _xr, _yr, used, _imp) = INFO_HEADER.unpack_from(data, FILE_HEADER.size)
    if compression != 0:
        raise ValueError('compressed BMP not supported')
    bottom_up = height > 0
    height = abs(height)
    palette = []
    if bits <= 8:
        count = used or (1 << bits)
        base = FILE_HEADER.size + hsize
        for i in range(count):
            b, g, r, _ = data[base + 4 * i: base + 4 * i + 4]
            palette.append((r, g, b))
    stride = _row_bytes(bits, width)
    rows = []
    for y in range(height):
        start = offset + y * stride
        line = data[start:start + stride]
        if bits == 24:
            row = [(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)]
        elif bits == 8:
            row = [palette[line[x]] for x in range(width)]
        elif bits == 4:
            row = [palette[(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 15] for x in range(width)]
        else:
            raise ValueError('unsupported depth %d' % bits)
        rows.append(row)
    if bottom_up:
        rows.reverse()
    return rows, bits


def read_bmp(path):
    with open(path, 'rb') as f:
        return decode_bmp(f.read())
