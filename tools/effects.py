#!/usr/bin/env python3
"""The cleaning effects: the freshly clean patch a wiped stain leaves, its sparkle, the sponge's foam, the
wet stain's sheen, and the HUD's bin with a lid that opens.

Run from the repository root:

    python3 tools/effects.py            rewrite the files below
    python3 tools/effects.py --check    check only; exit 1 if a file on disk differs from what it would write

It writes
    assets/textures/Effects/CleanPatch.png  a soft white sheen with two four-pointed glints, drawn over a
                                            stain's quad for a moment when it comes clean
    assets/textures/Effects/WetSheen.png    the shine of water on a wet stain (StainWet lays it over the stain)
    assets/textures/UI/Bin_body.png         the HUD's bin without its lid (its mouth dark inside the rim)
    assets/textures/UI/Bin_lid.png          its lid, shut; Bin_lid_open.png the same lid swung open about
                                            its right end (the three pictures lie over the same square)
    assets/Prefab/Particle/Clean.json       that moment: a CleanFlash root, its "Patch" quad and its
                                            "Sparkle" (a short burst of white-gold dots out of the quad's
                                            front, local -Z of the stain; the child is turned to face it)
    assets/Prefab/Particle/Foam.json        the sponge's foam: white bubbles that grow a little, float off
                                            the rubbed point and pop; `rate` is bubbles a second of erasing
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from rooms import dumps, write_files  # noqa: E402

# ---------------------------------------------------------------------------------------------------------
# The clean patch
# ---------------------------------------------------------------------------------------------------------


def _glint(c, cx, cy, arm, colour):
    """A four-pointed star: two thin tapering bars crossed, and a round core."""
    for i in range(-int(arm), int(arm) + 1):
        t = 1 - abs(i) / arm
        w = 0.4 + 2.2 * t * t
        for x, y in ((cx + i, cy), (cx, cy + i)):
            for d in range(-3, 4):
                cover = w - abs(d) + 0.5
                if y == cy:
                    c.blend(int(x), int(y + d), colour, cover * t)
                else:
                    c.blend(int(x + d), int(y), colour, cover * t)
    c.ellipse(cx, cy, arm * 0.12 + 1, arm * 0.12 + 1, colour)


def clean_patch(size=128):
    """White, strongest in the middle and gone at the rim (no square shows), a cool tint, two glints."""
    c = pictures.Canvas(size)
    mid = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - mid, y - mid) / (size * 0.46)
            if d >= 1:
                continue
            a = (1 - d * d) ** 2 * 0.55
            c.px[y][x] = [0.92, 0.97, 1.0, a]
    _glint(c, size * 0.36, size * 0.40, size * 0.2, (1.0, 1.0, 1.0, 1.0))
    _glint(c, size * 0.64, size * 0.62, size * 0.12, (1.0, 1.0, 0.94, 0.95))
    return c


def wet_sheen(size=128):
    """Water on a stain: light caught by a wet film (a faint glaze over the middle, two soft bright
    streaks across it and a few hard glints), gone well inside the rim, where the stain pictures fade."""
    c = pictures.Canvas(size)
    mid = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            dx, dy = (x - mid) / (size * 0.34), (y - mid) / (size * 0.3)
            d = dx * dx + dy * dy
            if d >= 1:
                continue
            mask = (1 - d) ** 1.5
            # Streaks along a falling diagonal, a broad one and a thin one beside it.
            u = (x - mid) * 0.7071 + (y - mid) * 0.7071
            broad = math.exp(-((u + size * 0.06) / (size * 0.07)) ** 2)
            thin = math.exp(-((u - size * 0.12) / (size * 0.025)) ** 2)
            a = mask * (0.16 + 0.42 * broad + 0.5 * thin)
            c.px[y][x] = [0.93, 0.97, 1.0, min(1.0, a)]
    for gx, gy, r in ((0.40, 0.38, 0.035), (0.47, 0.33, 0.02), (0.62, 0.55, 0.025), (0.33, 0.6, 0.015)):
        c.ellipse(size * gx, size * gy, size * r, size * r * 0.7, (1.0, 1.0, 1.0, 0.95), angle=0.7)
    return c


# ---------------------------------------------------------------------------------------------------------
# The HUD's bin: a can and its lid, drawn apart so the lid can open (BinLook swaps the shut lid for the
# open one). All three are 128x128 over the same square: laid over each other they make the whole bin.
# ---------------------------------------------------------------------------------------------------------

BIN_GREEN = (0.3, 0.66, 0.5)
BIN_DARK = (0.11, 0.24, 0.18)
BIN_RIB = (0.2, 0.48, 0.36)
# The lid's hinge (its right end, on the rim) and how far it opens, in degrees (up, to the left).
HINGE = (0.8, 0.41)
LID_OPEN_DEGREES = -30


def _fill(c, inside, colour, box=(0.0, 0.0, 1.0, 1.0), shade=None, ss=4):
    """Paints where inside(u, v) holds (u, v in 0..1 of the square, v down), antialiased by ss x ss
    samples a pixel; shade(u, v) may scale the colour."""
    n = c.w
    x0, y0 = max(0, int(box[0] * n) - 1), max(0, int(box[1] * n) - 1)
    x1, y1 = min(n, int(box[2] * n) + 2), min(n, int(box[3] * n) + 2)
    for y in range(y0, y1):
        for x in range(x0, x1):
            hits = 0
            for j in range(ss):
                for i in range(ss):
                    if inside((x + (i + 0.5) / ss) / n, (y + (j + 0.5) / ss) / n):
                        hits += 1
            if hits:
                k = shade((x + 0.5) / n, (y + 0.5) / n) if shade else 1.0
                c.blend(x, y, (min(1.0, colour[0] * k), min(1.0, colour[1] * k), min(1.0, colour[2] * k), 1.0),
                        hits / (ss * ss))


def _can(grow):
    """The can's tapered body, `grow` wider all round."""
    def inside(u, v):
        if not (0.405 - grow <= v <= 0.9 + grow):
            return False
        t = (v - 0.405) / (0.9 - 0.405)
        half = 0.26 - 0.06 * t + grow
        return abs(u - 0.5) <= half
    return inside


def _lid(grow, turn=0.0):
    """The lid, a flat rounded slab on the rim with a handle on top, turned `turn` degrees about the hinge."""
    a = math.radians(turn)
    ca, sa = math.cos(a), math.sin(a)

    def inside(u, v):
        # Back into the shut lid's frame: turn the point the other way about the hinge.
        du, dv = u - HINGE[0], v - HINGE[1]
        u, v = HINGE[0] + du * ca - dv * sa, HINGE[1] + du * sa + dv * ca
        # The slab: 0.2..0.8 across, 0.33..0.41 down, round ends.
        r = 0.04 + grow
        if 0.24 <= u <= 0.76 and 0.33 - grow <= v <= 0.41 + grow:
            return True
        for cx in (0.24, 0.76):
            if (u - cx) ** 2 + (v - 0.37) ** 2 <= r * r:
                return True
        # The handle: an arch above the middle.
        d = math.hypot(u - 0.5, v - 0.33)
        return v <= 0.33 and 0.05 - grow <= d <= 0.085 + grow
    return inside


def _side_light(u, v):
    return 1.15 - 0.45 * u


def bin_body(size=128):
    c = pictures.Canvas(size)
    _fill(c, _can(0.022), BIN_DARK, (0.2, 0.38, 0.8, 0.93))
    _fill(c, _can(0.0), BIN_GREEN, (0.2, 0.38, 0.8, 0.93), shade=_side_light)
    for k in (-1, 0, 1):
        def rib(u, v, k=k):
            if not (0.48 <= v <= 0.84):
                return False
            centre = 0.5 + k * (0.11 - 0.02 * (v - 0.48) / 0.36)
            return abs(u - centre) <= 0.02
        _fill(c, rib, BIN_RIB, (0.3, 0.46, 0.7, 0.86))
    # The mouth, dark inside the rim (the shut lid covers it).
    _fill(c, lambda u, v: ((u - 0.5) / 0.25) ** 2 + ((v - 0.415) / 0.035) ** 2 <= 1, BIN_DARK, (0.2, 0.36, 0.8, 0.46))
    return c


def bin_lid(size=128, turn=0.0):
    c = pictures.Canvas(size)
    _fill(c, _lid(0.022, turn), BIN_DARK)
    _fill(c, _lid(0.0, turn), BIN_GREEN, shade=lambda u, v: 1.2 - 0.5 * u)
    return c


# ---------------------------------------------------------------------------------------------------------
# The templates
# ---------------------------------------------------------------------------------------------------------


def clean_template():
    return {
        "name": "Clean",
        "components": [{"type": "CleanFlash", "seconds": 1.2, "peak": 0.9, "rise": 0.1}],
        "children": [
            {
                "name": "Patch",
                "transform": {"position": [0.0, 0.0, -0.003]},
                "components": [
                    {"type": "MeshFilter", "mesh": "Quad"},
                    {"type": "MeshRenderer", "color": [1.0, 1.0, 1.0, 0.0], "texture": "textures/Effects/CleanPatch",
                     "shader": "transparent", "sortingOrder": 20},
                ],
            },
            {
                "name": "Sparkle",
                "transform": {"position": [0.0, 0.0, -0.01], "rotation": [0.0, 180.0, 0.0]},
                "components": [
                    {"type": "ParticleSystem", "duration": 0.25, "loop": False, "playOnAwake": True, "rate": 40,
                     "burst": 16, "lifetime": 0.7, "speed": 0.45, "spread": 75, "size": 0.045, "endSize": 0.01,
                     "startColor": [1.0, 1.0, 0.9, 1.0], "endColor": [1.0, 0.85, 0.4, 0.0], "gravity": 0.02,
                     "maxParticles": 40, "seed": 7},
                ],
            },
        ],
    }


def foam_template():
    return {
        "name": "Foam",
        "components": [
            {"type": "ParticleSystem", "duration": 1.0, "loop": False, "playOnAwake": False, "rate": 30,
             "burst": 0, "lifetime": 0.6, "speed": 0.25, "spread": 60, "size": 0.045, "endSize": 0.075,
             "startColor": [1.0, 1.0, 1.0, 0.95], "endColor": [0.86, 0.93, 1.0, 0.7], "gravity": 0.06,
             "maxParticles": 40, "seed": 3},
        ],
    }


def outputs():
    return {
        "assets/textures/Effects/CleanPatch.png": clean_patch().to_png(),
        "assets/textures/Effects/WetSheen.png": wet_sheen().to_png(),
        "assets/textures/UI/Bin_body.png": bin_body().to_png(),
        "assets/textures/UI/Bin_lid.png": bin_lid().to_png(),
        "assets/textures/UI/Bin_lid_open.png": bin_lid(turn=LID_OPEN_DEGREES).to_png(),
        "assets/Prefab/Particle/Clean.json": (dumps(clean_template()) + "\n").encode(),
        "assets/Prefab/Particle/Foam.json": (dumps(foam_template()) + "\n").encode(),
    }


def main():
    ap = argparse.ArgumentParser(description="Write the cleaning effects' pictures and templates.")
    ap.add_argument("--check", action="store_true", help="check only; fail if a file differs")
    args = ap.parse_args()
    stale = write_files(outputs(), args.check)
    if stale:
        sys.exit(pictures.report_stale("effects.py", stale))


if __name__ == "__main__":
    main()
