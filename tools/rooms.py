#!/usr/bin/env python3
"""The three rooms of the game, written out as level content.

Run from the repository root:

    python3 tools/rooms.py            check every view, then rewrite the files below
    python3 tools/rooms.py --check    check only; exit 1 if a file on disk differs from what it would write
    python3 tools/rooms.py --report   also print where each point lands on each view's screen

It writes
    assets/Prefab/Enviroment/Level_1.json .. Level_3.json   the environment templates
    assets/scenes/Level_1.json .. Level_3.json              the level scenes (a light; the rest comes
                                                             from the environment template)

Each environment template is: root "Level_N" -> child "Level_N" -> the four view cameras "NormalCa",
"UpCa", "LeftCa", "DownCa" (only NormalCa active), the room's fill light and "Room", which holds the
geometry: primitive meshes with a colour and a static BoxCollider each, so tools and rubbish rest on them.

Conventions (the engine's): +X right, +Y up, +Z forward; a camera looks along its local +Z; rotations
are Euler degrees applied Z, then X, then Y, so a camera turned (pitch, yaw, 0) looks along +Z tipped
down by pitch and turned right by yaw. The screen is portrait 720x1280 and every view camera has a
vertical field of view of FOV degrees.

Before writing, every point the game places a tool at in a view (the camera position plus the tool's
offset, or a fixed point, as the level's script assets/levels/Level_N.json gives them), every spot
where a level's stains, flies and rubbish go, the corners of the floor each view's mop reaches (the
script's rubbish/reach, where a piece swept out of reach is slid back) and the script's end-of-level
sparkle are projected
through that view's camera: each must lie in front of the camera, inside the frame (with a margin, so
the tool's body shows too) and not behind a piece of furniture. The script
fails loudly, naming the level, the view and the point, if one does not. Each camera must also stand
inside its room.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SCREEN_W, SCREEN_H = 720, 1280
FOV = 60.0  # vertical, degrees
NEAR, FAR = 0.1, 60.0
FRAME_MARGIN = 0.9  # a point must sit within 90% of the half-frame on each axis
MIN_DEPTH = 0.5  # and at least this far in front of the camera

# ---------------------------------------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------------------------------------

WHITE_CEILING = (0.96, 0.95, 0.92)

# Tool offsets from the active view camera, in world axes.
OFFSETS = {
    "kettle": (-0.59, -1.21, 2.4),
    "sponge": (-0.264, -1.3, 2.05),
    "insecticide": (0.002, -0.828, 1.646),
    "mop": (0.223, -1.752, 1.745),
    "shovel": (0.547, -1.122, 2.474),
}


def box(name, lo, hi, colour, layer="Default", mesh="Box", material=None, tile=None, collide=True,
        rotation=None, shader=None, texture=None, visible=True):
    """A part of the room given by its two opposite corners (min and max on each axis).

    material: a surface material of MATERIALS (its picture, repeated every `tile` metres, default the
    material's own); texture: a picture stretched once over a quad or each face instead. collide=False
    makes a decoration with no collider (tools and rubbish pass through it); visible=False a collider
    that is not drawn (where a drawn part was replaced by a finer one). rotation turns the part about
    its centre (Euler degrees)."""
    centre = tuple((a + b) / 2 for a, b in zip(lo, hi))
    size = tuple(b - a for a, b in zip(lo, hi))
    return {"name": name, "mesh": mesh, "centre": centre, "size": size, "colour": colour, "layer": layer,
            "material": material, "tile": tile, "collide": collide, "rotation": rotation, "shader": shader,
            "texture": texture, "visible": visible}


def shell(lo, hi, floor, walls, ceiling=WHITE_CEILING, t=0.2, floor_material="Planks", wall_material="Paint",
          floor_tile=None, wall_tile=None):
    """Floor (top at y = lo.y), ceiling, and four walls around the inside box lo..hi."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    fm, wm = dict(material=floor_material, tile=floor_tile), dict(material=wall_material, tile=wall_tile)
    return [
        box("Floor", (x0 - t, y0 - 0.1, z0 - t), (x1 + t, y0, z1 + t), floor, **fm),
        box("Ceiling", (x0 - t, y1, z0 - t), (x1 + t, y1 + 0.1, z1 + t), ceiling, material="Paint"),
        box("WallNorth", (x0 - t, y0, z1), (x1 + t, y1, z1 + t), walls, **wm),
        box("WallSouth", (x0 - t, y0, z0 - t), (x1 + t, y1, z0), walls, **wm),
        box("WallWest", (x0 - t, y0, z0), (x0, y1, z1), walls, **wm),
        box("WallEast", (x1, y0, z0), (x1 + t, y1, z1), walls, **wm),
    ]


# The surface materials (tools/pictures.py paints them): picture and how many metres one copy covers.
MATERIALS = {
    "Planks": ("textures/Materials/Planks", 1.0),
    "Tiles": ("textures/Materials/Tiles", 1.2),
    "Paint": ("textures/Materials/Paint", 0.8),
    "Wallpaper": ("textures/Materials/Wallpaper", 0.7),
    "Wood": ("textures/Materials/Wood", 0.5),
    "Fabric": ("textures/Materials/Fabric", 0.2),
}


def table_legs(name, x0, x1, z0, z1, top_y, colour, w=0.07, inset=0.06):
    legs = []
    for i, x in enumerate((x0 + inset, x1 - inset - w)):
        for j, z in enumerate((z0 + inset, z1 - inset - w)):
            legs.append(box(f"{name}Leg{i * 2 + j + 1}", (x, 0.0, z), (x + w, top_y, z + w), colour,
                            material="Wood"))
    return legs


def deco(name, lo, hi, colour, **kw):
    """A part that only shows: no collider, so tools and rubbish pass through it."""
    return box(name, lo, hi, colour, collide=False, **kw)


def centred(name, centre, size, colour, mesh, rotation=None, **kw):
    lo = tuple(c - s / 2 for c, s in zip(centre, size))
    hi = tuple(c + s / 2 for c, s in zip(centre, size))
    return deco(name, lo, hi, colour, mesh=mesh, rotation=rotation, **kw)


POT = (0.70, 0.40, 0.28)
SOIL = (0.28, 0.2, 0.14)
LEAF_GREENS = [(0.24, 0.52, 0.26), (0.32, 0.62, 0.3), (0.2, 0.45, 0.24), (0.38, 0.66, 0.34), (0.27, 0.57, 0.3)]


def plant(name, x, z, y=0.0, height=0.9, width=0.45, seed=1):
    """A potted plant standing at (x, y, z): a pot with a rim and soil, and a crown of leaves (flattened
    spheres turned every way)."""
    rng = random.Random(seed)
    pot_r, pot_h = width * 0.32, height * 0.32
    parts = [
        centred(f"{name}Pot", (x, y + pot_h / 2, z), (pot_r * 2, pot_h, pot_r * 2), POT, "Cylinder", material="Paint", tile=0.3),
        centred(f"{name}Rim", (x, y + pot_h - 0.015, z), (pot_r * 2.2, 0.04, pot_r * 2.2), POT, "Cylinder"),
        centred(f"{name}Soil", (x, y + pot_h - 0.005, z), (pot_r * 1.9, 0.012, pot_r * 1.9), SOIL, "Cylinder"),
    ]
    for k in range(9):
        ang = k / 9 * 360 + rng.uniform(-15, 15)
        tilt = rng.uniform(25, 60)
        length = height * rng.uniform(0.35, 0.5)
        # A leaf leaning out from the middle of the pot, tilted away by `tilt` towards `ang`.
        a, t = math.radians(ang), math.radians(tilt)
        out = (math.sin(t) * math.cos(a), math.cos(t), math.sin(t) * math.sin(a))
        base = (x, y + pot_h, z)
        centre = tuple(b + o * length / 2 for b, o in zip(base, out))
        # Its long axis (local y) along `out`: tip by `tilt` about x, then turn about y.
        yaw = -ang + 90
        parts.append(centred(f"{name}Leaf{k + 1}", centre, (width * 0.22, length, width * 0.06),
                             LEAF_GREENS[k % len(LEAF_GREENS)], "Sphere", rotation=(tilt, yaw, 0.0)))
    return parts


def wall_picture(name, wall, u, y, w, h, painting, frame_colour, depth=0.03, border=0.05):
    """A framed picture on a wall: a wooden frame and the painting in it, facing into the room. `wall` is
    ("north", z), ("west", x) or ("east", x); u is the middle along the wall (x, or z), y its middle."""
    side, at = wall
    if side == "north":
        frame = deco(f"{name}Frame", (u - w / 2, y - h / 2, at - depth), (u + w / 2, y + h / 2, at), frame_colour,
                     material="Wood", tile=0.3)
        art = centred(f"{name}Painting", (u, y, at - depth - 0.002), (w - 2 * border, h - 2 * border, 0.001),
                      (1.0, 1.0, 1.0), "Quad", texture=painting)
    else:
        sign = 1 if side == "west" else -1
        lo_x, hi_x = (at, at + depth) if side == "west" else (at - depth, at)
        frame = deco(f"{name}Frame", (lo_x, y - h / 2, u - w / 2), (hi_x, y + h / 2, u + w / 2), frame_colour,
                     material="Wood", tile=0.3)
        art = centred(f"{name}Painting", (at + sign * (depth + 0.002), y, u), (w - 2 * border, h - 2 * border, 0.001),
                      (1.0, 1.0, 1.0), "Quad", rotation=(0.0, -90.0 * sign, 0.0), texture=painting)
    return [frame, art]


def limb(name, a, b, radius, colour, **kw):
    """A capsule from point a to point b (a limb), `radius` thick."""
    d = [q - p for p, q in zip(a, b)]
    length = math.sqrt(sum(v * v for v in d))
    d = [v / length for v in d]
    # Local y along d: turned about z by phi, then tipped about x by tilt (the engine's Z, X, Y order).
    phi = math.degrees(math.asin(-d[0]))
    tilt = math.degrees(math.atan2(d[2], d[1]))
    centre = tuple((p + q) / 2 for p, q in zip(a, b))
    return centred(name, centre, (radius * 2, length + radius * 2, radius * 2), colour, "Capsule",
                   rotation=(tilt, 0.0, phi), **kw)


SKIN = (0.94, 0.76, 0.62)
HAIR = (0.32, 0.2, 0.12)
TROUSERS = (0.26, 0.28, 0.36)
SHOES = (0.16, 0.12, 0.1)
APRON = (0.95, 0.93, 0.86)
EYES = (0.1, 0.08, 0.08)


def person(name, x, z, shirt):
    """A person standing at (x, 0, z) facing the room's entrance (-z), an apron over a shirt, the left
    arm hanging and the right one raised: drawn only (the level keeps the colliders it had)."""
    f = z - 0.17  # the front of the body
    parts = []
    for side, sx in (("Left", -0.07), ("Right", 0.07)):
        parts.append(deco(f"{name}Shoe{side}", (x + sx - 0.05, 0.0, f + 0.05), (x + sx + 0.05, 0.07, z + 0.09), SHOES))
        parts.append(limb(f"{name}Leg{side}", (x + sx, 0.1, z), (x + sx, 0.62, z), 0.058, TROUSERS, material="Fabric"))
    parts += [
        deco(f"{name}Hips", (x - 0.14, 0.55, f + 0.05), (x + 0.14, 0.74, z + 0.12), TROUSERS, material="Fabric"),
        centred(f"{name}Torso", (x, 0.99, z), (0.36, 0.74, 0.3), shirt, "Capsule", material="Fabric"),
        deco(f"{name}Apron", (x - 0.15, 0.45, f), (x + 0.15, 1.2, f + 0.015), APRON, material="Fabric"),
        deco(f"{name}ApronBib", (x - 0.09, 1.2, f + 0.005), (x + 0.09, 1.3, f + 0.03), APRON, material="Fabric"),
        centred(f"{name}Neck", (x, 1.37, z), (0.09, 0.1, 0.09), SKIN, "Cylinder"),
        centred(f"{name}Head", (x, 1.5, z), (0.22, 0.26, 0.23), SKIN, "Sphere"),
        centred(f"{name}Hair", (x, 1.56, z + 0.025), (0.236, 0.19, 0.236), HAIR, "Sphere"),
        centred(f"{name}EyeLeft", (x - 0.045, 1.52, z - 0.108), (0.026, 0.03, 0.02), EYES, "Sphere"),
        centred(f"{name}EyeRight", (x + 0.045, 1.52, z - 0.108), (0.026, 0.03, 0.02), EYES, "Sphere"),
        centred(f"{name}Mouth", (x, 1.44, z - 0.107), (0.035, 0.03, 0.015), (0.5, 0.15, 0.15), "Sphere"),
        # The left arm hangs beside the body, a little bent.
        limb(f"{name}ArmUpperLeft", (x - 0.2, 1.26, z), (x - 0.24, 0.98, z - 0.02), 0.048, shirt, material="Fabric"),
        limb(f"{name}ArmLowerLeft", (x - 0.24, 0.98, z - 0.02), (x - 0.25, 0.74, z - 0.06), 0.042, SKIN),
        centred(f"{name}HandLeft", (x - 0.25, 0.7, z - 0.07), (0.07, 0.09, 0.06), SKIN, "Sphere"),
        # The right arm raised, its hand up by the head.
        limb(f"{name}ArmUpperRight", (x + 0.2, 1.26, z), (x + 0.38, 1.36, z - 0.02), 0.048, shirt, material="Fabric"),
        limb(f"{name}ArmLowerRight", (x + 0.38, 1.36, z - 0.02), (x + 0.4, 1.62, z - 0.05), 0.042, SKIN),
        centred(f"{name}HandRight", (x + 0.4, 1.67, z - 0.05), (0.07, 0.09, 0.06), SKIN, "Sphere"),
    ]
    return parts


WINDOW_FRAME = (0.96, 0.95, 0.92)
SUNLIGHT = (1.0, 0.96, 0.82, 0.16)


def window(name, wall, u, y0, y1, w, light_to=None):
    """A window in a wall ("north" at z, "west" or "east" at x): a white frame with a cross bar, the view
    out (drawn unlit, so it glows), a sill, and, given light_to, a patch of sunlight on the floor reaching
    that many metres into the room."""
    side, at = wall
    d, bar = 0.05, 0.05
    ym = (y0 + y1) / 2
    # Along the wall (a), out of it into the room (n: the sign of the room's side), and the turn that
    # makes a quad's front face the room.
    n = {"north": -1, "west": 1, "east": -1}[side]
    turn = {"north": None, "west": (0.0, -90.0, 0.0), "east": (0.0, 90.0, 0.0)}[side]

    def slab(part, a0, a1, b0, b1, depth):
        """A box from the wall's face `depth` into the room, a0..a1 along the wall, b0..b1 high."""
        i0, i1 = sorted((at, at + n * depth))
        if side == "north":
            return deco(f"{name}{part}", (a0, b0, i0), (a1, b1, i1), WINDOW_FRAME)
        return deco(f"{name}{part}", (i0, b0, a0), (i1, b1, a1), WINDOW_FRAME)

    view_at = (u, ym, at + n * 0.004) if side == "north" else (at + n * 0.004, ym, u)
    parts = [
        centred(f"{name}View", view_at, (w, y1 - y0, 0.001), (1.0, 1.0, 1.0), "Quad", rotation=turn,
                texture="textures/Materials/Window", shader="unlit"),
        slab("Top", u - w / 2 - bar, u + w / 2 + bar, y1, y1 + bar, d),
        slab("Bottom", u - w / 2 - bar, u + w / 2 + bar, y0 - bar, y0, d),
        slab("Left", u - w / 2 - bar, u - w / 2, y0, y1, d),
        slab("Right", u + w / 2, u + w / 2 + bar, y0, y1, d),
        slab("Mullion", u - 0.015, u + 0.015, y0, y1, d),
        slab("Transom", u - w / 2, u + w / 2, ym - 0.015, ym + 0.015, d),
        slab("Sill", u - w / 2 - 0.1, u + w / 2 + 0.1, y0 - bar - 0.03, y0 - bar, 0.12),
    ]
    if light_to:
        # The sunlight: a pale warm quad on the floor in front of the window, lighter than the floor.
        if side == "north":
            centre, size = (u, 0.002, at + n * light_to / 2), (w * 1.1, light_to, 0.001)
        else:
            centre, size = (at + n * light_to / 2, 0.002, u), (light_to, w * 1.1, 0.001)
        light = centred(f"{name}Sunlight", centre, size, SUNLIGHT, "Quad", rotation=(90.0, 0.0, 0.0),
                        shader="transparent")
        light["see_through"] = True
        parts.append(light)
    return parts


# ---------------------------------------------------------------------------------------------------------
# Level 1: a narrow kitchen. A counter stands against the far wall with a ledge (a tiled step) behind and
# above it; a tall cupboard fills the far left corner; corridors of free floor run right of the counter
# and between the counter and the cupboard.
# ---------------------------------------------------------------------------------------------------------

L1_TILE = (0.80, 0.76, 0.70)
L1_WALL = (0.78, 0.86, 0.80)
L1_CABINET = (0.32, 0.47, 0.60)
L1_WORKTOP = (0.93, 0.91, 0.86)
L1_LEDGE = (0.86, 0.66, 0.46)
L1_CUPBOARD = (0.58, 0.42, 0.30)

LEVEL_1 = {
    "interior": ((-15.0, 0.0, 8.8), (-12.2, 3.0, 13.635)),
    "parts": shell((-15.0, 0.0, 8.8), (-12.2, 3.0, 13.635), L1_TILE, L1_WALL, floor_material="Tiles",
                   floor_tile=0.9)
    + [
        # The counter's base: the floor under it is blocked for x in [-14.173, -12.932], z > 12.683.
        box("CounterBase", (-14.173, 0.0, 12.683), (-12.932, 0.919, 13.23), L1_CABINET, material="Wood"),
        # Its worktop, the lower surface at y = 0.969, overhanging the base towards the room.
        box("Worktop", (-14.173, 0.919, 12.30), (-12.932, 0.969, 13.23), L1_WORKTOP, material="Paint",
            tile=0.4),
        # Behind the worktop: the wall face z = 13.23 (y 0.969 .. 1.764) and the ledge top y = 1.764
        # (z 13.23 .. 13.635).
        box("Ledge", (-14.173, 0.969, 13.23), (-12.932, 1.764, 13.635), L1_LEDGE, material="Tiles",
            tile=0.45),
        # The tall cupboard left of the counter: x <= -14.572 is blocked for z > 12.683.
        box("Cupboard", (-15.0, 0.0, 12.683), (-14.572, 2.1, 13.635), L1_CUPBOARD, material="Wood"),
        # A wall cabinet well above the ledge, out of the kettle's way.
        box("WallCabinet", (-14.173, 2.35, 13.335), (-12.932, 3.0, 13.635), L1_CABINET, material="Wood"),
    ]
    # Decorations (no colliders): a plant on the cupboard, a picture on the west wall, a window in the
    # east wall with the sun on the floor in front of it.
    + plant("Plant", -14.79, 13.25, y=2.1, height=0.6, width=0.34, seed=1)
    + wall_picture("Picture", ("west", -15.0), 11.0, 1.65, 0.7, 0.55, "textures/Materials/Painting1", L1_CUPBOARD)
    + window("Window", ("east", -12.2), 12.0, 1.2, 2.15, 0.9, 0.6),
    # Cameras: position, (pitch, yaw, roll).
    "cameras": {
        "NormalCa": ((-12.65, 2.45, 9.2), (24.0, -10.0, 0.0)),
        "UpCa": ((-13.25, 2.3, 10.35), (21.0, 0.0, 0.0)),
        "LeftCa": ((-13.75, 2.25, 9.6), (41.0, -3.0, 0.0)),
        "DownCa": ((-13.05, 2.25, 10.25), (46.0, 0.0, 0.0)),
    },
    # The stains, flies and rubbish, each in the view where the level's script cleans it (see hazards()).
    # Stains: (view, name, tag, centre, facing, width, height, picture, share of the picture to wipe away
    # before the stain is clean). Flies and rubbish: (view, name, spot on the floor, turn about y).
    "stains": [
        # Up view: the worktop, the wall face above it and the ledge top behind it.
        ("UpCa", "People", "Blood", (-13.7, 0.9705, 12.72), "up", 0.42, 0.36, "hand", 0.24),
        ("UpCa", "Wall", "Blood", (-13.22, 1.36, 13.2285), "room", 0.46, 0.46, "drips", 0.5),
        ("UpCa", "Ledge", "Blood", (-13.5, 1.7655, 13.44), "up", 0.5, 0.34, "splash", 0.7),
        # Down view: a puddle on the floor, only wiped in that view.
        ("DownCa", "Floor", "GroundBlood", (-13.15, 0.004, 11.9), "up", 0.5, 0.5, "splash", 0.7),
        # Left view: bloody footprints on the floor (it must be "Blood": it is wiped outside "DownCa"). It
        # lies left of where the Down view's kettle can spray (the kettle keeps its place and turn from
        # the Up view to the Down and Left views), so it is not soaked before the Down view's puddle.
        ("LeftCa", "Foot", "Blood", (-14.3, 0.004, 11.6), "up", 0.4, 0.9, "steps", 0.75),
    ],
    # The flies sit side by side on the floor just behind where the shovel is put down (its mouth away
    # from the player), in line with the pan, so one straight stroke of the mop towards the player sweeps
    # them into it.
    "flies": [
        ("LeftCa", "fly", (-13.67, 0.0, 12.12), 10.0),
        ("LeftCa", "fly (1)", (-13.56, 0.0, 12.24), -15.0),
        ("LeftCa", "fly (2)", (-13.45, 0.0, 12.13), 5.0),
    ],
    # The rubbish lies in the free floor right of the counter, behind the Down view's shovel.
    "rubbish": [
        ("DownCa", "Can", (-12.6, 0.0, 12.72), 0.0),
        ("DownCa", "Paper", (-12.85, 0.0, 12.6), 35.0),
    ],
}

# ---------------------------------------------------------------------------------------------------------
# Level 2: a sitting room. The north wall is z = -4.712, the east wall x = -21.12; a sideboard stands in
# the north-east corner, an armchair by the west wall.
# ---------------------------------------------------------------------------------------------------------

L2_FLOOR = (0.60, 0.43, 0.29)
L2_WALL = (0.94, 0.87, 0.74)
L2_SIDEBOARD = (0.42, 0.30, 0.24)
L2_SIDEBOARD_TOP = (0.86, 0.80, 0.70)
L2_CHAIR = (0.62, 0.30, 0.28)
L2_CHAIR_CUSHION = (0.78, 0.45, 0.38)
L2_SKIRTING = (0.98, 0.97, 0.94)
L2_PICTURE = (0.45, 0.62, 0.78)
L2_POT = (0.72, 0.42, 0.30)
L2_LEAVES = (0.36, 0.60, 0.34)

LEVEL_2 = {
    "interior": ((-26.0, 0.0, -9.4), (-21.12, 3.0, -4.712)),
    "parts": shell((-26.0, 0.0, -9.4), (-21.12, 3.0, -4.712), L2_FLOOR, L2_WALL, wall_material="Wallpaper")
    + [
        box("SideboardBase", (-22.85, 0.0, -5.45), (-21.12, 0.70, -4.712), L2_SIDEBOARD, material="Wood"),
        box("SideboardTop", (-22.9, 0.70, -5.5), (-21.12, 0.75, -4.712), L2_SIDEBOARD_TOP, material="Wood"),
        box("ArmchairSeat", (-26.0, 0.0, -7.2), (-25.25, 0.42, -6.35), L2_CHAIR, material="Fabric"),
        box("ArmchairCushion", (-25.95, 0.42, -7.15), (-25.3, 0.5, -6.4), L2_CHAIR_CUSHION, material="Fabric"),
        box("ArmchairBack", (-26.0, 0.42, -7.2), (-25.8, 0.95, -6.35), L2_CHAIR, material="Fabric"),
        box("ArmchairArmSouth", (-25.8, 0.42, -7.2), (-25.25, 0.62, -7.05), L2_CHAIR, material="Fabric"),
        box("ArmchairArmNorth", (-25.8, 0.42, -6.5), (-25.25, 0.62, -6.35), L2_CHAIR, material="Fabric"),
        # A white skirting board along the north wall, under the wall stain's spot.
        box("Skirting", (-26.0, 0.0, -4.752), (-22.9, 0.1, -4.712), L2_SKIRTING, material="Paint"),
        # A picture over the sideboard's end, clear of the wall stain's spot.
        box("PictureFrame", (-23.55, 1.35, -4.752), (-22.85, 1.95, -4.712), L2_SIDEBOARD, material="Wood"),
        box("Picture", (-23.5, 1.4, -4.762), (-22.9, 1.9, -4.752), L2_PICTURE, visible=False),
        deco("PictureArt", (-23.5, 1.4, -4.763), (-22.9, 1.9, -4.763), (1.0, 1.0, 1.0), mesh="Quad",
             texture="textures/Materials/Painting3"),
        # A potted plant in the north-west corner.
        box("PlantPot", (-25.95, 0.0, -5.2), (-25.55, 0.5, -4.8), L2_POT, mesh="Cylinder", visible=False),
        box("PlantLeaves", (-26.0, 0.45, -5.3), (-25.5, 1.15, -4.75), L2_LEAVES, mesh="Sphere", visible=False),
    ]
    # Drawn only: the plant in the corner where its colliders stand, a second picture, a window in the
    # west wall over the armchair.
    + plant("Plant", -25.75, -5.0, height=1.3, width=0.6, seed=2)
    + window("Window", ("north", -4.712), -25.15, 1.35, 2.35, 0.85, 0.9)
    + wall_picture("PictureSide", ("west", -26.0), -6.8, 1.6, 0.6, 0.5, "textures/Materials/Painting2",
                   L2_SIDEBOARD),
    "cameras": {
        "NormalCa": ((-23.4, 2.3, -8.9), (22.0, 0.0, 0.0)),
        "UpCa": ((-22.1, 2.15, -7.5), (30.0, 0.0, 0.0)),
        "LeftCa": ((-24.3, 0.6, -8.45), (-10.0, 0.0, 0.0)),
        "DownCa": ((-23.6, 2.25, -8.4), (36.0, 0.0, 0.0)),
    },
    "stains": [
        # Up view: a bloody hand print on the sideboard's top, where the kettle comes down beside it.
        ("UpCa", "People1", "Blood", (-22.3, 0.7515, -5.1), "up", 0.42, 0.34, "hand", 0.3),
        # Left view: a splash running down the north wall, where the sponge is pressed against it; far
        # from the Up view's kettle, so that the Up view's spray never reaches it.
        ("LeftCa", "Wall1", "Blood", (-24.16, 1.3, -4.7135), "room", 0.5, 0.5, "drips", 0.7),
        # Down view: a puddle (most of it must be wiped) and footprints leading away from it towards the
        # room's entrance; only soaked and wiped in that view.
        ("DownCa", "Floor1", "GroundBlood", (-24.4, 0.004, -5.45), "up", 0.44, 0.44, "splash", 0.85),
        ("DownCa", "Foot1", "GroundBlood", (-24.15, 0.004, -6.2), "up", 0.3, 0.72, "steps", 0.7),
    ],
    # The rubbish lies on the free floor between the shovel's mouth (it faces the east wall) and the
    # sideboard's corner, so the mop sweeps it west into the pan.
    "rubbish": [
        ("DownCa", "Carton", (-22.8, 0.0, -5.72), 15.0),
        ("DownCa", "Paper (1)", (-23.02, 0.0, -5.58), 40.0),
    ],
}

# ---------------------------------------------------------------------------------------------------------
# Level 3: a dining room. A long table (top y = 0.95) with a bench behind it across x -19.651 .. -16.377,
# a raised counter (top y = 0.831) in the north-east corner, a low mat in front of it, and a person
# standing south of the table.
# ---------------------------------------------------------------------------------------------------------

L3_FLOOR = (0.56, 0.60, 0.64)
L3_WALL = (0.95, 0.90, 0.82)
L3_TABLE = (0.66, 0.46, 0.29)
L3_BENCH = (0.36, 0.47, 0.62)
L3_COUNTER = (0.44, 0.56, 0.50)
L3_COUNTER_TOP = (0.88, 0.87, 0.83)
L3_MAT = (0.74, 0.36, 0.32)
L3_SHIRT = (0.28, 0.48, 0.78)
L3_SKIN = (0.96, 0.80, 0.68)
L3_PICTURE = (0.93, 0.78, 0.42)

LEVEL_3 = {
    "interior": ((-20.553, 0.0, 8.0), (-15.05, 3.0, 12.9)),
    "parts": shell((-20.553, 0.0, 8.0), (-15.05, 3.0, 12.9), L3_FLOOR, L3_WALL, floor_material="Tiles",
                   floor_tile=1.6)
    + [
        # Block A: the table, its top at y = 0.95 over z 10.865 .. 11.5.
        box("TableTop", (-19.651, 0.90, 10.865), (-16.377, 0.95, 11.5), L3_TABLE, material="Wood"),
    ]
    + table_legs("Table", -19.651, -16.377, 10.865, 11.5, 0.90, L3_TABLE)
    + [
        # Block B: the bench behind it, z 11.6 .. 12.214, its back to the north.
        box("BenchSeat", (-19.651, 0.0, 11.6), (-16.377, 0.45, 12.214), L3_BENCH, material="Fabric"),
        box("BenchBack", (-19.651, 0.45, 12.014), (-16.377, 0.95, 12.214), L3_BENCH, material="Fabric"),
        # The raised counter east of the aisle, top at y = 0.831.
        box("CounterBase", (-16.25, 0.0, 11.5), (-15.05, 0.791, 12.9), L3_COUNTER, material="Wood"),
        box("CounterTop", (-16.3, 0.791, 11.45), (-15.05, 0.831, 12.9), L3_COUNTER_TOP, material="Paint", tile=0.4),
        # A raised lip along the top's two open edges: a piece swept on the counter stays on it (the mop
        # keeps the counter's height in the Down view and could never reach one on the floor).
        box("CounterLipWest", (-16.3, 0.831, 11.45), (-16.25, 0.911, 12.9), L3_COUNTER_TOP, material="Paint", tile=0.4),
        box("CounterLipSouth", (-16.25, 0.831, 11.45), (-15.05, 0.911, 11.5), L3_COUNTER_TOP, material="Paint", tile=0.4),
        # The low mat in front of the counter.
        box("Mat", (-16.1, 0.0, 10.7), (-15.2, 0.08, 11.42), L3_MAT, material="Fabric"),
        # The person: a capsule body (1.35 tall, facing south) and a round head.
        # The person's colliders (drawn by the finer parts below).
        box("PersonBody", (-18.17, 0.0, 10.475), (-17.83, 1.35, 10.815), L3_SHIRT, mesh="Capsule", visible=False),
        box("PersonArmLeft", (-18.28, 0.55, 10.59), (-18.18, 1.25, 10.69), L3_SHIRT, mesh="Capsule", visible=False),
        box("PersonArmRight", (-17.82, 0.55, 10.59), (-17.72, 1.25, 10.69), L3_SHIRT, mesh="Capsule", visible=False),
        box("PersonHead", (-18.14, 1.36, 10.505), (-17.86, 1.64, 10.785), L3_SKIN, mesh="Sphere", visible=False),
        # A picture on the north wall over the bench, and a shelf with a vase over the counter.
        box("PictureFrame", (-18.6, 1.35, 12.86), (-17.4, 2.05, 12.9), L3_TABLE, material="Wood"),
        box("Picture", (-18.52, 1.43, 12.85), (-17.48, 1.97, 12.86), L3_PICTURE, visible=False),
        deco("PictureArt", (-18.52, 1.43, 12.849), (-17.48, 1.97, 12.849), (1.0, 1.0, 1.0), mesh="Quad",
             texture="textures/Materials/Painting1"),
        box("Shelf", (-16.2, 1.75, 12.6), (-15.05, 1.79, 12.9), L3_TABLE, material="Wood"),
        box("Vase", (-15.75, 1.79, 12.66), (-15.55, 2.1, 12.86), L3_MAT, mesh="Cylinder"),
    ]
    + person("Person", -18.0, 10.645, L3_SHIRT)
    + plant("Plant", -20.15, 12.5, height=1.1, width=0.55, seed=3)
    + window("Window", ("north", 12.9), -16.8, 1.35, 2.25, 0.8),
    "cameras": {
        "NormalCa": ((-17.55, 2.5, 8.4), (24.0, 8.0, 0.0)),
        "UpCa": ((-17.0, 2.2, 9.6), (30.0, 0.0, 0.0)),
        "LeftCa": ((-18.1, 1.7, 8.5), (24.0, 0.0, 0.0)),
        "DownCa": ((-16.0, 2.9, 8.5), (45.0, 0.0, 0.0)),
    },
    "stains": [
        # Left view: blood down the front of the person standing south of the table.
        ("LeftCa", "People2", "Blood", (-18.0, 0.75, 10.47), "room", 0.24, 0.44, "drips", 0.35),
        # Up view: a splash on the table top, beside where the kettle is held over it.
        ("UpCa", "Table", "Blood", (-16.87, 0.9515, 11.3), "up", 0.5, 0.36, "splash", 0.7),
        # Down view: a puddle on the mat in front of the counter; only soaked and wiped in that view.
        ("DownCa", "Mat", "GroundBlood", (-15.65, 0.0815, 11.07), "up", 0.6, 0.6, "splash", 0.7),
    ],
    # On the counter top, just west of the shovel's mouth (it faces west, the handle towards the east
    # wall): the mop, which keeps its height over the counter and lies with its head's long side along
    # z, sweeps them east into the pan with that side.
    "rubbish": [
        ("DownCa", "Cup", (-16.16, 0.831, 11.87), 0.0),
        ("DownCa", "Peel", (-16.17, 0.831, 12.03), 30.0),
    ],
}

LEVELS = {1: LEVEL_1, 2: LEVEL_2, 3: LEVEL_3}

CAMERA_NAMES = ("NormalCa", "UpCa", "LeftCa", "DownCa")
BACKGROUND = (0.19, 0.22, 0.27, 1.0)
FILL_LIGHT = {"lightType": "ambient", "color": (1.0, 0.98, 0.95, 1.0), "intensity": 0.5}
SUN = {"lightType": "directional", "color": (1.0, 0.96, 0.90, 1.0), "intensity": 0.6}
SUN_ROTATION = (50.0, -30.0, 0.0)

# ---------------------------------------------------------------------------------------------------------
# Projection (the engine's convention)
# ---------------------------------------------------------------------------------------------------------


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def rot_y(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def euler_matrix(deg):
    """R = Ry * Rx * Rz: Z first, then X, then Y."""
    x, y, z = (math.radians(d) for d in deg)
    return mat_mul(rot_y(y), mat_mul(rot_x(x), rot_z(z)))


def to_camera(cam, point):
    """The point in the camera's own axes (x right, y up, z the depth along its view)."""
    pos, rot = cam
    r = euler_matrix(rot)
    d = [p - c for p, c in zip(point, pos)]
    # Local = R^T * d.
    return tuple(sum(r[k][i] * d[k] for k in range(3)) for i in range(3))


def project(cam, point):
    """Normalised screen coordinates (-1 .. 1 across the frame) and the depth."""
    x, y, z = to_camera(cam, point)
    half_h = math.tan(math.radians(FOV) / 2)
    half_w = half_h * SCREEN_W / SCREEN_H
    if z <= 1e-6:
        return (float("inf"), float("inf"), z)
    return (x / (z * half_w), y / (z * half_h), z)


def resolve(level, view, spec):
    kind = spec[0]
    if kind == "at":
        return spec[1]
    if kind == "cam-follow":
        # At a camera plus an offset, where the tool's bounds put it at the first frame in the hand.
        cam = level["cameras"][spec[1]][0]
        return follow(spec[3], tuple(c + d for c, d in zip(cam, spec[2])))
    raise ValueError(kind)


AXES = {"x": 0, "y": 1, "z": 2}


def follow(steps, point):
    """A tool's bounds as the level script writes them (see game/gameplay/ToolFollow.h), applied to a tool
    standing at `point` and held there."""
    p, tool = list(point), tuple(point)

    def value(word):
        return tool[AXES[word[5:]]] if word.startswith("tool.") else float(word)

    def holds(text):
        lhs, op, rhs = text.split()
        v = tool[AXES[lhs[5:]]] if lhs.startswith("tool.") else p[AXES[lhs]]
        return {">": v > float(rhs), ">=": v >= float(rhs), "<": v < float(rhs), "<=": v <= float(rhs)}[op]

    def act(text):
        lhs, op, rhs = text.split()
        i, v = AXES[lhs], value(rhs)
        p[i] = {"=": v, "<=": min(p[i], v), ">=": max(p[i], v), "+=": p[i] + v}[op]

    for step in steps:
        cases = step["first"] if isinstance(step, dict) and "first" in step else [step]
        for case in cases:
            if isinstance(case, str):
                act(case)
                break
            if all(holds(c) for c in case.get("if", [])):
                for a in case.get("then", []):
                    act(a)
                break
    return tuple(p)


VIEW_KEYS = {"NormalCa": "Normal", "UpCa": "Up", "LeftCa": "Left", "DownCa": "Down"}


def by_view(table, view):
    return table.get(VIEW_KEYS[view], table.get("other"))


def script_points(s):
    """A check row for every place the level's script puts a tool at: each job's tool in its view (the
    mop with the shovel, the kettle then the sponge), a tool the script leaves where it was checked in
    front of the next view's camera, and every other fixed place the script names in front of its view's
    camera."""
    rows, kept, seen = [], {}, set()
    places = s.get("placements", {})
    handed = places.get("handedOver", {})

    def add(view, tool, place, what):
        pos = (place or {}).get("position")
        if pos is None:
            if tool in kept:
                rows.append((view, f"{tool} kept from the {kept[tool][0]} view", kept[tool][1], "front"))
            return
        if isinstance(pos, list):
            spec = ("at", tuple(pos))
            seen.add((view, tuple(pos)))
        else:
            extra = (0.0, 0.0, 0.0) if pos == "camera" else pos["camera"]
            offset = tuple(o + e for o, e in zip(OFFSETS[tool], extra))
            steps = by_view(s.get("follow", {}).get(tool, {}), view) or []
            spec = ("cam-follow", view, offset, steps)
        rows.append((view, f"{tool} {what}", spec))
        kept[tool] = (view, spec)

    for job in s["jobs"]:
        view = job["view"] + "Ca"
        add(view, job["tool"], by_view(handed.get(job["tool"], {}), view), "handed over")
        if job["tool"] == "mop":
            add(view, "shovel", by_view(places.get("shovelWithMop", {}), view), "with the mop")
        if job["hazard"] == "stains":
            add(view, "sponge", by_view(handed.get("sponge", {}), view), "after the soaking")
    tables = [("handedOver", handed), ("fromToolBar", places.get("fromToolBar", {})),
              ("shovelWithMop", {"shovel": places.get("shovelWithMop", {})})]
    for name, table in tables:
        for tool, views in table.items():
            for key, place in views.items():
                pos = place.get("position")
                if key == "other" or not isinstance(pos, list) or (key + "Ca", tuple(pos)) in seen:
                    continue
                rows.append((key + "Ca", f"{tool} ({name}, not scripted)", ("at", tuple(pos)), "front"))
    return rows


def segment_hits_box(a, b, lo, hi):
    """Whether the segment a..b passes through the inside of the box lo..hi (slab test)."""
    t0, t1 = 0.0, 1.0
    for i in range(3):
        d = b[i] - a[i]
        if abs(d) < 1e-12:
            if a[i] <= lo[i] or a[i] >= hi[i]:
                return False
            continue
        u0, u1 = (lo[i] - a[i]) / d, (hi[i] - a[i]) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0, t1 = max(t0, u0), min(t1, u1)
        if t0 >= t1:
            return False
    return True


def blocker(level, cam_pos, point, skip):
    """The first part of the room that hides the point from the camera, or None. The last `skip` units
    before the point are not tested, so a point lying on a surface is not hidden by it."""
    d = [p - c for p, c in zip(point, cam_pos)]
    length = math.sqrt(sum(v * v for v in d))
    end = tuple(c + v * max(0.0, 1.0 - skip / length) for c, v in zip(cam_pos, d))
    for part in level["parts"]:
        if part.get("see_through"):
            continue
        lo, hi = part_box(part)
        if segment_hits_box(cam_pos, end, lo, hi):
            return part["name"]
    return None


# What a point's row asks of its view:
#   "frame"  (the default) in front of the camera, inside the frame, and not hidden by the room;
#   "effect" the same, but the last SPARKLE_RADIUS units before it are not tested for hiding (the
#            sparkle is a burst about that big, placed right at a furniture edge);
#   "front"  in front of the camera only (a tool left where the player put it in another view, which
#            then follows the pointer at its own depth; or a placement the game never makes).
SPARKLE_RADIUS = 0.15
SURFACE_SKIP = 0.03


def hazard_points(level):
    """A check row for each hazard: a stain's centre and corners, a fly's or piece's body."""
    rows = []
    for view, name, _tag, centre, facing, w, h, _kind, _percent in level.get("stains", []):
        rows.append((view, f"stain {name}", ("at", centre)))
        for i, (du, dv) in enumerate(((-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5))):
            if facing == "up":
                p = (centre[0] + du * w, centre[1], centre[2] + dv * h)
            else:
                p = (centre[0] + du * w, centre[1] + dv * h, centre[2])
            rows.append((view, f"stain {name} corner {i + 1}", ("at", p)))
    for kind in ("flies", "rubbish"):
        for view, name, spot, _turn in level.get(kind, []):
            rows.append((view, name, ("at", (spot[0], spot[1] + 0.03, spot[2]))))
    return rows


def reach_points(script_doc):
    """A check row for each corner of the floor a view's mop reaches (the level script's rubbish/reach): a
    piece slid back there must show in that view."""
    rows = []
    for view, areas in script_doc.get("rubbish", {}).get("reach", {}).items():
        for i, area in enumerate(areas):
            for j, (x, z) in enumerate(area["corners"]):
                rows.append((view + "Ca", f"reach area {i + 1} corner {j + 1}", ("at", (x, area["surface"] + 0.03, z))))
    return rows


def script(n):
    """The level's script, assets/levels/Level_N.json: its jobs and its sparkle."""
    with open(os.path.join(ROOT, "assets", "levels", f"Level_{n}.json")) as f:
        return json.load(f)


def script_levels():
    n = 0
    while os.path.exists(os.path.join(ROOT, "assets", "levels", f"Level_{n + 1}.json")):
        n += 1
    return list(range(1, n + 1))


def count_problems(n, level, jobs):
    """Each view holds the stains, flies and rubbish its jobs clean (the dead flies are swept too)."""
    problems = []
    for view in CAMERA_NAMES:
        want = {"stains": 0, "flies": 0, "rubbish": 0}
        for job in jobs:
            if job["view"] + "Ca" == view:
                want[job["hazard"]] += job["count"]
        have = {kind: sum(1 for h in level.get(kind, []) if h[0] == view) for kind in want}
        have["rubbish"] += have["flies"]
        if have != want:
            problems.append(f"Level_{n} {view}: the room holds {have} but the script's jobs clean {want}")
    return problems


def check(report=False):
    problems = []
    if sorted(LEVELS) != script_levels():
        problems.append(f"rooms {sorted(LEVELS)} but level scripts {script_levels()} in assets/levels")
    for n, level in LEVELS.items():
        s = script(n)
        problems += count_problems(n, level, s["jobs"])
        sparkle = ("NormalCa", "sparkle", ("at", tuple(s["sparkle"])), "effect")
        level = dict(level, points=script_points(s) + [sparkle])
        lo, hi = level["interior"]
        for name in CAMERA_NAMES:
            pos = level["cameras"][name][0]
            if not all(l + 0.05 < p < h - 0.05 for p, l, h in zip(pos, lo, hi)):
                problems.append(f"Level_{n} {name}: camera at {pos} is not inside the room {lo} .. {hi}")
        for row in level["points"] + hazard_points(level) + reach_points(s):
            view, what, spec = row[:3]
            need = row[3] if len(row) > 3 else "frame"
            if need not in ("frame", "effect", "front"):
                raise ValueError(f"Level_{n} {view} {what}: unknown requirement {need!r}")
            p = resolve(level, view, spec)
            sx, sy, depth = project(level["cameras"][view], p)
            skip = SPARKLE_RADIUS if need == "effect" else SURFACE_SKIP
            hidden = blocker(level, level["cameras"][view][0], p, skip)
            px = (sx * 0.5 + 0.5) * SCREEN_W
            py = (sy * 0.5 + 0.5) * SCREEN_H
            line = (
                f"Level_{n} {view:8} {what:34} at ({p[0]:8.3f}, {p[1]:6.3f}, {p[2]:7.3f})"
                f"  screen ({px:7.1f}, {py:7.1f}) depth {depth:6.3f} [{need}]"
            )
            if report:
                print(line + (f"  hidden by {hidden}" if hidden else ""))
            if depth < MIN_DEPTH:
                problems.append(line + f": less than {MIN_DEPTH} in front of the camera")
            elif need != "front" and (abs(sx) > FRAME_MARGIN or abs(sy) > FRAME_MARGIN):
                problems.append(line + ": outside the frame")
            if need != "front" and hidden:
                problems.append(line + f": hidden behind {hidden}")
        problems += raised_rubbish_problems(n, level)
    return problems


# A piece of rubbish on a raised top is swept there by a mop held at the top's height: one pushed over an
# open edge would lie on the floor below, where no tool could reach it, and the level could not be won.
# So every edge of such a top is closed by a wall or a lip at least LIP_HEIGHT above it, along its whole
# length.
LIP_HEIGHT = 0.05


def part_box(part):
    """The part's box in the world (of a turned part, the box round it)."""
    if not part.get("rotation"):
        lo = tuple(c - s / 2 for c, s in zip(part["centre"], part["size"]))
        hi = tuple(c + s / 2 for c, s in zip(part["centre"], part["size"]))
        return lo, hi
    r = euler_matrix(part["rotation"])
    corners = []
    for i in range(8):
        local = [(0.5 if i >> k & 1 else -0.5) * part["size"][k] for k in range(3)]
        corners.append([part["centre"][a] + sum(r[a][k] * local[k] for k in range(3)) for a in range(3)])
    return tuple(min(c[a] for c in corners) for a in range(3)), tuple(max(c[a] for c in corners) for a in range(3))


def raised_rubbish_problems(n, level, eps=1e-3):
    problems = []
    boxes = [(part["name"], *part_box(part)) for part in level["parts"] if part.get("collide", True)]
    for view, name, spot, _turn in level.get("rubbish", []):
        if spot[1] < 0.01:
            continue  # on the floor, inside the room's walls
        under = [b for b in boxes if abs(b[2][1] - spot[1]) < eps and
                 b[1][0] < spot[0] < b[2][0] and b[1][2] < spot[2] < b[2][2]]
        if not under:
            problems.append(f"Level_{n} {view} {name}: nothing under it at {spot}")
            continue
        top, lo, hi = under[0]
        # Each edge: the axis it runs along (a), the other axis (o) and where it lies on that.
        for edge, a, o, at in (("west", 2, 0, lo[0]), ("east", 2, 0, hi[0]),
                               ("south", 0, 2, lo[2]), ("north", 0, 2, hi[2])):
            spans = sorted((max(b[1][a], lo[a]), min(b[2][a], hi[a])) for b in boxes
                           if b[1][o] <= at + eps and b[2][o] >= at - eps
                           and b[1][1] <= hi[1] + eps and b[2][1] >= hi[1] + LIP_HEIGHT)
            reach = lo[a]
            for s0, s1 in spans:
                if s0 <= reach + eps:
                    reach = max(reach, s1)
            if reach < hi[a] - eps:
                problems.append(f"Level_{n} {view} {name}: the {edge} edge of {top} is open from "
                                f"{reach:.3f} (a piece swept over it falls where nothing reaches it)")
    return problems


# ---------------------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------------------


def num(v):
    r = round(v, 5)
    return 0.0 if r == 0 else r


def vec(v):
    return [num(x) for x in v]


# The primitives that stand two units tall (y -1 .. 1) rather than one.
TALL_MESHES = ("Capsule", "Cylinder")


def part_object(part, level):
    scale = list(part["size"])
    if not part.get("visible", True):
        t = {"position": vec(part["centre"]), "scale": vec(scale[:1] + [scale[1] / 2 if part["mesh"] in TALL_MESHES else scale[1]] + scale[2:])}
        return {"name": part["name"], "layer": part["layer"], "transform": t, "components": [collider_of(part)]}
    if part["mesh"] in TALL_MESHES:
        scale[1] /= 2  # so the part fills its box, from its lower corner to its upper one
    if part["mesh"] == "Quad":
        scale[2] = 1.0  # flat: its depth is only for the view checks
    transform = {"position": vec(part["centre"])}
    if part.get("rotation"):
        transform["rotation"] = vec(part["rotation"])
    transform["scale"] = vec(scale)
    colour = part["colour"]
    renderer = {"type": "MeshRenderer", "color": vec(tuple(colour[:3]) + (colour[3] if len(colour) > 3 else 1.0,))}
    if part["mesh"] == "Box" and not part.get("rotation"):
        mesh = box_mesh(part, level)
    else:
        mesh = {"type": "MeshFilter", "mesh": part["mesh"]}
    if part.get("material"):
        picture, metres = MATERIALS[part["material"]]
        renderer["texture"] = picture
        renderer["tiled"] = True
        if mesh.get("mesh"):  # a primitive's 0..1 texture square: repeat the picture over its size
            span = max(part["size"]) * (math.pi if part["mesh"] != "Quad" else 1.0)
            reps = max(1, round(span / (part.get("tile") or metres)))
            renderer["tiling"] = [reps, max(1, round(reps * part["size"][1] / span))]
    elif part.get("texture"):
        renderer["texture"] = part["texture"]
    if part.get("shader"):
        renderer["shader"] = part["shader"]
    components = [mesh, renderer]
    if part.get("collide", True):
        components.append(collider_of(part))
    return {"name": part["name"], "layer": part["layer"], "transform": transform, "components": components}


# Corner darkening: a point of a surface within AO_RADIUS of another part standing in front of it is
# darkened, down to 1 - AO_STRENGTH where it touches (a floor along a wall, a wall over a cupboard).
AO_RADIUS = 0.45
AO_STRENGTH = 0.5
# Where the grid of a face's vertices is laid out: the face's edges and those of each part near it,
# and these distances to either side of each, so the darkening falls off smoothly.
AO_STEPS = (0.12, 0.36)
MAX_CELL = 1.5
MIN_GAP = 0.07
PROUD = 0.06


def point_box_distance(p, lo, hi):
    return math.sqrt(sum(max(l - v, 0.0, v - h) ** 2 for v, l, h in zip(p, lo, hi)))


def face_occluders(part, level, axis, sign, plane):
    """The boxes of the other parts that stand in front of a face (within AO_RADIUS of it)."""
    out = []
    flo, fhi = part_box(part)
    for other in level["parts"]:
        if other is part or other.get("see_through"):
            continue
        lo, hi = part_box(other)
        if any(lo[k] > fhi[k] + AO_RADIUS or hi[k] < flo[k] - AO_RADIUS for k in range(3) if k != axis):
            continue
        # Things that stand less than PROUD in front of the face (a picture, a skirting board) do not
        # darken it.
        if sign > 0 and hi[axis] > plane + PROUD and lo[axis] < plane + AO_RADIUS:
            out.append((lo, hi))
        elif sign < 0 and lo[axis] < plane - PROUD and hi[axis] > plane - AO_RADIUS:
            out.append((lo, hi))
    return out


def grid_lines(f0, f1, edges):
    """Where a face's grid lines run along one axis, f0 .. f1: its ends, the edges of the parts near it
    and AO_STEPS to either side of each; no two closer than 4 cm, none further apart than MAX_CELL."""
    points = {f0, f1}
    for e in list(edges) + [f0, f1]:
        if f0 < e < f1:
            points.add(e)
        for d in AO_STEPS:
            for q in (e - d, e + d):
                if f0 < q < f1:
                    points.add(q)
    merged = [f0]
    for q in sorted(points)[1:]:
        if q - merged[-1] > MIN_GAP:
            merged.append(q)
    if merged[-1] != f1:
        if len(merged) > 1:
            merged[-1] = f1
        else:
            merged.append(f1)  # a face narrower than MIN_GAP keeps both of its edges
    lines = [merged[0]]
    for q in merged[1:]:
        n = int(math.ceil((q - lines[-1]) / MAX_CELL))
        start = lines[-1]
        lines += [start + (q - start) * k / n for k in range(1, n)] + [q]
    return lines


# A face: its axis, its side, and the two axes it spans (u, v) in an order that makes the face's
# triangles counter-clockwise seen from outside; vertical faces keep v up.
FACES = [(0, 1, 2, 1), (0, -1, 2, 1), (2, 1, 0, 1), (2, -1, 0, 1), (1, 1, 0, 2), (1, -1, 0, 2)]


def box_mesh(part, level):
    """The box's mesh: each face that can be seen from inside the room as a grid of vertices in the
    box's own units (-0.5 .. 0.5), its texture coordinates the world position in copies of the
    material's picture, and a shade per vertex darkened near the parts in front of it."""
    lo, hi = part_box(part)
    inside_lo, inside_hi = level["interior"]
    centre, size = part["centre"], part["size"]
    metres = (part.get("tile") or MATERIALS[part["material"]][1]) if part.get("material") else 1.0
    vertices, uv, shade, triangles = [], [], [], []
    for axis, sign, ua, va in FACES:
        plane = hi[axis] if sign > 0 else lo[axis]
        # Never seen: a face at or past the room's walls, looking out of the room. It stays, as one
        # plain quad, so that the mesh keeps the part's whole box.
        hidden = (sign > 0 and plane >= inside_hi[axis] - 1e-4) or (sign < 0 and plane <= inside_lo[axis] + 1e-4)
        # Decorations are left plain: the darkening is for the room's corners and what stands in them.
        plain = hidden or not part.get("collide", True)
        occluders = [] if plain else face_occluders(part, level, axis, sign, plane)
        # Small parts (a table's legs) darken the face but lay out no grid lines of their own.
        near = [(l, h) for l, h in occluders if max(h[k] - l[k] for k in range(3)) > 0.15]
        us = [lo[ua], hi[ua]] if plain else grid_lines(lo[ua], hi[ua], [e for l, h in near for e in (l[ua], h[ua])])
        vs = [lo[va], hi[va]] if plain else grid_lines(lo[va], hi[va], [e for l, h in near for e in (l[va], h[va])])
        # Which way round: u x v must point along the face's normal.
        cross = [0, 0, 0]
        eu, ev = [0, 0, 0], [0, 0, 0]
        eu[ua], ev[va] = 1, 1
        cross = (eu[1] * ev[2] - eu[2] * ev[1], eu[2] * ev[0] - eu[0] * ev[2], eu[0] * ev[1] - eu[1] * ev[0])
        flip = cross[axis] * sign < 0
        base = len(vertices)
        for v in vs:
            for u in us:
                p = [0.0, 0.0, 0.0]
                p[axis], p[ua], p[va] = plane, u, v
                vertices.append([round((p[i] - centre[i]) / size[i], 4) if size[i] else 0.0 for i in range(3)])
                uv.append([round(u / metres, 4), round(v / metres, 4)])
                light = 1.0
                for l, h in occluders:
                    c = max(0.0, 1.0 - point_box_distance(p, l, h) / AO_RADIUS) ** 2
                    light *= 1.0 - c
                shade.append(round(1.0 - AO_STRENGTH * (1.0 - light), 3))
        row = len(us)
        for j in range(len(vs) - 1):
            for i in range(len(us) - 1):
                # A cell buried in a part that stands on the face is left out.
                mid = [0.0, 0.0, 0.0]
                mid[axis], mid[ua], mid[va] = plane, (us[i] + us[i + 1]) / 2, (vs[j] + vs[j + 1]) / 2
                if any(all(l[k] - 1e-4 <= mid[k] <= h[k] + 1e-4 for k in range(3)) for l, h in occluders):
                    continue
                a, b = base + j * row + i, base + j * row + i + 1
                c, d = base + (j + 1) * row + i + 1, base + (j + 1) * row + i
                triangles += [a, c, b, a, d, c] if flip else [a, b, c, a, c, d]
    return {"type": "MeshFilter", "vertices": vertices, "uv": uv, "shade": shade, "triangles": triangles}


def collider_of(part):
    # The primitives' colliders in the primitives' own units; the transform's scale sizes them.
    if part["mesh"] == "Capsule":
        return {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0, "direction": 1}
    if part["mesh"] == "Sphere":
        return {"type": "SphereCollider", "radius": 0.5}
    if part["mesh"] == "Cylinder":
        return {"type": "BoxCollider", "size": [1.0, 2.0, 1.0]}
    return {"type": "BoxCollider", "size": [1.0, 1.0, 1.0]}


def light_component(light):
    return {
        "type": "Light",
        "lightType": light["lightType"],
        "color": vec(light["color"]),
        "intensity": light["intensity"],
    }


def camera_object(name, cam):
    pos, rot = cam
    obj = {"name": name}
    if name != "NormalCa":
        obj["active"] = False  # the game shows one view at a time, the front view first
    obj.update({
        "transform": {"position": vec(pos), "rotation": vec(rot)},
        "components": [
            {
                "type": "Camera",
                "fieldOfView": FOV,
                "nearClipPlane": NEAR,
                "farClipPlane": FAR,
                "backgroundColor": vec(BACKGROUND),
            }
        ],
    })
    return obj


# ---------------------------------------------------------------------------------------------------------
# Hazards: stains, flies and rubbish
# ---------------------------------------------------------------------------------------------------------

# Stain pictures are 256 x 256: the 100-pixel wipe brush clears about 12% of one in a press, so a stain
# takes several strokes.
STAIN_TEXTURE_SIZE = 256
FLY_SCALE = 1.4
FLY_BODY = (0.10, 0.11, 0.09)
FLY_HEAD = (0.06, 0.06, 0.05)
FLY_EYE = (0.65, 0.08, 0.05)
FLY_WING = (0.86, 0.92, 1.0, 0.55)
CAN_RED = (0.84, 0.12, 0.12)
CAN_METAL = (0.80, 0.81, 0.84)
PAPER = (0.93, 0.93, 0.89)
CARTON = (0.95, 0.62, 0.18)
CARTON_LABEL = (0.30, 0.62, 0.30)
CUP = (0.96, 0.96, 0.94)
CUP_SLEEVE = (0.55, 0.36, 0.22)
PEEL = (0.96, 0.84, 0.22)
PEEL_STALK = (0.40, 0.30, 0.12)


def stain_texture_path(n, name):
    return f"textures/Level_{n}/{name}"


def stain_object(n, stain):
    """A thin quad textured with its own picture, on the layer of its tag, with a mesh collider on the
    quad so a ray hit gives the texture coordinate. "up" lies on a top surface (the picture's top away
    from the room's entrance, +z), "room" stands on a wall facing -z."""
    _view, name, tag, centre, facing, w, h, _kind, percent = stain
    transform = {"position": vec(centre)}
    if facing == "up":
        transform["rotation"] = [90.0, 0.0, 0.0]
    transform["scale"] = vec((w, h, 1.0))
    return {
        "name": name,
        "tag": tag,
        "layer": tag,
        "transform": transform,
        "components": [
            {"type": "MeshFilter", "mesh": "Quad"},
            {"type": "MeshRenderer", "color": [1.0, 1.0, 1.0, 1.0], "texture": stain_texture_path(n, name),
             "shader": "transparent"},
            {"type": "MeshCollider"},
            {"type": "Stain", "percent": percent},
        ],
    }


def look(name, mesh, position, scale, colour, rotation=None, shader=None):
    t = {"position": vec(position)}
    if rotation:
        t["rotation"] = vec(rotation)
    t["scale"] = vec(scale)
    renderer = {"type": "MeshRenderer", "color": vec(colour if len(colour) == 4 else tuple(colour) + (1.0,))}
    if shader:
        renderer["shader"] = shader
    return {"name": name, "transform": t, "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}


def fly_object(fly):
    """A fly on the floor, its pivot under its belly and its head along +z. Its first collider is the one
    the insect spray kills (the game then turns it off); the second stays on and, with the body, lets
    the dead fly lie on the floor to be swept."""
    _view, name, spot, turn = fly
    return {
        "name": name,
        "tag": "Fly",
        # Drawn larger than life (about 10 cm long), so it shows from across the room.
        "transform": {"position": vec(spot), "rotation": [0.0, turn, 0.0], "scale": FLY_SCALE},
        "components": [
            # The look only: hovers and beats the wings while alive, lies on its back when killed.
            {"type": "FlyLook", "hover": 0.012, "hoverRate": 3.0, "flap": 35.0, "flapRate": 18.0,
             "axisHeight": 0.022},
            {"type": "Animator", "defaultState": "Buzz",
             "states": [{"name": "Buzz", "length": 0.2, "loop": True}, {"name": "death1"}]},
            {"type": "ContactShadow", "radius": 0.06, "strength": 0.5, "reach": 0.6},
            {"type": "SphereCollider", "center": [0.0, 0.03, 0.0], "radius": 0.03},
            {"type": "BoxCollider", "center": [0.0, 0.018, 0.0], "size": [0.05, 0.036, 0.08]},
            {"type": "Rigidbody", "mass": 0.02, "useGravity": True, "drag": 1.0, "angularDrag": 1.0},
        ],
        "children": [
            look("Body", "Sphere", (0.0, 0.022, -0.008), (0.036, 0.03, 0.056), FLY_BODY),
            look("Head", "Sphere", (0.0, 0.026, 0.028), (0.03, 0.028, 0.026), FLY_HEAD),
            look("EyeLeft", "Sphere", (-0.011, 0.03, 0.034), (0.016, 0.018, 0.016), FLY_EYE),
            look("EyeRight", "Sphere", (0.011, 0.03, 0.034), (0.016, 0.018, 0.016), FLY_EYE),
            look("WingLeft", "Sphere", (-0.02, 0.04, -0.02), (0.03, 0.004, 0.055), FLY_WING, (0.0, -25.0, 0.0),
                 "transparent"),
            look("WingRight", "Sphere", (0.02, 0.04, -0.02), (0.03, 0.004, 0.055), FLY_WING, (0.0, 25.0, 0.0),
                 "transparent"),
        ],
    }


def rubbish_object(piece):
    """A piece of rubbish on the floor, its pivot at its bottom: a body and a box that the mop pushes."""
    _view, name, spot, turn = piece
    kind = name.split(" (")[0]  # "Paper (1)" looks like "Paper"
    if kind == "Carton":
        collider = {"type": "BoxCollider", "center": [0.0, 0.05, 0.0], "size": [0.07, 0.1, 0.07]}
        looks = [
            look("Box", "Box", (0.0, 0.045, 0.0), (0.07, 0.09, 0.07), CARTON),
            look("Label", "Box", (0.0, 0.05, -0.0355), (0.05, 0.04, 0.002), CARTON_LABEL),
            look("Roof", "Box", (0.0, 0.095, 0.0), (0.07, 0.012, 0.05), CARTON, (30.0, 0.0, 0.0)),
            look("Straw", "Cylinder", (0.018, 0.12, 0.0), (0.008, 0.03, 0.008), CARTON_LABEL),
        ]
        mass = 0.05
    elif kind == "Cup":
        collider = {"type": "BoxCollider", "center": [0.0, 0.045, 0.0], "size": [0.07, 0.09, 0.07]}
        looks = [
            look("Body", "Cylinder", (0.0, 0.045, 0.0), (0.068, 0.045, 0.068), CUP),
            look("Rim", "Cylinder", (0.0, 0.09, 0.0), (0.074, 0.004, 0.074), PAPER),
            look("Sleeve", "Cylinder", (0.0, 0.04, 0.0), (0.07, 0.015, 0.07), CUP_SLEEVE),
        ]
        mass = 0.02
    elif kind == "Peel":
        collider = {"type": "BoxCollider", "center": [0.0, 0.02, 0.0], "size": [0.12, 0.04, 0.07]}
        looks = [
            look("Middle", "Sphere", (0.0, 0.018, 0.0), (0.05, 0.035, 0.045), PEEL),
            look("StripLeft", "Sphere", (-0.04, 0.008, 0.012), (0.07, 0.014, 0.028), PEEL, (0.0, 30.0, 0.0)),
            look("StripRight", "Sphere", (0.04, 0.008, 0.012), (0.07, 0.014, 0.028), PEEL, (0.0, -30.0, 0.0)),
            look("StripBack", "Sphere", (0.0, 0.008, -0.04), (0.028, 0.014, 0.07), PEEL),
            look("Stalk", "Cylinder", (0.0, 0.04, 0.0), (0.012, 0.012, 0.012), PEEL_STALK),
        ]
        mass = 0.02
    elif kind == "Can":
        collider = {"type": "BoxCollider", "center": [0.0, 0.06, 0.0], "size": [0.066, 0.12, 0.066]}
        looks = [
            look("Tin", "Cylinder", (0.0, 0.06, 0.0), (0.066, 0.06, 0.066), CAN_RED),
            look("Band", "Cylinder", (0.0, 0.065, 0.0), (0.068, 0.02, 0.068), PAPER),
            look("Top", "Cylinder", (0.0, 0.121, 0.0), (0.058, 0.002, 0.058), CAN_METAL),
        ]
        mass = 0.1
    else:
        collider = {"type": "BoxCollider", "center": [0.0, 0.04, 0.0], "size": [0.08, 0.08, 0.08]}
        looks = [
            look("Ball", "Sphere", (0.0, 0.04, 0.0), (0.085, 0.075, 0.08), PAPER),
            look("Fold", "Sphere", (0.018, 0.05, 0.012), (0.05, 0.045, 0.05), (0.86, 0.87, 0.85), (20.0, 30.0, 0.0)),
            look("Crease", "Sphere", (-0.02, 0.035, -0.015), (0.045, 0.05, 0.04), (0.89, 0.9, 0.87), (0.0, 0.0, 25.0)),
        ]
        mass = 0.03
    return {
        "name": name,
        "tag": "Obstacle",
        "transform": {"position": vec(spot), "rotation": [0.0, turn, 0.0]},
        "components": [collider, {"type": "Rigidbody", "mass": mass, "useGravity": True, "drag": 0.5,
                                  "angularDrag": 1.0},
                       {"type": "ContactShadow", "radius": 0.11, "strength": 0.6, "reach": 0.8}],
        "children": looks,
    }


def hazards(n, level):
    children = [stain_object(n, s) for s in level.get("stains", [])]
    children += [fly_object(f) for f in level.get("flies", [])]
    children += [rubbish_object(r) for r in level.get("rubbish", [])]
    return [{"name": "Hazards", "children": children}] if children else []


def stain_textures(n, level):
    files = {}
    for i, stain in enumerate(level.get("stains", [])):
        name, kind = stain[1], stain[7]
        picture = pictures.splatter(STAIN_TEXTURE_SIZE, n * 100 + i, kind)
        files[f"assets/{stain_texture_path(n, name)}.png"] = picture.to_png()
    return files


def environment(n, level):
    name = f"Level_{n}"
    inner = {
        "name": name,
        "children": [camera_object(c, level["cameras"][c]) for c in CAMERA_NAMES]
        + [
            {"name": "FillLight", "components": [light_component(FILL_LIGHT)]},
            {"name": "Room", "children": [part_object(p, level) for p in level["parts"]]},
        ]
        + hazards(n, level),
    }
    return {"name": name, "children": [inner]}


def scene(n):
    return {
        "objects": [
            {
                "name": "Directional Light",
                "transform": {"rotation": vec(SUN_ROTATION)},
                "components": [light_component(SUN)],
            }
        ]
    }


# A mesh's vertex lists go on one line each (a room's walls hold thousands of vertices).
COMPACT_KEYS = ("vertices", "uv")


def compact(value):
    return "[" + ",".join("[" + ",".join(json.dumps(x) for x in v) + "]" for v in value) + "]"


def dumps(value, indent=0):
    """JSON with objects broken over lines and short lists of numbers kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {compact(v) if k in COMPACT_KEYS else dumps(v, indent + 1)}'
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"

        items = [f"{pad}  {dumps(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def outputs():
    files = {}
    for n, level in LEVELS.items():
        files[f"assets/Prefab/Enviroment/Level_{n}.json"] = (dumps(environment(n, level)) + "\n").encode()
        files[f"assets/scenes/Level_{n}.json"] = (dumps(scene(n)) + "\n").encode()
        files.update(stain_textures(n, level))
    return files


def write_files(files, check_only):
    """Writes each file (path below the repository root -> bytes) that differs from what is on disk; with
    check_only, writes nothing. Gives the paths that differ (with check_only; nothing once written)."""
    stale = pictures.write_files(files, check_only, ROOT)
    return stale if check_only else []


def main():
    ap = argparse.ArgumentParser(description="Check the rooms' views and write the level files.")
    ap.add_argument("--check", action="store_true", help="check only; fail if a file differs")
    ap.add_argument("--report", action="store_true", help="print where every point lands")
    args = ap.parse_args()

    problems = check(report=args.report)
    if problems:
        print("rooms.py: the views do not show what the game places in them:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        sys.exit(1)

    stale = write_files(outputs(), args.check)
    if stale:
        sys.exit(pictures.report_stale("rooms.py", stale))


if __name__ == "__main__":
    main()
