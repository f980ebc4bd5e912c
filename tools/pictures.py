"""Small pictures painted in code: the blood stains' textures and the HUD's item pictures.

Used by tools/rooms.py (stains) and tools/props.py (item pictures). Everything is seeded, so every run
paints the same bytes. No third-party modules: PNG files are written with zlib and struct.

Stain textures follow the wipe's rules: no pixel is (0, 0, 0, 0), so every pixel the sponge rubs away
counts towards the stain's threshold. Around the stain the smear fades out to alpha 1/255, which does not
show, so the quad never shows as a square; the outer frame of the picture is never painted.
"""

import math
import random
import struct
import zlib


def png(width, height, pixels):
    """PNG bytes of an RGBA picture; `pixels` is rows top first, each a list of (r, g, b, a) 0..255."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def read_png(data):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG (what the game's screenshots are); rows top
    first, each a bytes object of width * channels. Raises ValueError on anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _c, _f, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if width is None:
        raise ValueError("no IHDR chunk")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = prev[i], prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def busy_share(width, height, channels, rows, block=16, threshold=3.0):
    """The share of block x block squares of a picture whose luminance (0..255, Rec. 601 weights) has a
    standard deviation above `threshold`: how much of a frame is not flat colour."""
    busy = total = 0
    for by in range(0, height - block + 1, block):
        for bx in range(0, width - block + 1, block):
            s = s2 = 0.0
            for y in range(by, by + block):
                row = rows[y]
                for x in range(bx, bx + block):
                    i = x * channels
                    lum = 0.299 * row[i] + 0.587 * row[i + 1] + 0.114 * row[i + 2]
                    s += lum
                    s2 += lum * lum
            n = block * block
            var = max(0.0, s2 / n - (s / n) ** 2)
            busy += var > threshold * threshold
            total += 1
    return busy / total if total else 0.0


def clamp(v, lo=0, hi=255):
    return max(lo, min(hi, int(round(v))))


class Canvas:
    """A float RGBA canvas (0..1), top row first; shapes are painted with soft edges."""

    def __init__(self, size, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w = self.h = size
        self.px = [[list(fill) for _ in range(size)] for _ in range(size)]

    def blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y][x]
        a = colour[3] * min(1.0, cover)
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def blob(self, cx, cy, radius, colour, rng, wobble=0.25, lobes=7):
        """A splash: a circle whose radius wobbles around it."""
        phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
        amps = [rng.uniform(0, wobble) for _ in range(3)]
        freqs = [lobes, lobes * 2 + 1, 3]
        r_max = radius * (1 + sum(amps)) + 2
        for y in range(int(cy - r_max), int(cy + r_max) + 1):
            for x in range(int(cx - r_max), int(cx + r_max) + 1):
                dx, dy = x - cx, y - cy
                d = math.hypot(dx, dy)
                ang = math.atan2(dy, dx)
                edge = radius * (1 + sum(a * math.sin(f * ang + p) for a, f, p in zip(amps, freqs, phases)))
                self.blend(x, y, colour, edge - d + 0.5)

    def ellipse(self, cx, cy, rx, ry, colour, angle=0.0):
        c, s = math.cos(angle), math.sin(angle)
        r = max(rx, ry) + 2
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                dx, dy = x - cx, y - cy
                u, v = dx * c + dy * s, -dx * s + dy * c
                d = math.hypot(u / rx, v / ry)
                self.blend(x, y, colour, (1 - d) * min(rx, ry) + 0.5)

    def line(self, x0, y0, x1, y1, width0, width1, colour):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 1.5) + 1
        for i in range(n + 1):
            t = i / n
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, max(0.6, width0 + (width1 - width0) * t),
                         max(0.6, width0 + (width1 - width0) * t), colour)

    def to_png(self):
        rows = [[(clamp(r * 255), clamp(g * 255), clamp(b * 255), clamp(a * 255)) for r, g, b, a in row]
                for row in self.px]
        return png(self.w, self.h, rows)


# ---------------------------------------------------------------------------------------------------------
# Blood
# ---------------------------------------------------------------------------------------------------------

DARK = (0.36, 0.02, 0.03)
FRESH = (0.58, 0.04, 0.05)
SMEAR = (0.48, 0.06, 0.06)
# The alpha of the picture around the stain: 1/255, unseen.
FAINT = 1 / 255


def _smear(size, rng, strength):
    """The faint smear under every stain: a round patch fading out well inside the picture; outside it
    every pixel has alpha 1/255 (unseen, but still counted when the sponge clears it)."""
    c = Canvas(size)
    cells = [[rng.random() for _ in range(9)] for _ in range(9)]
    for y in range(size):
        for x in range(size):
            u, v = x / size * 8, y / size * 8
            i, j = int(u), int(v)
            fu, fv = u - i, v - j
            n = (cells[j][i] * (1 - fu) * (1 - fv) + cells[j][i + 1] * fu * (1 - fv)
                 + cells[j + 1][i] * (1 - fu) * fv + cells[j + 1][i + 1] * fu * fv)
            d = math.hypot(x / (size - 1) * 2 - 1, y / (size - 1) * 2 - 1)  # round, so no corner shows
            fade = max(0.0, min(1.0, (0.85 - d) / 0.45)) ** 1.5
            a = max(FAINT, (strength * (0.55 + 0.6 * n)) * fade)
            c.px[y][x] = [SMEAR[0], SMEAR[1], SMEAR[2], min(a, 0.95)]
    return c


def _drops(c, rng, count, cx, cy, spread, rmin, rmax):
    """Drops of radius rmin..rmax (pixels of a 128-pixel picture, scaled with the picture)."""
    k = c.w / 128
    rmin, rmax = rmin * k, rmax * k
    for _ in range(count):
        ang = rng.uniform(0, 2 * math.pi)
        dist = spread * math.sqrt(rng.random())
        c.blob(cx + math.cos(ang) * dist, cy + math.sin(ang) * dist, rng.uniform(rmin, rmax),
               FRESH + (0.95,), rng, wobble=0.15, lobes=5)


def _clear_frame(c):
    """Fades everything painted near the picture's border out to FAINT: the outer 1/32 of each side
    holds nothing that shows (a shape reaching there fades out over the next 1/16 rather than being cut
    by the quad's edge)."""
    frame = c.w / 32 + 1
    ramp = c.w / 16
    for y in range(c.h):
        for x in range(c.w):
            edge = min(x, y, c.w - 1 - x, c.h - 1 - y)
            keep = max(0.0, min(1.0, (edge - frame) / ramp))
            p = c.px[y][x]
            p[3] = FAINT + max(0.0, p[3] - FAINT) * keep


def splatter(size, seed, kind):
    """A stain texture of one kind (see _paint), with nothing that shows near its border."""
    c = _paint(size, seed, kind)
    _clear_frame(c)
    return c


def _paint(size, seed, kind):
    """A stain texture of one kind: "splash" (a puddle with drops), "hand" (a hand print on a surface),
    "drips" (a splash on a wall running down), "steps" (footprints on a smeared floor)."""
    rng = random.Random(seed)
    s = size
    k = s / 128  # the pixel sizes below are those of a 128-pixel picture
    if kind == "steps":
        c = _smear(s, rng, 0.32)
        # Two lines of shoe prints walking up the picture.
        for k in range(4):
            left = k % 2 == 0
            cx = s * (0.38 if left else 0.62) + rng.uniform(-3, 3) * k
            cy = s * (0.84 - k * 0.22)
            ang = rng.uniform(-0.15, 0.15)
            c.ellipse(cx, cy - s * 0.035, s * 0.075, s * 0.1, DARK + (0.92,), ang)  # the sole
            c.ellipse(cx, cy + s * 0.09, s * 0.06, s * 0.055, DARK + (0.92,), ang)  # the heel
        _drops(c, rng, 10, s * 0.5, s * 0.5, s * 0.42, 1.5, 3.5)
        c.blob(s * 0.5, s * 0.93, s * 0.12, FRESH + (0.85,), rng)
        return c
    c = _smear(s, rng, 0.38)
    if kind == "drips":
        c.blob(s * 0.5, s * 0.36, s * 0.22, DARK + (0.97,), rng, wobble=0.3)
        for _ in range(6):
            x = s * 0.5 + rng.uniform(-0.2, 0.2) * s
            y0 = s * 0.42
            y1 = y0 + rng.uniform(0.2, 0.5) * s
            w = rng.uniform(1.8, 3.6) * k
            c.line(x, y0, x + rng.uniform(-1.5, 1.5) * k, y1, w, w * 0.7, DARK + (0.95,))
            c.ellipse(x, y1, w * 1.3, w * 1.6, DARK + (0.95,))
        _drops(c, rng, 14, s * 0.5, s * 0.36, s * 0.38, 1.2, 3.5)
        return c
    if kind == "hand":
        c.blob(s * 0.5, s * 0.62, s * 0.2, DARK + (0.96,), rng, wobble=0.12)  # the palm
        for i, (dx, length) in enumerate(((-0.2, 0.2), (-0.09, 0.27), (0.03, 0.29), (0.14, 0.25))):
            x0, y0 = s * (0.5 + dx * 0.8), s * 0.48
            c.line(x0, y0, x0 + dx * s * 0.35, y0 - length * s, s * 0.045, s * 0.04, DARK + (0.96,))
        c.line(s * 0.66, s * 0.66, s * 0.86, s * 0.5, s * 0.05, s * 0.04, DARK + (0.96,))  # the thumb
        _drops(c, rng, 12, s * 0.5, s * 0.55, s * 0.42, 1.2, 3.0)
        return c
    # "splash": a puddle, smaller splashes and drops around it.
    c.blob(s * 0.5, s * 0.5, s * 0.24, DARK + (0.97,), rng, wobble=0.3)
    c.blob(s * 0.47, s * 0.48, s * 0.15, FRESH + (0.9,), rng, wobble=0.2)
    for _ in range(5):
        ang = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.25, 0.36) * s
        c.blob(s * 0.5 + math.cos(ang) * d, s * 0.5 + math.sin(ang) * d, rng.uniform(0.04, 0.07) * s,
               DARK + (0.95,), rng, wobble=0.12, lobes=3)
    _drops(c, rng, 18, s * 0.5, s * 0.5, s * 0.44, 1.2, 3.2)
    return c


# ---------------------------------------------------------------------------------------------------------
# Item pictures for the HUD's bin (transparent around the item)
# ---------------------------------------------------------------------------------------------------------


def fly_picture(size=64):
    rng = random.Random(5)
    c = Canvas(size)
    s = size
    wing = (0.82, 0.90, 0.98, 0.75)
    c.ellipse(s * 0.32, s * 0.36, s * 0.2, s * 0.11, wing, -0.5)
    c.ellipse(s * 0.68, s * 0.36, s * 0.2, s * 0.11, wing, 0.5)
    for side in (-1, 1):
        for k in range(3):
            y = s * (0.5 + k * 0.08)
            c.line(s * 0.5, y, s * (0.5 + side * 0.3), y + s * 0.12, 1.2, 0.8, (0.08, 0.08, 0.08, 1.0))
    c.ellipse(s * 0.5, s * 0.58, s * 0.13, s * 0.2, (0.12, 0.14, 0.12, 1.0))
    c.ellipse(s * 0.5, s * 0.32, s * 0.1, s * 0.09, (0.1, 0.1, 0.1, 1.0))
    c.ellipse(s * 0.43, s * 0.3, s * 0.05, s * 0.05, (0.7, 0.08, 0.06, 1.0))
    c.ellipse(s * 0.57, s * 0.3, s * 0.05, s * 0.05, (0.7, 0.08, 0.06, 1.0))
    del rng
    return c


def can_picture(size=64):
    c = Canvas(size)
    s = size
    red = (0.82, 0.12, 0.12, 1.0)
    for y in range(int(s * 0.2), int(s * 0.84)):
        for x in range(int(s * 0.3), int(s * 0.7)):
            shade = 0.75 + 0.35 * math.sin((x - s * 0.3) / (s * 0.4) * math.pi)
            c.blend(x, y, (red[0] * shade, red[1] * shade, red[2] * shade, 1.0), 1.0)
    c.ellipse(s * 0.5, s * 0.2, s * 0.2, s * 0.05, (0.8, 0.8, 0.82, 1.0))
    c.ellipse(s * 0.5, s * 0.84, s * 0.2, s * 0.05, (0.6, 0.1, 0.1, 1.0))
    for y in range(int(s * 0.44), int(s * 0.56)):
        for x in range(int(s * 0.3), int(s * 0.7)):
            c.blend(x, y, (0.97, 0.95, 0.9, 1.0), 1.0)
    return c


def paper_picture(size=64):
    rng = random.Random(11)
    c = Canvas(size)
    s = size
    c.blob(s * 0.5, s * 0.5, s * 0.3, (0.93, 0.93, 0.9, 1.0), rng, wobble=0.15, lobes=6)
    for _ in range(7):
        x0, y0 = s * rng.uniform(0.3, 0.7), s * rng.uniform(0.3, 0.7)
        c.line(x0, y0, x0 + s * rng.uniform(-0.15, 0.15), y0 + s * rng.uniform(-0.15, 0.15), 0.8, 0.6,
               (0.6, 0.62, 0.65, 0.9))
    return c


def carton_picture(size=64):
    c = Canvas(size)
    s = size
    orange = (0.95, 0.6, 0.16, 1.0)
    for y in range(int(s * 0.3), int(s * 0.86)):
        for x in range(int(s * 0.3), int(s * 0.7)):
            c.blend(x, y, orange, 1.0)
    # The folded roof, a lighter triangle, and the straw.
    for y in range(int(s * 0.18), int(s * 0.3)):
        half = (y - s * 0.18) / (s * 0.12) * s * 0.2
        for x in range(int(s * 0.5 - half), int(s * 0.5 + half)):
            c.blend(x, y, (0.99, 0.75, 0.35, 1.0), 1.0)
    c.line(s * 0.58, s * 0.24, s * 0.66, s * 0.06, 1.4, 1.4, (0.3, 0.62, 0.3, 1.0))
    c.ellipse(s * 0.5, s * 0.58, s * 0.13, s * 0.13, (0.3, 0.62, 0.3, 1.0))
    return c


def cup_picture(size=64):
    c = Canvas(size)
    s = size
    for y in range(int(s * 0.22), int(s * 0.84)):
        t = (y - s * 0.22) / (s * 0.62)
        half = s * (0.2 - 0.05 * t)
        for x in range(int(s * 0.5 - half), int(s * 0.5 + half)):
            brown = 0.45 < t < 0.7
            c.blend(x, y, (0.55, 0.36, 0.22, 1.0) if brown else (0.95, 0.95, 0.93, 1.0), 1.0)
    c.ellipse(s * 0.5, s * 0.22, s * 0.21, s * 0.045, (0.85, 0.85, 0.83, 1.0))
    return c


def peel_picture(size=64):
    c = Canvas(size)
    s = size
    yellow = (0.96, 0.84, 0.22, 1.0)
    for ang in (-2.3, -1.57, -0.84):
        x1, y1 = s * 0.5 + math.cos(ang) * s * 0.32, s * 0.6 - math.sin(ang) * s * 0.32
        c.line(s * 0.5, s * 0.55, x1, y1, s * 0.07, s * 0.035, yellow)
    c.ellipse(s * 0.5, s * 0.5, s * 0.12, s * 0.14, yellow)
    c.line(s * 0.5, s * 0.38, s * 0.5, s * 0.24, s * 0.03, s * 0.025, (0.4, 0.3, 0.12, 1.0))
    return c


# ---------------------------------------------------------------------------------------------------------
# Sponge patterns: white with pale grey marks and a faint speckle of pores, so that the sponge's colour
# tints them (the marks come out a shade darker than the body). Each tiles at its edges.
# ---------------------------------------------------------------------------------------------------------

MARK = (0.66, 0.66, 0.66, 1.0)


def _pores(c, seed):
    rng = random.Random(seed)
    for _ in range(c.w * c.h // 24):
        x, y = rng.randrange(c.w), rng.randrange(c.h)
        c.blend(x, y, (0.82, 0.82, 0.82, 1.0), rng.uniform(0.3, 0.8))


def _pattern_canvas(seed, size):
    c = Canvas(size, (1.0, 1.0, 1.0, 1.0))
    _pores(c, seed)
    return c


def dots_pattern(size=64):
    c = _pattern_canvas(11, size)
    step = size / 4
    for j in range(5):
        for i in range(5):
            off = step / 2 if j % 2 else 0.0
            c.ellipse(i * step + off, j * step, step * 0.22, step * 0.22, MARK)
    return c


def stripes_pattern(size=64):
    c = _pattern_canvas(12, size)
    band = size / 8
    for y in range(size):
        for x in range(size):
            t = ((x + y) % (2 * band)) / band  # diagonal bands; 2 * band divides size, so it tiles
            c.blend(x, y, MARK, min(1.0, max(0.0, (1.0 - abs(t - 1.0) * 2.0) * 2.0)))
    return c


def checks_pattern(size=64):
    c = _pattern_canvas(13, size)
    cell = size // 4
    for y in range(size):
        for x in range(size):
            if ((x // cell) + (y // cell)) % 2:
                c.blend(x, y, MARK, 0.8)
    return c


def waves_pattern(size=64):
    c = _pattern_canvas(14, size)
    rows = 4
    for k in range(rows):
        base = (k + 0.5) * size / rows
        for x in range(size):
            yc = base + math.sin(x / size * 2 * math.pi * 2) * size / rows * 0.25
            for y in range(int(yc - 5), int(yc + 6)):
                c.blend(x, y % size, MARK, 2.2 - abs(y - yc))
    return c


def stars_pattern(size=64):
    c = _pattern_canvas(15, size)
    step = size / 2
    for j in range(3):
        for i in range(3):
            cx, cy = i * step + (step / 2 if j % 2 else 0.0), j * step
            r_out, r_in = step * 0.28, step * 0.12
            for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
                for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                    dx, dy = x - cx, y - cy
                    ang = math.atan2(dy, dx) - math.pi / 2
                    # a five-pointed star's edge radius at this angle
                    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
                    edge = r_in + (r_out - r_in) * abs(1 - 2 * k)
                    c.blend(x % size, y % size, MARK, edge - math.hypot(dx, dy) + 0.5)
    return c


SPONGE_PATTERNS = {
    "Dots": dots_pattern,
    "Stripes": stripes_pattern,
    "Checks": checks_pattern,
    "Waves": waves_pattern,
    "Stars": stars_pattern,
}


def dot_picture(size=64):
    """A white disc with a soft rim: the UI's round mark, tinted by its image's colour."""
    c = Canvas(size)
    c.ellipse(size / 2 - 0.5, size / 2 - 0.5, size * 0.46, size * 0.46, (1.0, 1.0, 1.0, 1.0))
    return c


def hand_picture(size=96):
    """A white pointing hand with a dark rim, the fingertip at the top middle: the guidance's hand."""
    c = Canvas(size)
    k = size / 96.0

    def shape(grow, colour):
        for y in range(10, 52, 2):  # the finger, a capsule
            c.ellipse(48 * k, y * k, (10 + grow) * k, (10 + grow) * k, colour)
        c.ellipse(30 * k, 62 * k, (9 + grow) * k, (15 + grow) * k, colour)  # the thumb
        c.ellipse(54 * k, 70 * k, (24 + grow) * k, (22 + grow) * k, colour)  # the palm

    shape(4, (0.1, 0.1, 0.12, 1.0))
    shape(0, (1.0, 1.0, 1.0, 1.0))
    return c


# ---------------------------------------------------------------------------------------------------------
# Surface materials: pictures that repeat at their edges, pale (about 0.85 on average) so that the
# colour of each part of a room tints them. The rooms lay them on in metres (tools/rooms.py: MATERIALS
# says how many metres one picture covers).
# ---------------------------------------------------------------------------------------------------------


def periodic_noise(size, cells, rng):
    """A size x size grid of smooth value noise (0..1) over cells x cells lattice cells, repeating at
    its edges."""
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    out = []
    k = cells / size
    for y in range(size):
        v = y * k
        j = int(v)
        fv = v - j
        fv = fv * fv * (3 - 2 * fv)
        r0, r1 = lattice[j % cells], lattice[(j + 1) % cells]
        row = []
        for x in range(size):
            u = x * k
            i = int(u)
            fu = u - i
            fu = fu * fu * (3 - 2 * fu)
            i0, i1 = i % cells, (i + 1) % cells
            a = r0[i0] + (r0[i1] - r0[i0]) * fu
            b = r1[i0] + (r1[i1] - r1[i0]) * fu
            row.append(a + (b - a) * fv)
        out.append(row)
    return out


def fractal_noise(size, seed, octaves=((4, 0.5), (8, 0.3), (32, 0.2))):
    """Octaves of periodic noise (cells, weight), summed: 0..1 around 0.5."""
    rng = random.Random(seed)
    total = [[0.0] * size for _ in range(size)]
    for cells, weight in octaves:
        layer = periodic_noise(size, cells, rng)
        for y in range(size):
            t, l = total[y], layer[y]
            for x in range(size):
                t[x] += l[x] * weight
    return total


def _grey_canvas(size, value):
    """A canvas of grey values (a list of rows of floats) turned into an opaque RGBA canvas, tinted."""
    c = Canvas(size)
    for y in range(size):
        for x in range(size):
            g, tint = value(x, y)
            c.px[y][x] = [min(1.0, max(0.0, g * tint[0])), min(1.0, max(0.0, g * tint[1])),
                          min(1.0, max(0.0, g * tint[2])), 1.0]
    return c


NEUTRAL = (1.0, 1.0, 1.0)


def planks_material(size=256, seed=31):
    """Floor boards along the picture's width, four across, each with its own shade, long grain and
    staggered butt joints; dark seams between them."""
    rng = random.Random(seed)
    grain = fractal_noise(size, seed, ((4, 0.35), (16, 0.35), (64, 0.3)))
    boards = 4
    width = size // boards
    tones = [rng.uniform(0.86, 1.0) for _ in range(boards)]
    joints = [rng.randrange(size) for _ in range(boards)]
    rings = [rng.uniform(0, 2 * math.pi) for _ in range(boards)]
    grit = [[rng.uniform(-1, 1) for _ in range(size)] for _ in range(size)]

    def value(x, y):
        b = y // width
        in_board = y - b * width
        # Grain: the noise stretched along the board (sampled slowly in x, fast in y), and rings.
        g = grain[(y * 3) % size][(x // 4 + b * 37) % size]
        ring = 0.5 + 0.5 * math.sin(in_board * 0.35 + 6 * grain[y][(x // 8) % size] + rings[b])
        v = tones[b] * (0.78 + 0.18 * g + 0.06 * ring + 0.04 * grit[y][x])
        if in_board < 2 or abs(x - joints[b]) < 2 or abs(x - joints[b]) > size - 2:
            v *= 0.55
        elif in_board < 4:
            v *= 0.9
        return v, NEUTRAL

    return _grey_canvas(size, value)


def tiles_material(size=256, seed=32, count=4, grout=0.62):
    """Square tiles, count x count, with grout lines, each tile a shade of its own and a faint mottle,
    the edges of each tile softly raised."""
    rng = random.Random(seed)
    mottle = fractal_noise(size, seed, ((8, 0.35), (32, 0.35), (128, 0.3)))
    grit = random.Random(seed + 1)
    speck = [[grit.uniform(-1, 1) for _ in range(size)] for _ in range(size)]
    cell = size // count
    tones = [[rng.uniform(0.9, 1.0) for _ in range(count)] for _ in range(count)]

    def value(x, y):
        i, j = x // cell, y // cell
        u, v = x - i * cell, y - j * cell
        edge = min(u, v, cell - 1 - u, cell - 1 - v)
        if edge < 2:
            return grout, NEUTRAL
        rim = 1.0 + (0.05 if u < 4 or v < 4 else (-0.05 if u > cell - 5 or v > cell - 5 else 0.0))
        return tones[j][i] * (0.82 + 0.18 * mottle[y][x] + 0.04 * speck[y][x]) * rim, NEUTRAL

    return _grey_canvas(size, value)


def paint_material(size=128, seed=33):
    """Painted plaster: the mottle of a roller and a fine grit."""
    noise = fractal_noise(size, seed, ((4, 0.3), (16, 0.3), (32, 0.2), (64, 0.2)))
    rng = random.Random(seed + 1)
    grit = [[rng.uniform(-1, 1) for _ in range(size)] for _ in range(size)]
    return _grey_canvas(size, lambda x, y: (0.8 + 0.2 * noise[y][x] + 0.05 * grit[y][x], NEUTRAL))


def wallpaper_material(size=128, seed=34):
    """Wallpaper: broad stripes of two shades with a row of small diamonds down the pale ones, on a
    paper grain."""
    noise = fractal_noise(size, seed, ((8, 0.4), (32, 0.3), (64, 0.3)))
    rng = random.Random(seed + 1)
    grit = [[rng.uniform(-1, 1) for _ in range(size)] for _ in range(size)]
    stripe = size // 4

    def value(x, y):
        band = (x // stripe) % 2
        v = (0.95 if band == 0 else 0.82) * (0.88 + 0.14 * noise[y][x] + 0.05 * grit[y][x])
        if band == 0:
            cx = (x // stripe) * stripe + stripe / 2
            cy = (y // (stripe // 2)) * (stripe // 2) + stripe / 4
            d = abs(x - cx) + abs(y - cy)
            if d < stripe * 0.16:
                v *= 0.8
        elif (x % stripe) in (1, stripe - 2):
            v *= 0.9
        return v, NEUTRAL

    return _grey_canvas(size, value)


def wood_material(size=128, seed=35):
    """Wood of furniture: fine grain along the picture's width with the odd dark streak."""
    grain = fractal_noise(size, seed, ((4, 0.4), (16, 0.35), (64, 0.25)))

    def value(x, y):
        g = grain[(y * 4) % size][(x // 4) % size]
        streak = 0.5 + 0.5 * math.sin(y * 0.6 + 9.0 * grain[y][(x // 8) % size])
        return 0.78 + 0.14 * g + 0.08 * streak, NEUTRAL

    return _grey_canvas(size, value)


def fabric_material(size=64, seed=36):
    """Woven cloth: threads over and under, with a slight unevenness."""
    noise = fractal_noise(size, seed, ((4, 0.6), (16, 0.4)))

    def value(x, y):
        over = ((x // 2) + (y // 2)) % 2
        thread = 0.5 + 0.5 * math.sin((x if over else y) * math.pi / 2)
        return 0.8 + 0.1 * thread + 0.1 * noise[y][x], NEUTRAL

    return _grey_canvas(size, value)


MATERIALS = {
    "Planks": planks_material,
    "Tiles": tiles_material,
    "Paint": paint_material,
    "Wallpaper": wallpaper_material,
    "Wood": wood_material,
    "Fabric": fabric_material,
}


def painting_picture(seed, w=96, h=72):
    """A small landscape for a picture frame: sky, hills, a sun or moon, a few trees; seeded."""
    rng = random.Random(seed)
    c = Canvas(max(w, h))
    c.w, c.h = w, h
    c.px = [[[0.0, 0.0, 0.0, 1.0] for _ in range(w)] for _ in range(h)]
    sky_top = (rng.uniform(0.25, 0.5), rng.uniform(0.45, 0.65), rng.uniform(0.75, 0.95))
    sky_low = (0.98, rng.uniform(0.8, 0.9), rng.uniform(0.6, 0.8))
    hills = [(rng.uniform(0.3, 0.6), rng.uniform(0.5, 0.7), rng.uniform(0.25, 0.4)) for _ in range(3)]
    for y in range(h):
        t = y / h
        for x in range(w):
            c.px[y][x] = [sky_top[i] + (sky_low[i] - sky_top[i]) * t for i in range(3)] + [1.0]
    c.ellipse(w * rng.uniform(0.15, 0.85), h * rng.uniform(0.15, 0.3), h * 0.1, h * 0.1, (1.0, 0.95, 0.75, 1.0))
    for k, colour in enumerate(hills):
        base = h * (0.5 + 0.15 * k)
        amp, freq, phase = h * rng.uniform(0.05, 0.12), rng.uniform(1.0, 3.0), rng.uniform(0, 6.3)
        for x in range(w):
            top = base + amp * math.sin(x / w * freq * math.pi + phase)
            for y in range(int(top), h):
                c.blend(x, y, colour + (1.0,), min(1.0, y + 1 - top))
    for _ in range(rng.randrange(2, 5)):
        x, y = w * rng.uniform(0.1, 0.9), h * rng.uniform(0.62, 0.8)
        c.line(x, y, x, y - h * 0.12, 1.0, 1.0, (0.35, 0.25, 0.15, 1.0))
        c.ellipse(x, y - h * 0.17, h * 0.07, h * 0.09, (0.2, rng.uniform(0.4, 0.55), 0.22, 1.0))
    return c


def window_view(size=128, seed=41):
    """What a window shows: a pale sky with clouds over roofs and trees far off (drawn unlit, bright)."""
    rng = random.Random(seed)
    clouds = fractal_noise(size, seed, ((4, 0.6), (8, 0.4)))
    c = Canvas(size)
    for y in range(size):
        t = y / size
        for x in range(size):
            sky = [0.62 + 0.3 * t, 0.8 + 0.15 * t, 0.98]
            cl = max(0.0, clouds[y][x] - 0.55) * 2.5 * (1 - t)
            c.px[y][x] = [min(1.0, v + (1 - v) * cl) for v in sky] + [1.0]
    for _ in range(6):  # roofs
        x0, w = rng.uniform(-10, size), rng.uniform(20, 40)
        top = size * rng.uniform(0.62, 0.72)
        for y in range(int(top), size):
            for x in range(int(x0), int(x0 + w)):
                c.blend(x, y, (0.85, 0.8, 0.72, 1.0), 1.0)
        for y in range(int(top - 8), int(top)):
            half = (y - (top - 8)) / 8 * w / 2
            for x in range(int(x0 + w / 2 - half), int(x0 + w / 2 + half)):
                c.blend(x, y, (0.65, 0.32, 0.25, 1.0), 1.0)
    for _ in range(8):  # trees in front
        c.ellipse(rng.uniform(0, size), size * rng.uniform(0.78, 0.95), size * 0.09, size * 0.12,
                  (0.3, rng.uniform(0.5, 0.62), 0.3, 1.0))
    return c


def material_files():
    """The material and decoration pictures, path below the repository root -> PNG bytes."""
    files = {f"assets/textures/Materials/{name}.png": paint().to_png() for name, paint in MATERIALS.items()}
    for k in range(3):
        files[f"assets/textures/Materials/Painting{k + 1}.png"] = painting_picture(50 + k).to_png()
    files["assets/textures/Materials/Window.png"] = window_view().to_png()
    return files


def write_files(files, check_only, root):
    """Writes each file that differs from what is on disk (with check_only, none); gives those."""
    import os

    stale = []
    for rel, data in files.items():
        path = os.path.join(root, rel)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        stale.append(rel)
        if not check_only:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            print(f"wrote {rel}")
    return stale


def report_stale(script, stale):
    """A generator's exit status: 0, or 1 with the files named that differ from what `script` writes."""
    import sys

    if not stale:
        return 0
    print(f"{script}: these files differ from what the script writes: " + ", ".join(stale), file=sys.stderr)
    return 1


def main():
    import argparse
    import os
    import sys

    ap = argparse.ArgumentParser(description="Paint the surface materials and decoration pictures.")
    ap.add_argument("--check", action="store_true", help="write nothing; fail if a file on disk differs")
    ap.add_argument("--busy", nargs="+", metavar="PNG",
                    help="print, for each picture, the share of 16x16 blocks whose luminance varies "
                         "(standard deviation above 3 of 255)")
    args = ap.parse_args()
    if args.busy:
        for name in args.busy:
            with open(name, "rb") as f:
                print(f"{busy_share(*read_png(f.read())):.3f}  {name}")
        return
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    stale = write_files(material_files(), args.check, root)
    sys.exit(report_stale("pictures.py", stale if args.check else []))


if __name__ == "__main__":
    main()
