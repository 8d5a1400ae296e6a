#!/usr/bin/env python3
"""Draws the 18 x 12 flag icons of the CDDB site list as 32-bit PNGs.

Run it in this folder after changing a flag; the PNGs are committed. Shapes are
described in flag units (0..18 across, 0..12 down) and sampled 4 x 4 per pixel.
"""
import math
import struct
import zlib

W, H, SS = 18, 12, 4


def hexrgb(code):
    return tuple(int(code[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


def stripes_h(*colours):
    band = H / len(colours)
    return lambda x, y: hexrgb(colours[min(int(y / band), len(colours) - 1)])


def stripes_v(*colours):
    band = W / len(colours)
    return lambda x, y: hexrgb(colours[min(int(x / band), len(colours) - 1)])


def inside(poly, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def line_distance(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    return abs(dy * (x - x1) - dx * (y - y1)) / math.hypot(dx, dy)


def union_jack(x, y, w=W, h=H):
    u, v = x * W / w, y * H / h
    if abs(u - 9) < 1.0 or abs(v - 6) < 1.0:
        return hexrgb('#C8102E')
    if abs(u - 9) < 1.8 or abs(v - 6) < 1.8:
        return hexrgb('#FFFFFF')
    d = min(line_distance(u, v, 0, 0, 18, 12), line_distance(u, v, 18, 0, 0, 12))
    if d < 0.45:
        return hexrgb('#C8102E')
    if d < 1.2:
        return hexrgb('#FFFFFF')
    return hexrgb('#012169')


def australia(x, y):
    if x < 9 and y < 6:
        return union_jack(x, y, 9, 6)
    stars = [(4.5, 9.2, 1.1), (13.5, 2.2, 0.6), (11.5, 5.5, 0.6), (15.5, 5.0, 0.6), (13.5, 9.8, 0.6)]
    if any(math.hypot(x - sx, y - sy) < r for sx, sy, r in stars):
        return hexrgb('#FFFFFF')
    return hexrgb('#012169')


LEAF = [(9, 2.2), (9.8, 3.8), (10.9, 3.4), (10.5, 5.6), (11.8, 4.7), (12.1, 5.5), (11.4, 6.9), (12, 7.3),
        (9.3, 8.4), (9.4, 10), (8.6, 10), (8.7, 8.4), (6, 7.3), (6.6, 6.9), (5.9, 5.5), (6.2, 4.7), (7.5, 5.6),
        (7.1, 3.4), (8.2, 3.8)]


def canada(x, y):
    if x < 4.5 or x >= 13.5 or inside(LEAF, x, y):
        return hexrgb('#D80621')
    return hexrgb('#FFFFFF')


def usa(x, y):
    if x < 7.2 and y < 7:
        for r in range(3):
            for c in range(3):
                if math.hypot(x - (1.2 + c * 2.4), y - (1.1 + r * 2.1)) < 0.5:
                    return hexrgb('#FFFFFF')
        return hexrgb('#3C3B6E')
    return hexrgb('#B22234' if int(y) % 2 == 0 else '#FFFFFF')


def central(x, y):
    d = math.hypot(x - 9, y - 6)
    if d < 4.6:
        on_line = abs(d - 4.3) < 0.3 or abs(x - 9) < 0.25 or abs(y - 6) < 0.25 or \
            abs(math.hypot((x - 9) / 2.0, (y - 6) / 4.6) - 1) < 0.08
        return hexrgb('#FFFFFF' if on_line else '#4FA3E0')
    return hexrgb('#1F4E8C')


FLAGS = {
    'central': central,
    'at': stripes_h('#ED2939', '#FFFFFF', '#ED2939'),
    'au': australia,
    'bg': stripes_h('#FFFFFF', '#00966E', '#D62612'),
    'ca': canada,
    'de': stripes_h('#000000', '#DD0000', '#FFCE00'),
    'es': lambda x, y: hexrgb('#F1BF00' if 3 <= y < 9 else '#AA151B'),
    'lu': stripes_h('#EF3340', '#FFFFFF', '#00A3E0'),
    'uk': union_jack,
    'us': usa,
}


def render(shape):
    rows = []
    for py in range(H):
        row = bytearray([0])  # filter type: none
        for px in range(W):
            total = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    colour = shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    total = [t + c for t, c in zip(total, colour)]
            row += bytes(round(t / (SS * SS)) for t in total)
        rows.append(bytes(row))
    return b''.join(rows)


def png(raw):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    for name, shape in FLAGS.items():
        with open(name + '.png', 'wb') as out:
            out.write(png(render(shape)))
