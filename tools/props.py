#!/usr/bin/env python3
"""The five cleaning tools and the HUD's item pictures, written out as object templates.

Run from the repository root:

    python3 tools/props.py            rewrite the files below
    python3 tools/props.py --check    check only; exit 1 if a file on disk differs from what it would write

It writes
    assets/Prefab/Tool/penhu.json        the watering can (the kettle): its first child's first child,
                                         "Spray", holds the water's trigger volume
    assets/Prefab/Tool/Sponge.json       the sponge, with its "isUp" / "isDown" animator
    assets/Prefab/Tool/Shachongji.json   the insect spray can: its mist is a trigger volume on the root
    assets/Prefab/Tool/saozhou.json      the mop: its colliders, on layer "Tool", are on the root
    assets/Prefab/Tool/boji.json         the dustpan: colliders on "Tool" on the root, children
                                         "Trigger" (the pan's trigger volume) and "Object" (empty)
    assets/Prefab/Image/<item>.json      a sprite of each item the shovel can throw away
    assets/textures/Image/<item>.png     those sprites' pictures
    assets/textures/UI/Dot.png           the UI's round mark (the sign-in button's "reward waits" dot)
    assets/textures/UI/Hand.png          the guidance's pointing hand
    assets/textures/Sponge/<pattern>.png the patterns the shop's sponge looks print on its body
                                         (the look table, assets/refdata/look.txt, names them)

Each tool is modelled so that its working point (the child "WorkPoint": the water, the sponge's face,
the mist, the mop's head, the dustpan's lip) lands under the finger. The game moves a tool's pivot to
the pointer's point at the tool's depth: the sponge's and the dustpan's pivots are their working points
(they follow the surface under the finger; the dustpan's lip is 0.15 in front of its pivot), the watering can's rose and the spray's nozzle are their
pivots with the water and the mist leaving along -Z, and the mop's head lies 0.5 along -Z of its pivot.
The level scripts turn each tool per view so that its -Z runs along the finger's ray and its +Y to the
screen's up (scour check-level measures it and says the turn that would put a working point right).
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from rooms import dumps, look, vec, write_files  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Pieces of rubbish whose pictures the HUD shows (the level objects' exact names), plus the fly.
ITEM_PICTURES = {
    "fly": pictures.fly_picture,
    "Can": pictures.can_picture,
    "Paper": pictures.paper_picture,
    "Carton": pictures.carton_picture,
    "Paper (1)": pictures.paper_picture,
    "Cup": pictures.cup_picture,
    "Peel": pictures.peel_picture,
}


def prim(name, mesh, position, scale, colour, rotation=None, **extra):
    obj = look(name, mesh, position, scale, colour, rotation)
    obj.update(extra)
    return obj


def textured(obj, picture):
    """The primitive `obj` with a picture (an asset path) on its renderer, tinted by its colour."""
    for c in obj["components"]:
        if c["type"] == "MeshRenderer":
            c["texture"] = picture
    return obj


def rod(name, a, b, diameter, colour):
    """A cylinder from point a to point b, in the parent's axes (the primitive stands along +Y)."""
    import math

    d = [q - p for p, q in zip(a, b)]
    length = math.sqrt(sum(v * v for v in d))
    ux, uy, uz = (v / length for v in d)
    # Turn +Y to the direction: pitch about X, then yaw about Y (the engine applies Z, X, then Y).
    pitch = math.degrees(math.atan2(math.hypot(ux, uz), uy))
    yaw = math.degrees(math.atan2(ux, uz)) if math.hypot(ux, uz) > 1e-9 else 0.0
    centre = tuple((p + q) / 2 for p, q in zip(a, b))
    return prim(name, "Cylinder", centre, (diameter, length / 2, diameter), colour, (pitch, yaw, 0.0))


def body(mass=1.0):
    return {"type": "Rigidbody", "mass": mass, "useGravity": True}


def particles(colour):
    """A steady spray of small dots that grow and fade as they go."""
    return {"type": "ParticleSystem", "loop": True, "playOnAwake": True, "rate": 60, "lifetime": 0.5,
            "speed": 2.0, "spread": 15, "size": 0.03, "endSize": 0.08, "startColor": vec(colour),
            "endColor": vec(tuple(colour[:3]) + (0.0,))}


def work_point(position):
    """The point where the tool works (its water, face, mist, head or lip): scour check-level puts it under
    the finger."""
    return {"name": "WorkPoint", "transform": {"position": vec(position)}}


def box_collider(centre, size, trigger=False):
    c = {"type": "BoxCollider", "center": vec(centre), "size": vec(size)}
    if trigger:
        c["isTrigger"] = True
    return c


# ---------------------------------------------------------------------------------------------------------
# The tools
# ---------------------------------------------------------------------------------------------------------

CAN_GREEN = (0.18, 0.58, 0.36)
CAN_DARK = (0.12, 0.40, 0.26)
ROSE = (0.78, 0.80, 0.82)
ROSE_DARK = (0.55, 0.58, 0.62)
HOLE = (0.16, 0.18, 0.2)

# The watering can in the axes the level scripts hold it in: the rose is the pivot, which follows the
# finger, and the water leaves it along -Z, the finger's ray into the room (the scripts turn the can so);
# the can's up is +Y and its body sits above and behind the rose (+Z, towards the player).
WATER_LENGTH = 1.2
WATER_CENTRE = (0.0, 0.0, -WATER_LENGTH / 2)
WATER_SIZE = (0.4, 0.4, WATER_LENGTH)
CAN_AT = (0.0, 0.17, 0.3)


def at(offset, base=CAN_AT):
    return tuple(b + o for b, o in zip(base, offset))


def rose_holes():
    """The holes in the rose's face (it faces -Z at the pivot): one in the middle, two rings round it."""
    holes = [(0.0, 0.0)]
    for ring, count in ((0.02, 6), (0.036, 10)):
        holes += [(ring * math.cos(2 * math.pi * k / count), ring * math.sin(2 * math.pi * k / count))
                  for k in range(count)]
    return [prim(f"Hole{n}", "Sphere", (x, y, -0.015), (0.009, 0.009, 0.004), HOLE) for n, (x, y) in enumerate(holes)]


def kettle():
    spray = {
        "name": "Spray",
        "layer": "Water",  # the stains' layers meet only tools, never the room's loose things
        "components": [box_collider(WATER_CENTRE, WATER_SIZE, trigger=True)],
        "children": [prim("Rose", "Cylinder", (0.0, 0.0, 0.0), (0.1, 0.015, 0.1), ROSE, (90.0, 0.0, 0.0)),
                     # The water, shown while the can is out: the drops leave along -Z, the spout's way.
                     {"name": "Drops", "transform": {"rotation": [0.0, 180.0, 0.0]},
                      "components": [particles((0.55, 0.78, 1.0, 0.9))]},
                     work_point(WATER_CENTRE)],
    }
    spout = {
        "name": "Spout",
        "children": [spray, rod("Pipe", at((0.0, -0.07, -0.08)), (0.0, 0.0, 0.01), 0.045, CAN_GREEN)],
    }
    return {
        "name": "penhu",
        "layer": "Water",
        "components": [body(), box_collider(CAN_AT, (0.24, 0.24, 0.24))],
        "children": [
            spout,
            prim("Body", "Cylinder", CAN_AT, (0.24, 0.11, 0.24), CAN_GREEN),
            prim("Lid", "Cylinder", at((0.0, 0.112, 0.0)), (0.16, 0.008, 0.16), CAN_DARK),
            prim("HandleBack", "Box", at((0.0, 0.06, 0.145)), (0.03, 0.2, 0.028), CAN_DARK),
            prim("HandleTop", "Box", at((0.0, 0.16, 0.075)), (0.03, 0.028, 0.17), CAN_DARK),
            prim("HandlePost", "Box", at((0.0, 0.135, 0.0)), (0.03, 0.05, 0.028), CAN_DARK),
            # The look only: a darker band and foot round the can, a collar where the spout leaves it,
            # the rose's cup behind its face and the holes the water comes through.
            prim("Band", "Cylinder", at((0.0, -0.04, 0.0)), (0.246, 0.014, 0.246), CAN_DARK),
            prim("Foot", "Cylinder", at((0.0, -0.104, 0.0)), (0.25, 0.008, 0.25), CAN_DARK),
            prim("Collar", "Sphere", at((0.0, -0.07, -0.095)), (0.07, 0.07, 0.07), CAN_DARK),
            prim("RoseCup", "Cylinder", (0.0, 0.0, 0.025), (0.065, 0.02, 0.065), ROSE_DARK, (90.0, 0.0, 0.0)),
        ] + rose_holes(),
    }


SPONGE_YELLOW = (0.98, 0.80, 0.22)
SPONGE_GREEN = (0.20, 0.55, 0.28)


def sponge():
    # The pivot is the middle of the soft side, which the game lays on the surface it rubs.
    return {
        "name": "Sponge",
        "components": [
            {
                "type": "Animator",
                "parameters": ["isUp", "isDown"],
                "defaultState": "Idle",
                "states": [
                    {"name": "Idle", "transitions": [{"to": "Up", "when": "isUp"}, {"to": "Down", "when": "isDown"}]},
                    {"name": "Up", "transitions": [{"to": "Idle", "when": "isUp", "is": False},
                                                   {"to": "Down", "when": "isDown"}]},
                    {"name": "Down", "transitions": [{"to": "Idle", "when": "isDown", "is": False},
                                                     {"to": "Up", "when": "isUp"}]},
                ],
            },
            box_collider((0.0, 0.03, 0.0), (0.15, 0.06, 0.1), trigger=True),
        ],
        "children": [
            prim("Soft", "Box", (0.0, 0.022, 0.0), (0.15, 0.044, 0.1), SPONGE_YELLOW),
            textured(prim("Scourer", "Box", (0.0, 0.052, 0.0), (0.15, 0.016, 0.1), SPONGE_GREEN),
                     "textures/Tools/Scourer"),
            work_point((0.0, 0.0, 0.0)),
        ],
    }


SPRAY_RED = (0.85, 0.18, 0.12)
SPRAY_YELLOW = (0.98, 0.86, 0.20)
SPRAY_CAP = (0.95, 0.95, 0.93)
TIN = (0.72, 0.74, 0.78)
# The spray can: its nozzle is the pivot and the mist leaves it along -Z, the finger's ray, 2 m into the
# room and 0.45 m across; the can stands below the nozzle (+Y up).
MIST_LENGTH = 2.0
MIST_CENTRE = (0.0, 0.0, -MIST_LENGTH / 2)
MIST_SIZE = (0.45, 0.45, MIST_LENGTH)
SPRAY_AT = (0.0, -0.16, 0.03)


def insecticide():
    return {
        "name": "Shachongji",
        "components": [body(0.4), box_collider(SPRAY_AT, (0.08, 0.3, 0.08)),
                       box_collider(MIST_CENTRE, MIST_SIZE, trigger=True)],
        "children": [
            prim("Can", "Cylinder", SPRAY_AT, (0.075, 0.12, 0.075), SPRAY_RED),
            textured(prim("Label", "Cylinder", at((0.0, -0.01, 0.0), SPRAY_AT), (0.078, 0.045, 0.078), (1.0, 1.0, 1.0)),
                     "textures/Tools/SprayLabel"),
            prim("Shoulder", "Sphere", at((0.0, 0.12, 0.0), SPRAY_AT), (0.075, 0.05, 0.075), SPRAY_RED),
            prim("Cap", "Cylinder", at((0.0, 0.147, 0.0), SPRAY_AT), (0.03, 0.015, 0.03), SPRAY_CAP),
            {
                "name": "Nozzle",
                "children": [prim("Tip", "Box", (0.0, 0.0, 0.0), (0.018, 0.018, 0.04), (0.2, 0.2, 0.2)),
                             # The mist, shown while the can is out: it leaves along -Z, the nozzle's way.
                             {"name": "Mist", "transform": {"rotation": [0.0, 180.0, 0.0]},
                              "components": [particles((0.92, 0.95, 0.9, 0.7))]}],
            },
            work_point(MIST_CENTRE),
            # The look only: a white push-button round the nozzle, and tin rims at the can's top and foot.
            prim("Button", "Box", (0.0, 0.002, 0.014), (0.03, 0.024, 0.036), SPRAY_CAP),
            prim("RimTop", "Cylinder", at((0.0, 0.12, 0.0), SPRAY_AT), (0.077, 0.005, 0.077), TIN),
            prim("RimFoot", "Cylinder", at((0.0, -0.12, 0.0), SPRAY_AT), (0.077, 0.006, 0.077), TIN),
        ],
    }


MOP_HANDLE = (0.62, 0.44, 0.26)
MOP_HEAD = (0.25, 0.42, 0.70)
MOP_STRANDS = (0.92, 0.92, 0.86)
MOP_STRING_SHADE = (0.8, 0.8, 0.74)
MOP_CLAMP = (0.7, 0.72, 0.76)
# The mop: its head lies 0.5 along -Z from the pivot, on the finger's ray (the scripts turn the mop so),
# which the game holds 0.5 above the floor; the handle rises from the head up (+Y) and towards the
# player (+Z). The head's collider runs the ray from the pivot to 0.5 past the head, so that it meets the
# floor (or the raised top it works on) whether the view looks steeply down or slants.
HEAD_AT = (0.0, 0.0, -0.5)
HANDLE_WAY = (0.0, 0.8, 0.6)
HANDLE_LENGTH = 1.25


def mop_strings():
    """Strings in two rows along the head's faces, over the strands' block and hanging past it, each a
    little longer or shorter and leaning out towards the ends: the head reads as a string mop."""
    strings = []
    for row, dz in enumerate((-0.043, 0.043)):
        for k in range(12):
            x = -0.22 + 0.04 * k + (0.02 if row else 0.0)
            length = 0.1 + 0.03 * ((k * 7 + row * 3) % 4) / 3
            lean = (x / 0.22) * 10.0
            colour = MOP_STRANDS if (k + row) % 2 else MOP_STRING_SHADE
            strings.append(prim(f"String{row}_{k}", "Cylinder", at((x, -0.02 - length / 2, dz), HEAD_AT),
                                (0.02, length / 2, 0.02), colour, (0.0, 0.0, lean)))
    return strings


def mop():
    top = at(tuple(HANDLE_LENGTH * v for v in HANDLE_WAY), HEAD_AT)
    return {
        "name": "saozhou",
        "layer": "Tool",
        "components": [
            body(),
            # The head: it pushes rubbish, and the finger picks the mop up by it.
            box_collider(HEAD_AT, (0.5, 0.14, 1.0)),
        ],
        "children": [
            rod("Handle", at((0.0, 0.03, 0.0), HEAD_AT), top, 0.035, MOP_HANDLE),
            prim("Head", "Box", HEAD_AT, (0.44, 0.06, 0.06), MOP_HEAD),
            prim("Strands", "Box", at((0.0, -0.06, 0.0), HEAD_AT), (0.48, 0.08, 0.08), MOP_STRANDS),
            prim("Grip", "Cylinder", top, (0.045, 0.06, 0.045), MOP_HEAD),
            work_point(HEAD_AT),
            # The look only: the clamp that holds the head, and strings hanging from it in a fringe.
            prim("Clamp", "Box", at((0.0, 0.045, 0.0), HEAD_AT), (0.12, 0.04, 0.07), MOP_CLAMP),
        ] + mop_strings(),
    }


PAN = (0.95, 0.62, 0.15)
PAN_HANDLE = (0.35, 0.35, 0.38)
PAN_GRIP = (0.16, 0.17, 0.19)
PAN_RIB = (0.86, 0.54, 0.12)
# The pan in its own axes: its floor is the XY plane at z = 0 (the room floor once turned), its mouth is
# at -Y (away from the player), its back wall at +Y and the handle rises from there towards the player.
PAN_W, PAN_D = 0.38, 0.3


def shovel():
    back = PAN_D / 2
    handle_a, handle_b = (0.0, back + 0.01, 0.09), (0.0, back + 0.3, 0.36)
    grip_a = tuple(a + (b - a) * 0.6 for a, b in zip(handle_a, handle_b))
    return {
        "name": "boji",
        "layer": "Tool",
        "components": [
            body(),
            box_collider((0.0, back, 0.06), (PAN_W, 0.02, 0.12)),  # the back wall
            box_collider((-PAN_W / 2, 0.0, 0.04), (0.02, PAN_D, 0.08)),  # the side walls
            box_collider((PAN_W / 2, 0.0, 0.04), (0.02, PAN_D, 0.08)),
            # The pan's floor, just under the room's floor: only the pick-up ray meets it.
            box_collider((0.0, 0.0, -0.02), (PAN_W, PAN_D, 0.03)),
            box_collider(tuple((a + b) / 2 for a, b in zip(handle_a, handle_b)), (0.05, 0.3, 0.3)),
        ],
        "children": [
            {
                "name": "Trigger",
                "layer": "Ignore Raycast",
                "transform": {"position": [0.0, 0.0, 0.0]},
                # The pan's inside and a hand's width in front of its lip and beside its walls: a piece
                # swept at the mouth is taken even when it does not quite line up with the pan.
                "components": [box_collider((0.0, -0.08, 0.06), (PAN_W + 0.1, PAN_D + 0.12, 0.14), trigger=True)],
            },
            {"name": "Object", "transform": {"position": [0.0, 0.0, 0.0]}},
            prim("Pan", "Box", (0.0, 0.0, 0.004), (PAN_W, PAN_D, 0.008), PAN),
            prim("Back", "Box", (0.0, back, 0.06), (PAN_W, 0.02, 0.12), PAN),
            prim("SideLeft", "Box", (-PAN_W / 2, 0.0, 0.04), (0.02, PAN_D, 0.08), PAN),
            prim("SideRight", "Box", (PAN_W / 2, 0.0, 0.04), (0.02, PAN_D, 0.08), PAN),
            rod("Handle", handle_a, handle_b, 0.035, PAN_HANDLE),
            work_point((0.0, -PAN_D / 2, 0.0)),
            # The look only: a rubber grip on the handle's end, a rubber lip along the mouth and ribs
            # on the pan's floor.
            rod("Grip", grip_a, handle_b, 0.048, PAN_GRIP),
            prim("Lip", "Box", (0.0, -PAN_D / 2 + 0.012, 0.0095), (PAN_W - 0.02, 0.024, 0.003), PAN_GRIP),
        ] + [prim(f"Rib{k}", "Box", (x, 0.02, 0.0095), (0.014, PAN_D - 0.09, 0.003), PAN_RIB)
             for k, x in enumerate((-0.1, 0.0, 0.1))],
    }


TOOLS = {"penhu": kettle, "Sponge": sponge, "Shachongji": insecticide, "saozhou": mop, "boji": shovel}


# ---------------------------------------------------------------------------------------------------------
# The tools' faces: pictures printed on their parts
# ---------------------------------------------------------------------------------------------------------


def scourer_picture(size=64):
    """The sponge's scouring pad: a rough mat of light fibres with dark gaps, grey on white, so that the
    pad's colour (the shop's look sets it) tints it."""
    rng = random.Random(11)
    c = pictures.Canvas(size, (0.55, 0.55, 0.55, 1.0))
    for _ in range(260):
        x, y = rng.uniform(0, size), rng.uniform(0, size)
        ang = rng.uniform(0, 3.1416)
        length = rng.uniform(4, 11)
        dx, dy = math.cos(ang) * length / 2, math.sin(ang) * length / 2
        shade = rng.uniform(0.75, 1.0)
        c.line(x - dx, y - dy, x + dx, y + dy, 0.7, 0.7, (shade, shade, shade, 0.9))
    for _ in range(90):
        c.ellipse(rng.uniform(0, size), rng.uniform(0, size), 0.9, 0.9, (0.3, 0.3, 0.3, 0.8))
    return c


def spray_label_picture(width=256, height=64):
    """The insect spray's label, wrapped round the can: a yellow band with red stripes at the edges and
    a black fly under a red crossed-out ring on each side."""
    c = pictures.Canvas(width, SPRAY_YELLOW + (1.0,))
    c.h = height
    c.px = c.px[:height]
    for y in list(range(0, 7)) + list(range(height - 7, height)):
        for x in range(width):
            c.px[y][x] = [0.78, 0.12, 0.1, 1.0]
    for cx in (width * 0.25, width * 0.75):
        cy = height / 2
        # The fly: body, head and two wings.
        c.ellipse(cx, cy + 2, 6, 10, (0.08, 0.08, 0.08, 1.0))
        c.ellipse(cx, cy - 9, 4.5, 4.5, (0.08, 0.08, 0.08, 1.0))
        c.ellipse(cx - 8, cy - 1, 7, 3.5, (0.35, 0.38, 0.42, 0.9), angle=0.5)
        c.ellipse(cx + 8, cy - 1, 7, 3.5, (0.35, 0.38, 0.42, 0.9), angle=-0.5)
        # The ring and its bar.
        for k in range(72):
            a = 2 * math.pi * k / 72
            c.ellipse(cx + 19 * math.cos(a), cy + 19 * math.sin(a), 2.2, 2.2, (0.8, 0.1, 0.08, 1.0))
        c.line(cx - 13, cy - 13, cx + 13, cy + 13, 2.2, 2.2, (0.8, 0.1, 0.08, 1.0))
    return c


# ---------------------------------------------------------------------------------------------------------
# The item pictures
# ---------------------------------------------------------------------------------------------------------


def picture_template(name):
    return {
        "name": name,
        "components": [{"type": "SpriteRenderer", "sprite": f"textures/Image/{name}", "pixelsPerUnit": 100}],
    }


def outputs():
    files = {}
    for name, make in TOOLS.items():
        files[f"assets/Prefab/Tool/{name}.json"] = (dumps(make()) + "\n").encode()
    for name, paint in ITEM_PICTURES.items():
        files[f"assets/Prefab/Image/{name}.json"] = (dumps(picture_template(name)) + "\n").encode()
        files[f"assets/textures/Image/{name}.png"] = paint().to_png()
    for name, paint in pictures.SPONGE_PATTERNS.items():
        files[f"assets/textures/Sponge/{name}.png"] = paint().to_png()
    files["assets/textures/Tools/Scourer.png"] = scourer_picture().to_png()
    files["assets/textures/Tools/SprayLabel.png"] = spray_label_picture().to_png()
    files["assets/textures/UI/Dot.png"] = pictures.dot_picture().to_png()
    files["assets/textures/UI/Hand.png"] = pictures.hand_picture().to_png()
    return files


def main():
    ap = argparse.ArgumentParser(description="Write the tool and item picture templates.")
    ap.add_argument("--check", action="store_true", help="check only; fail if a file differs")
    args = ap.parse_args()
    stale = write_files(outputs(), args.check)
    if stale:
        sys.exit(pictures.report_stale("props.py", stale))


if __name__ == "__main__":
    main()
