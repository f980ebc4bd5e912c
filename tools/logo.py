#!/usr/bin/env python3
"""The title's logo and the result window's pictures, painted in code (no font, no third-party module).

Run from the repository root:

    python3 tools/logo.py            rewrite the files below
    python3 tools/logo.py --check    check only; exit 1 if a file on disk differs from what it would write

It writes
    assets/textures/UI/Logo.png        the word SCOUR in round yellow strokes with a navy rim, a soft
                                       shadow and a gloss, among soap bubbles (768 x 256)
    assets/textures/UI/LogoSponge.png  a sponge with its green scouring pad, which bobs beside the logo
    assets/textures/UI/Star.png        the result's star: white with a dark rim, tinted by its image (gold
                                       for a star earned, grey for its empty place)

The letters are strokes along centre lines (lines and arcs); each picture is a distance to those lines
turned into soft-edged layers, so the edges are smooth at any size the UI draws them.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402  (tools/pictures.py: PNG writing)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Layered(pictures.Canvas):
    """pictures.Canvas (a float RGBA picture, top row first, painted by blending colours over it), of
    any width and height."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[[0.0, 0.0, 0.0, 0.0] for _ in range(w)] for _ in range(h)]


def arc(cx, cy, rx, ry, a0, a1, steps=24):
    """Points of an arc from angle a0 to a1 (degrees; 90 is up, y grows downwards)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


# Each letter's strokes as polylines in a box of its own: x from 0 to its width, y from 0 (top) to 1.
LETTERS = {
    "S": (0.78, [arc(0.4, 0.26, 0.3, 0.25, 25, 270) + arc(0.4, 0.75, 0.32, 0.25, 90, -155)]),
    "C": (0.8, [arc(0.45, 0.5, 0.38, 0.5, 48, 312, 36)]),
    "O": (0.9, [arc(0.45, 0.5, 0.41, 0.5, 0, 360, 48)]),
    "U": (0.82, [[(0.06, 0.0), (0.06, 0.55)] + arc(0.41, 0.55, 0.35, 0.45, 180, 360)[1:] + [(0.76, 0.0)]]),
    "R": (0.8, [[(0.06, 1.0), (0.06, 0.0), (0.4, 0.0)] + arc(0.4, 0.26, 0.3, 0.26, 90, -90)[1:] + [(0.06, 0.52)],
                [(0.38, 0.52), (0.76, 1.0)]]),
}


def distance_field(w, h, polylines, reach):
    """The distance of each pixel centre to the nearest polyline, up to `reach` (farther: reach)."""
    field = [reach] * (w * h)
    for line in polylines:
        for (x0, y0), (x1, y1) in zip(line, line[1:]):
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy or 1e-9
            for y in range(max(0, int(min(y0, y1) - reach)), min(h, int(max(y0, y1) + reach) + 2)):
                for x in range(max(0, int(min(x0, x1) - reach)), min(w, int(max(x0, x1) + reach) + 2)):
                    px, py = x + 0.5, y + 0.5
                    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
                    d = math.hypot(px - x0 - t * dx, py - y0 - t * dy)
                    i = y * w + x
                    if d < field[i]:
                        field[i] = d
    return field


NAVY = (0.09, 0.16, 0.38, 1.0)
SHADOW = (0.02, 0.04, 0.12, 0.45)
YELLOW_TOP = (1.0, 0.94, 0.5)
YELLOW_BOTTOM = (1.0, 0.63, 0.16)
WHITE = (1.0, 1.0, 1.0, 1.0)


def bubble(c, cx, cy, r):
    """A soap bubble: a faint blue body, a white rim and a bright spot at its upper left."""
    for y in range(max(0, int(cy - r - 2)), min(c.h, int(cy + r + 3))):
        for x in range(max(0, int(cx - r - 2)), min(c.w, int(cx + r + 3))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            c.blend(x, y, (0.75, 0.9, 1.0, 0.35), r - d + 0.5)
            c.blend(x, y, (1.0, 1.0, 1.0, 0.9), 1.0 - abs(d - r + 1.5) / 1.5)
            c.blend(x, y, WHITE, r * 0.22 - math.hypot(x + 0.5 - (cx - r * 0.4), y + 0.5 - (cy - r * 0.4)) + 0.5)


def logo_picture(w=768, h=256):
    c = Layered(w, h)
    height, half, rim = 150.0, 21.0, 8.0
    top = (h - height) / 2 - 6
    gap = 0.16 * height
    widths = [LETTERS[ch][0] * height for ch in "SCOUR"]
    x = (w - (sum(widths) + gap * 4)) / 2
    lines = []
    for ch, lw in zip("SCOUR", widths):
        for line in LETTERS[ch][1]:
            lines.append([(x + px * height, top + py * height) for px, py in line])
        x += lw + gap
    reach = half + rim + 4
    field = distance_field(w, h, lines, reach)
    shadow_dy, gloss_dy = 9, int(half * 0.38)
    for y in range(h):
        shade = max(0.0, min(1.0, (y - top) / height))
        fill = tuple(a + (b - a) * shade for a, b in zip(YELLOW_TOP, YELLOW_BOTTOM)) + (1.0,)
        for x in range(w):
            d = field[y * w + x]
            ds = field[(y - shadow_dy) * w + x] if y >= shadow_dy else reach
            c.blend(x, y, SHADOW, half + rim - ds + 0.5)
            c.blend(x, y, NAVY, half + rim - d + 0.5)
            c.blend(x, y, fill, half - d + 0.5)
            # The gloss: a thin light band along the upper side of each stroke.
            if y + gloss_dy < h and d < half:
                dg = field[(y + gloss_dy) * w + x]
                c.blend(x, y, (1.0, 1.0, 0.95, 0.6), min(half - d, half * 0.32 - dg) + 0.5)
    for bx, by, br in [(40, 70, 22), (70, 200, 14), (722, 52, 18), (700, 190, 26), (384, 22, 10), (250, 236, 9)]:
        bubble(c, bx, by, br)
    return c


def rounded_box(c, x0, y0, x1, y1, radius, colour):
    for y in range(max(0, int(y0) - 1), min(c.h, int(y1) + 2)):
        for x in range(max(0, int(x0) - 1), min(c.w, int(x1) + 2)):
            qx = max(x0 + radius - (x + 0.5), 0.0, (x + 0.5) - (x1 - radius))
            qy = max(y0 + radius - (y + 0.5), 0.0, (y + 0.5) - (y1 - radius))
            c.blend(x, y, colour, radius - math.hypot(qx, qy) + 0.5)


def sponge_picture(w=256, h=200):
    """A yellow sponge, seen from the front and a little above, with a green pad on top and pores."""
    c = Layered(w, h)
    rounded_box(c, 18, 52, 238, 190, 26, NAVY)  # the rim
    rounded_box(c, 26, 60, 230, 182, 20, (1.0, 0.8, 0.22, 1.0))  # the body
    rounded_box(c, 26, 60, 230, 96, 18, (1.0, 0.9, 0.45, 1.0))  # its lit top
    rounded_box(c, 18, 14, 238, 72, 22, NAVY)
    rounded_box(c, 26, 22, 230, 64, 16, (0.2, 0.62, 0.3, 1.0))  # the scouring pad
    rounded_box(c, 36, 26, 220, 38, 6, (0.45, 0.8, 0.45, 1.0))  # its light edge
    pores = [(60, 120, 7), (98, 150, 5), (140, 118, 8), (182, 156, 6), (206, 112, 5), (74, 164, 4),
             (120, 172, 4), (160, 136, 4), (44, 146, 4), (214, 170, 4), (104, 108, 4), (170, 102, 3)]
    for px, py, r in pores:
        for y in range(py - r - 2, py + r + 3):
            for x in range(px - r - 2, px + r + 3):
                d = math.hypot((x + 0.5 - px) / 1.25, y + 0.5 - py)
                c.blend(x, y, (0.85, 0.55, 0.1, 1.0), r - d + 0.5)
    return c


def polygon_distance(points, px, py):
    """Signed distance of a point to a closed polygon: negative inside."""
    best, inside = 1e9, False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(px - x0 - t * dx, py - y0 - t * dy))
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * dx / dy:
            inside = not inside
    return -best if inside else best


def star_picture(size=128):
    """A plump five-pointed star with rounded points, white with a slightly darker lower half and a dark
    rim."""
    c = Layered(size, size)
    cx, cy = size / 2, size / 2 + size * 0.04
    r_out, round_by, rim = size * 0.42, size * 0.05, size * 0.05
    points = []
    for k in range(10):
        r = r_out if k % 2 == 0 else r_out * 0.5
        a = math.pi / 2 + k * math.pi / 5
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            inside = round_by - polygon_distance(points, px, py)
            c.blend(x, y, (0.16, 0.12, 0.08, 1.0), inside + 0.5)
            body = (1.0, 1.0, 1.0, 1.0) if py < cy else (0.86, 0.86, 0.86, 1.0)
            c.blend(x, y, body, inside - rim + 0.5)
    return c


def outputs():
    return {
        "assets/textures/UI/Logo.png": logo_picture().to_png(),
        "assets/textures/UI/LogoSponge.png": sponge_picture().to_png(),
        "assets/textures/UI/Star.png": star_picture().to_png(),
    }


def main():
    ap = argparse.ArgumentParser(description="Write the logo and the result window's pictures.")
    ap.add_argument("--check", action="store_true", help="check only; fail if a file differs")
    args = ap.parse_args()
    stale = pictures.write_files(outputs(), args.check, ROOT)
    return pictures.report_stale("logo.py", stale if args.check else [])


if __name__ == "__main__":
    sys.exit(main())
