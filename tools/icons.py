#!/usr/bin/env python3
"""The interface's icons, drawn from shapes.

Run from the repository root:

    python3 tools/icons.py            rewrite the icons
    python3 tools/icons.py --check    check only; exit 1 if a file on disk differs from what it would write

It writes assets/textures/UI/Icon_<name>.png for every entry of ICONS below, 128x128 RGBA, and fails
when a window (assets/ui/*.json) or the look table asks for an icon it does not draw.

Each icon is a list of layers, painted in order over a soft dark outline that follows the union of all
its layers (so a white icon reads on a pale wall as well as on a dark button). A layer is a shape, a
signed distance function in the picture's unit square (x right, y down; below zero is inside), and a
colour or a function of the point giving one. A pixel near a shape's edge is supersampled 4x4, so edges
are smooth; a pixel well inside or outside takes one sample.

Icons that the game tints (the sponge's body and pad, which the shop's sponge looks recolour) are drawn
white and grey, so the Image's colour gives them their colour. The sponge's body comes once plain and
once with each of the shop's patterns printed on it (Icon_sponge_<Pattern>.png): the HUD shows the one
the sponge wears.
"""

import argparse
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from rooms import ROOT, write_files  # noqa: E402

SIZE = 128
OUTLINE = 4.5 / SIZE  # the dark outline's width, in units of the picture
OUTLINE_SOFT = 3.0 / SIZE  # and the width over which it fades out
OUTLINE_COLOUR = (0.07, 0.08, 0.11)
OUTLINE_ALPHA = 0.88
# Past this distance from its box a shape is not evaluated: nothing drawn reaches that far.
FAR = OUTLINE + OUTLINE_SOFT + 3.0 / SIZE


# ---------------------------------------------------------------------------------------------------------
# Shapes: a distance function with a bounding box (x0, y0, x1, y1); outside the box (by more than FAR) the
# distance to the box stands in for the shape's, which is never smaller.
# ---------------------------------------------------------------------------------------------------------


class Shape:
    def __init__(self, dist, box):
        self.dist = dist
        self.box = box

    def d(self, x, y):
        x0, y0, x1, y1 = self.box
        bx = max(x0 - x, 0.0, x - x1)
        by = max(y0 - y, 0.0, y - y1)
        if bx > FAR or by > FAR:
            return math.hypot(bx, by)
        return self.dist(x, y)


def _grow(box, r):
    return (box[0] - r, box[1] - r, box[2] + r, box[3] + r)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    """An ellipse's distance, close enough near its edge for the supersampling to be right."""

    def dist(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(u, v)
        if k == 0:
            return -min(rx, ry)
        return (k - 1.0) * min(rx, ry)

    return Shape(dist, (cx - rx, cy - ry, cx + rx, cy + ry))


def rbox(cx, cy, hw, hh, r=0.0, angle=0.0):
    """A box of half sizes hw, hh with corners rounded by r, turned by angle (radians) about its centre."""
    c, s = math.cos(angle), math.sin(angle)

    def dist(x, y):
        dx, dy = x - cx, y - cy
        u, v = abs(dx * c + dy * s) - hw + r, abs(-dx * s + dy * c) - hh + r
        return math.hypot(max(u, 0.0), max(v, 0.0)) + min(max(u, v), 0.0) - r

    e = abs(hw * c) + abs(hh * s), abs(hw * s) + abs(hh * c)
    return Shape(dist, (cx - e[0], cy - e[1], cx + e[0], cy + e[1]))


def capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-12

    def dist(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - x0 - dx * t, y - y0 - dy * t) - r

    return Shape(dist, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r))


def polyline(points, r):
    return union(*(capsule(*a, *b, r) for a, b in zip(points, points[1:])))


def polygon(points, r=0.0):
    """A polygon (any winding, not self-crossing) grown by r: rounded corners."""
    n = len(points)

    def dist(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return (-best if inside else best) - r

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(dist, _grow((min(xs), min(ys), max(xs), max(ys)), r))


def ring(cx, cy, r, half_width):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width,
                 _grow((cx - r, cy - r, cx + r, cy + r), half_width))


def half_plane(nx, ny, c):
    """The points with nx*x + ny*y <= c (n of length 1)."""
    return Shape(lambda x, y: nx * x + ny * y - c, (-1.0, -1.0, 2.0, 2.0))


def union(*shapes):
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes), max(s.box[2] for s in shapes),
           max(s.box[3] for s in shapes))
    return Shape(lambda x, y: min(s.d(x, y) for s in shapes), box)


def intersect(a, b):
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(a.d(x, y), b.d(x, y)), box)


def subtract(a, b):
    return Shape(lambda x, y: max(a.d(x, y), -b.d(x, y)), a.box)


def turned(shape, quarters):
    """The shape turned clockwise about the picture's centre by a number of quarter turns."""
    quarters %= 4
    if quarters == 0:
        return shape
    # A point of the turned picture comes from this point of the original.
    back = {1: lambda x, y: (y, 1 - x), 2: lambda x, y: (1 - x, 1 - y), 3: lambda x, y: (1 - y, x)}[quarters]
    x0, y0, x1, y1 = shape.box
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    fwd = {1: lambda x, y: (1 - y, x), 2: lambda x, y: (1 - x, 1 - y), 3: lambda x, y: (y, 1 - x)}[quarters]
    moved = [fwd(x, y) for x, y in corners]
    box = (min(p[0] for p in moved), min(p[1] for p in moved), max(p[0] for p in moved), max(p[1] for p in moved))
    return Shape(lambda x, y: shape.d(*back(x, y)), box)


# ---------------------------------------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------------------------------------


def shaded(rgb, top=1.1, bottom=0.82, y0=0.1, y1=0.9, alpha=1.0):
    """A colour lighter at the top of the picture and darker at the bottom, for a little roundness."""

    def colour(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        k = top + (bottom - top) * t
        return (min(1.0, rgb[0] * k), min(1.0, rgb[1] * k), min(1.0, rgb[2] * k), alpha)

    return colour


WHITE = shaded((0.94, 0.95, 0.97), top=1.06, bottom=0.86)
GREY = (0.62, 0.65, 0.7, 1.0)
DARK = (0.18, 0.2, 0.25, 1.0)
GOLD = (1.0, 0.78, 0.18)
GOLD_DARK = (0.82, 0.52, 0.08, 1.0)


# ---------------------------------------------------------------------------------------------------------
# Painting
# ---------------------------------------------------------------------------------------------------------


def _coverage(shape, px, py, step):
    """The share of a pixel (px, py its top left in units, step its side) inside the shape."""
    d = shape.d(px + step / 2, py + step / 2)
    if d > step:
        return 0.0
    if d < -step:
        return 1.0
    inside = 0
    for j in range(4):
        for i in range(4):
            if shape.d(px + (i + 0.5) * step / 4, py + (j + 0.5) * step / 4) < 0:
                inside += 1
    return inside / 16


def paint(layers, size=SIZE, outline=True):
    """A pictures.Canvas with the layers (shape, colour) painted over their outline."""
    c = pictures.Canvas(size)
    step = 1.0 / size
    silhouette = union(*(shape for shape, _ in layers))
    for y in range(size):
        for x in range(size):
            px, py = x * step, y * step
            cx, cy = px + step / 2, py + step / 2
            if outline:
                d = silhouette.d(cx, cy) - OUTLINE
                if d < OUTLINE_SOFT:
                    t = max(0.0, min(1.0, 1.0 - d / OUTLINE_SOFT))
                    c.blend(x, y, OUTLINE_COLOUR + (OUTLINE_ALPHA,), t * t * (3 - 2 * t))
            for shape, colour in layers:
                cover = _coverage(shape, px, py, step)
                if cover > 0:
                    rgba = colour(cx, cy) if callable(colour) else colour
                    c.blend(x, y, rgba, cover)
    return c


# ---------------------------------------------------------------------------------------------------------
# The icons
# ---------------------------------------------------------------------------------------------------------


def arrow(quarters):
    """A bold arrow; quarters 0 points right, then clockwise (1 down, 2 left, 3 up)."""
    shaft = rbox(0.36, 0.5, 0.19, 0.11, 0.04)
    head = polygon([(0.46, 0.17), (0.86, 0.5), (0.46, 0.83)], 0.035)
    return [(turned(union(shaft, head), quarters), WHITE)]


def back():
    """A U-turn arrow: back to where the view started."""
    arc = intersect(ring(0.56, 0.55, 0.22, 0.075), half_plane(-1.0, 0.0, -0.56))
    top = rbox(0.46, 0.33, 0.1, 0.075, 0.0)
    bottom = rbox(0.42, 0.77, 0.15, 0.075, 0.04)
    head = polygon([(0.1, 0.33), (0.38, 0.1), (0.38, 0.56)], 0.03)
    return [(union(arc, top, bottom, head), WHITE)]


def restart():
    """A circle of arrow going round clockwise: the level again from its start."""
    cx, cy, r = 0.5, 0.54, 0.28
    gap = polygon([(cx, cy), (cx, cy - 0.9), (cx + 0.9, cy)])  # the top right quarter stays open
    arc = subtract(ring(cx, cy, r, 0.075), gap)
    head = polygon([(cx - 0.03, cy - r - 0.16), (cx + 0.17, cy - r), (cx - 0.03, cy - r + 0.16)], 0.025)
    return [(union(arc, head), WHITE)]


def kettle():
    green = (0.28, 0.72, 0.5)
    body = rbox(0.44, 0.62, 0.24, 0.21, 0.07)
    handle = intersect(ring(0.44, 0.44, 0.19, 0.04), half_plane(0.0, 1.0, 0.44))
    spout = capsule(0.6, 0.68, 0.84, 0.34, 0.045)
    rose = rbox(0.86, 0.3, 0.085, 0.04, 0.03, -0.95)
    drops = union(circle(0.93, 0.47, 0.025), circle(0.87, 0.54, 0.022), circle(0.95, 0.6, 0.02))
    band = intersect(body, rbox(0.44, 0.6, 0.3, 0.045))
    shine = rbox(0.3, 0.6, 0.03, 0.12, 0.03)
    return [
        (handle, shaded(green, 1.0, 0.7)),
        (spout, shaded(green, 1.0, 0.75)),
        (rose, shaded((0.75, 0.78, 0.82))),
        (body, shaded(green)),
        (band, (0.95, 0.96, 0.92, 1.0)),
        (shine, (1.0, 1.0, 1.0, 0.45)),
        (drops, (0.45, 0.75, 1.0, 1.0)),
    ]


SPONGE_BODY = rbox(0.5, 0.6, 0.36, 0.22, 0.07)
SPONGE_PAD = rbox(0.5, 0.31, 0.36, 0.085, 0.045)


def sponge_body(pattern=None):
    """The sponge's soft body, white with grey pores (tinted by its Image); with a pattern (a
    pictures.Canvas that tiles) printed on it."""
    import random

    rng = random.Random(21)
    pores = union(*(ellipse(rng.uniform(0.22, 0.78), rng.uniform(0.45, 0.76), r, r * 0.75)
                    for r in (rng.uniform(0.018, 0.034) for _ in range(14))))
    if pattern is None:
        face = WHITE
    else:
        tile = pattern.px
        n = len(tile)

        def face(x, y):
            p = tile[int(y * SIZE * 1.5) % n][int(x * SIZE * 1.5) % n]
            w = WHITE(x, y)
            return (p[0] * w[0], p[1] * w[1], p[2] * w[2], 1.0)

    return [
        (SPONGE_BODY, face),
        (intersect(SPONGE_BODY, pores), (0.7, 0.7, 0.7, 0.9)),
        (intersect(SPONGE_BODY, half_plane(0.0, -1.0, -0.74)), (0.0, 0.0, 0.0, 0.18)),
    ]


def sponge_pad():
    """The sponge's scouring pad, white with a rough grain (tinted by its Image), where it sits on the
    body."""
    grain = union(*(capsule(x, 0.27 + 0.05 * ((i * 7) % 3 - 1) / 2, x + 0.04, 0.3 + 0.05 * ((i * 5) % 3 - 1) / 2,
                            0.008) for i, x in enumerate(0.18 + k * 0.055 for k in range(12))))
    return [(SPONGE_PAD, WHITE), (intersect(SPONGE_PAD, grain), (0.72, 0.72, 0.72, 0.8))]


def spray():
    red = (0.86, 0.2, 0.18)
    body = rbox(0.6, 0.6, 0.17, 0.28, 0.06)
    shoulder = polygon([(0.45, 0.36), (0.75, 0.36), (0.69, 0.27), (0.51, 0.27)], 0.01)
    cap = rbox(0.6, 0.21, 0.07, 0.06, 0.02)
    nozzle = rbox(0.5, 0.19, 0.05, 0.025, 0.01)
    label = intersect(body, rbox(0.6, 0.62, 0.3, 0.1))
    leaf = ellipse(0.6, 0.62, 0.06, 0.045)
    mist = union(circle(0.35, 0.18, 0.03), circle(0.25, 0.12, 0.028), circle(0.25, 0.25, 0.026),
                 circle(0.14, 0.18, 0.025), circle(0.15, 0.07, 0.02), circle(0.14, 0.3, 0.02))
    shine = rbox(0.49, 0.6, 0.025, 0.18, 0.025)
    return [
        (mist, (0.78, 0.92, 1.0, 1.0)),
        (shoulder, shaded((0.75, 0.77, 0.8))),
        (cap, shaded((0.85, 0.87, 0.9))),
        (nozzle, DARK),
        (body, shaded(red)),
        (label, (0.97, 0.96, 0.92, 1.0)),
        (leaf, (0.25, 0.65, 0.3, 1.0)),
        (shine, (1.0, 1.0, 1.0, 0.35)),
    ]


def mop():
    handle = capsule(0.82, 0.06, 0.48, 0.6, 0.038)
    head = rbox(0.45, 0.62, 0.23, 0.05, 0.03)
    strings = union(*(capsule(x, 0.65, x + 0.03 * math.sin(k * 1.7), 0.9 - 0.02 * (k % 2), 0.032)
                      for k, x in enumerate(0.26 + i * 0.064 for i in range(7))))
    return [
        (handle, shaded((0.78, 0.55, 0.32))),
        (strings, shaded((0.93, 0.95, 0.98), 1.05, 0.8, 0.6, 0.95)),
        (head, shaded((0.3, 0.5, 0.85))),
    ]


def dustpan():
    blue = (0.32, 0.56, 0.9)
    tray = polygon([(0.08, 0.84), (0.76, 0.84), (0.68, 0.5), (0.16, 0.5)], 0.03)
    wall = rbox(0.42, 0.5, 0.27, 0.05, 0.03)
    handle = capsule(0.5, 0.48, 0.86, 0.12, 0.045)
    grip = capsule(0.75, 0.23, 0.86, 0.12, 0.052)
    crumbs = union(circle(0.3, 0.74, 0.035), circle(0.42, 0.7, 0.028), circle(0.5, 0.77, 0.03))
    return [
        (handle, shaded((0.7, 0.72, 0.76))),
        (grip, shaded((0.25, 0.27, 0.32))),
        (tray, shaded(blue, 1.15, 0.85, 0.5, 0.85)),
        (wall, shaded(blue, 0.85, 0.7)),
        (crumbs, (0.55, 0.38, 0.22, 1.0)),
    ]


def rubbish_bin():
    """The bin the dustpan empties into: a ribbed can under its lid."""
    green = (0.3, 0.66, 0.5)
    can = polygon([(0.24, 0.36), (0.76, 0.36), (0.7, 0.88), (0.3, 0.88)], 0.025)
    ribs = union(*(capsule(0.5 + k * 0.12, 0.45, 0.5 + k * 0.1, 0.8, 0.022) for k in (-1, 0, 1)))
    lid = rbox(0.5, 0.3, 0.31, 0.055, 0.03)
    knob = intersect(ring(0.5, 0.25, 0.085, 0.028), half_plane(0.0, 1.0, 0.25))
    return [
        (knob, shaded((0.3, 0.33, 0.38))),
        (can, shaded(green)),
        (intersect(ribs, can), (0.2, 0.48, 0.36, 1.0)),
        (lid, shaded(green, 1.0, 0.75, 0.22, 0.38)),
    ]


def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for k in range(points * 2):
        ang = -math.pi / 2 + k * math.pi / points
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return polygon(pts, 0.01)


def coin():
    return [
        (circle(0.5, 0.5, 0.4), GOLD_DARK),
        (circle(0.5, 0.5, 0.33), shaded(GOLD, 1.05, 0.88)),
        (ring(0.5, 0.5, 0.27, 0.012), (0.86, 0.58, 0.1, 1.0)),
        (star(0.5, 0.51, 0.17, 0.075), (0.9, 0.6, 0.1, 1.0)),
        (ellipse(0.36, 0.33, 0.07, 0.04), (1.0, 1.0, 0.92, 0.55)),
    ]


def gear():
    teeth = [rbox(0.5 + 0.33 * math.cos(a), 0.5 + 0.33 * math.sin(a), 0.085, 0.075, 0.025, a)
             for a in (k * math.pi / 4 + math.pi / 8 for k in range(8))]
    wheel = subtract(union(circle(0.5, 0.5, 0.3), *teeth), circle(0.5, 0.5, 0.12))
    return [(wheel, WHITE)]


def cart():
    basket = polygon([(0.22, 0.26), (0.9, 0.26), (0.8, 0.62), (0.3, 0.62)], 0.03)
    frame = polyline([(0.06, 0.16), (0.18, 0.16), (0.32, 0.74), (0.8, 0.74)], 0.04)
    wheels = union(circle(0.38, 0.86, 0.07), circle(0.74, 0.86, 0.07))
    slots = union(rbox(0.56, 0.38, 0.3, 0.018), rbox(0.56, 0.5, 0.27, 0.018),
                  rbox(0.43, 0.44, 0.018, 0.16), rbox(0.58, 0.44, 0.018, 0.16), rbox(0.73, 0.44, 0.018, 0.16))
    return [
        (frame, WHITE),
        (basket, WHITE),
        (intersect(slots, basket), (0.55, 0.6, 0.68, 1.0)),
        (wheels, shaded((0.55, 0.58, 0.65))),
    ]


def calendar():
    body = rbox(0.5, 0.55, 0.37, 0.34, 0.07)
    header = intersect(body, half_plane(0.0, 1.0, 0.38))
    rings = union(capsule(0.33, 0.13, 0.33, 0.29, 0.045), capsule(0.67, 0.13, 0.67, 0.29, 0.045))
    days = [rbox(0.29 + i * 0.14, 0.5 + j * 0.14, 0.05, 0.045, 0.015) for j in range(3) for i in range(4)]
    today = days[6]
    check = polyline([(0.52, 0.64), (0.57, 0.7), (0.66, 0.57)], 0.018)
    return [
        (body, WHITE),
        (header, shaded((0.9, 0.26, 0.22))),
        (union(*days[:6], *days[7:]), (0.68, 0.71, 0.76, 1.0)),
        (today, (0.3, 0.75, 0.38, 1.0)),
        (intersect(check, today), (1.0, 1.0, 1.0, 1.0)),
        (rings, shaded((0.35, 0.37, 0.42))),
    ]


def pause():
    return [(union(rbox(0.35, 0.5, 0.1, 0.31, 0.04), rbox(0.65, 0.5, 0.1, 0.31, 0.04)), WHITE)]


def play():
    return [(polygon([(0.3, 0.17), (0.82, 0.5), (0.3, 0.83)], 0.04), WHITE)]


def close():
    return [(union(capsule(0.22, 0.22, 0.78, 0.78, 0.08), capsule(0.78, 0.22, 0.22, 0.78, 0.08)), WHITE)]


def lock():
    shackle = union(intersect(ring(0.5, 0.38, 0.17, 0.05), half_plane(0.0, 1.0, 0.38)),
                    rbox(0.33, 0.45, 0.05, 0.08), rbox(0.67, 0.45, 0.05, 0.08))
    body = rbox(0.5, 0.66, 0.28, 0.2, 0.05)
    keyhole = union(circle(0.5, 0.62, 0.05), polygon([(0.47, 0.62), (0.53, 0.62), (0.55, 0.76), (0.45, 0.76)]))
    return [
        (shackle, shaded((0.78, 0.8, 0.85))),
        (body, shaded(GOLD)),
        (keyhole, (0.35, 0.22, 0.05, 1.0)),
    ]


def check():
    return [(polyline([(0.18, 0.52), (0.4, 0.74), (0.83, 0.27)], 0.085), shaded((0.36, 0.85, 0.42)))]


ICONS = {
    "arrow_right": lambda: arrow(0),
    "arrow_down": lambda: arrow(1),
    "arrow_left": lambda: arrow(2),
    "arrow_up": lambda: arrow(3),
    "back": back,
    "restart": restart,
    "kettle": kettle,
    "sponge": sponge_body,
    "sponge_pad": sponge_pad,
    "spray": spray,
    "mop": mop,
    "dustpan": dustpan,
    "bin": rubbish_bin,
    "coin": coin,
    "gear": gear,
    "cart": cart,
    "calendar": calendar,
    "pause": pause,
    "play": play,
    "close": close,
    "lock": lock,
    "check": check,
}


def outputs_names():
    return [f"assets/textures/UI/Icon_{name}.png" for name in ICONS] + [
        f"assets/textures/UI/Icon_sponge_{pattern}.png" for pattern in pictures.SPONGE_PATTERNS]


def outputs(names=None):
    files = {}
    for name, layers in ICONS.items():
        if names is None or name in names:
            files[f"assets/textures/UI/Icon_{name}.png"] = paint(layers()).to_png()
    for pattern, make in pictures.SPONGE_PATTERNS.items():
        name = "sponge_" + pattern
        if names is None or name in names:
            files[f"assets/textures/UI/Icon_{name}.png"] = paint(sponge_body(make())).to_png()
    return files


def missing_icons(files):
    """The icons that the windows (a "sprite" of textures/UI/Icon_... in assets/ui/) or the look table
    (each pattern of assets/refdata/look.txt, shown on the HUD's sponge button) ask for and the script
    does not draw: a picture the game would look for in vain."""
    drawn = {path[len("assets/"):-len(".png")] for path in files}
    wanted = {}
    ui = os.path.join(ROOT, "assets", "ui")
    for name in sorted(os.listdir(ui)):
        if name.endswith(".json"):
            with open(os.path.join(ui, name), encoding="utf-8") as f:
                for sprite in re.findall(r'"sprite":\s*"(textures/UI/Icon_[^"]*)"', f.read()):
                    wanted.setdefault(sprite, "assets/ui/" + name)
    with open(os.path.join(ROOT, "assets", "refdata", "look.txt"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    column = rows[1].index("Pattern")
    for row in rows[2:]:
        if len(row) > column and row[column]:
            wanted.setdefault("textures/UI/Icon_sponge_" + row[column], "assets/refdata/look.txt")
    return [f"{sprite} (asked for by {where})" for sprite, where in sorted(wanted.items()) if sprite not in drawn]


def main():
    ap = argparse.ArgumentParser(description="Draw the interface's icons.")
    ap.add_argument("--check", action="store_true", help="check only; fail if a file differs")
    ap.add_argument("names", nargs="*", help="only these icons (as named in the file, without Icon_)")
    args = ap.parse_args()
    stale = write_files(outputs(set(args.names) if args.names else None), args.check)
    if stale:
        sys.exit(pictures.report_stale("icons.py", stale))
    missing = missing_icons(outputs_names())
    if missing:
        print("icons.py: no icon is drawn for " + ", ".join(missing), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
