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
