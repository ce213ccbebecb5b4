#!/usr/bin/env python3
"""Writes the game scene, the level templates and their shared pieces from one description.

    scripts/make_levels.py            rewrites the files below in content/
    scripts/make_levels.py --check    exits 1 when a written file differs from what is committed

Written: scenes/Game.json, templates/Level_<n>.json, templates/MergeFX.json and the materials
of the track, gates, traps, fire, finish and grid in settings/. A level template holds its
variants as inactive children; each variant is a whole run: the track and its road, gates with
their labels built from blocks, traps, fire, free stickmen, the finish trigger and the crowd with
its run camera. The merge grid, its camera and the interface live in the game scene, where the
tracks end.
"""

import argparse
import json
import math
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"

STICKMAN = "Stickman_1"
ROAD_HALF_WIDTH = 6.0
ROAD_BEHIND_START = 16.0
CROWD_SPEED = 8.0
POOL_SIZE = 75
START_CROWD = 20
CROWD_COLUMN_SPACING = 1.0
CROWD_ROW_SPACING = 1.2
CROWD_NOISE = 0.2
GRID_COLUMNS = 5
GRID_ROWS = 5
GRID_SPACING = 2.0
TILE = GRID_SPACING - 0.25
GATE_WIDTH = 5.4
GATE_HEIGHT = 3.0

MATERIALS = {
    "Road": {"color": "#5B6472"},
    "RoadStripe": {"color": "#F4F1E8"},
    "RoadRail": {"color": "#FF8A3D"},
    "GateGood": {"color": [0.2, 0.85, 0.45, 0.42], "transparent": True},
    "GateBad": {"color": [1.0, 0.25, 0.3, 0.42], "transparent": True},
    "GatePostGood": {"color": "#1FA855"},
    "GatePostBad": {"color": "#D9303F"},
    "GateLabel": {"color": "#FFFFFF", "_EmissionColor": [0.55, 0.55, 0.55]},
    "TrapSteel": {"color": "#C9D1DB", "_EmissionColor": [0.08, 0.08, 0.1]},
    "TrapDark": {"color": "#2E3440"},
    "TrapWarning": {"color": "#FFD23F"},
    "FireGrate": {"color": "#3A2A22"},
    "FireGlow": {"color": "#FF5A1F", "_EmissionColor": [0.9, 0.3, 0.05]},
    "FinishDark": {"color": "#20232A"},
    "FinishLight": {"color": "#FAFAFA"},
    "FinishArch": {"color": "#7B3FE4"},
    "GridBase": {"color": "#8B6A4E"},
    "GridTile": {"color": "#E3C08E"},
}


class Ids:
    """Ids unique within one file."""

    def __init__(self):
        self.next = 1

    def __call__(self):
        value = self.next
        self.next += 1
        return value


def material(name):
    return {"asset": name}


def mesh(shape, **fields):
    return {"type": "MeshFilter", "fields": {"primitive": dict(shape=shape, **fields)}}


def renderer(material_name, shadows=True):
    fields = {"material": material(material_name)}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        layer=None, active=None, id=None):
    o = {"name": name}
    if id is not None:
        o["id"] = id
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 4) for v in rotation]
    if scale is not None:
        o["scale"] = scale
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, position, size, material_name, rotation=None, shadows=True, extra=None, layer=None):
    components = [mesh("Box", size=size), renderer(material_name, shadows)]
    return obj(name, position, rotation, components=components + (extra or []), layer=layer)


# ---------------------------------------------------------------------------------------------
# Gate labels: characters built from blocks, lying in the gate's plane (x right, y up), so a
# label reads the same in any light and from any distance the run camera sees it from.

SEGMENTS = {  # seven segments: a top, b top right, c bottom right, d bottom, e bottom left,
    "0": "abcdef",  # f top left, g middle
    "2": "abged",
    "3": "abgcd",
    "4": "fgbc",
    "5": "afgcd",
    "6": "afgedc",
    "7": "abc",
    "8": "abcdefg",
    "9": "abcdfg",
}
GLYPH_HEIGHT = 1.3
GLYPH_WIDTH = 0.72
STROKE = 0.18
DEPTH = 0.14


def glyph_blocks(char, x0):
    """Blocks (centre, size, z-rotation) of one character whose left edge is at x0; returns the
    blocks and the character's advance."""
    h, w, t = GLYPH_HEIGHT, GLYPH_WIDTH, STROKE
    blocks = []
    if char == "1":  # one stroke, no wider than it
        blocks.append(((x0 + t / 2, h / 4), (t, h / 2, DEPTH), 0))
        blocks.append(((x0 + t / 2, 3 * h / 4), (t, h / 2, DEPTH), 0))
        return blocks, t
    if char in SEGMENTS:
        cx = x0 + w / 2
        horizontal = (w, t, DEPTH)
        vertical = (t, h / 2, DEPTH)
        places = {
            "a": ((cx, h - t / 2), horizontal),
            "g": ((cx, h / 2), horizontal),
            "d": ((cx, t / 2), horizontal),
            "f": ((x0 + t / 2, 3 * h / 4), vertical),
            "b": ((x0 + w - t / 2, 3 * h / 4), vertical),
            "e": ((x0 + t / 2, h / 4), vertical),
            "c": ((x0 + w - t / 2, h / 4), vertical),
        }
        for segment in SEGMENTS[char]:
            (x, y), size = places[segment]
            blocks.append(((x, y), size, 0))
        return blocks, w
    side = 0.8
    cx = x0 + side / 2
    cy = h / 2
    if char == "+":
        blocks.append(((cx, cy), (side, t, DEPTH), 0))
        blocks.append(((cx, cy), (t, side, DEPTH), 0))
    elif char == "-":
        blocks.append(((cx, cy), (side, t, DEPTH), 0))
    elif char == "x":
        blocks.append(((cx, cy), (side * 1.15, t, DEPTH), 45))
        blocks.append(((cx, cy), (side * 1.15, t, DEPTH), -45))
    elif char == "÷":
        blocks.append(((cx, cy), (side, t, DEPTH), 0))
        blocks.append(((cx, cy + 0.3), (t * 1.3, t * 1.3, DEPTH), 0))
        blocks.append(((cx, cy - 0.3), (t * 1.3, t * 1.3, DEPTH), 0))
    else:
        raise ValueError(f"no blocks for {char!r}")
    return blocks, side


def label(text, position):
    """The label object: its blocks centred on `position`, in front of the gate (towards -z)."""
    gap = 0.28
    placed = []
    x = 0.0
    for char in text:
        blocks, advance = glyph_blocks(char, x)
        placed += blocks
        x += advance + gap
    width = x - gap
    children = []
    for i, ((bx, by), size, angle) in enumerate(placed):
        children.append(box(f"Stroke {i + 1}", (bx - width / 2, by - GLYPH_HEIGHT / 2, 0), list(size),
                            "GateLabel", rotation=(0, 0, angle) if angle else None, shadows=False))
    return obj(f"Label {text}", position, children=children)


# ---------------------------------------------------------------------------------------------
# Level pieces. Tracks run along +z and end at z = 0, where the finish is; x is across the road.

GATE_OPERATIONS = {"+": "AddStickmen", "-": "SubtractStickmen", "x": "MultiplyStickmen",
                   "÷": "DivideStickmen"}


def gate(ids, text, x, z, crowd_generator_id):
    good = text[0] in "+x"
    post = "GatePostGood" if good else "GatePostBad"
    half = GATE_WIDTH / 2
    entry = {"target": crowd_generator_id, "component": "CrowdGenerator",
             "operation": GATE_OPERATIONS[text[0]], "int": int(text[1:])}
    components = [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, GATE_HEIGHT / 2, 0],
                                           "size": [GATE_WIDTH, GATE_HEIGHT, 1.0]}},
        {"type": "CrowdGate", "fields": {"onCrowdEnter": [entry]}},
    ]
    children = [
        box("Panel", (0, GATE_HEIGHT / 2, 0), [GATE_WIDTH, GATE_HEIGHT, 0.12],
            "GateGood" if good else "GateBad", shadows=False),
        box("Post L", (-half - 0.15, GATE_HEIGHT / 2 + 0.1, 0), [0.3, GATE_HEIGHT + 0.2, 0.3], post),
        box("Post R", (half + 0.15, GATE_HEIGHT / 2 + 0.1, 0), [0.3, GATE_HEIGHT + 0.2, 0.3], post),
        box("Top Bar", (0, GATE_HEIGHT + 0.15, 0), [GATE_WIDTH + 0.6, 0.3, 0.3], post),
        label(text, (0, GATE_HEIGHT / 2 + 0.1, -0.2)),
    ]
    return obj(f"Gate {text}", (x, 0, z), components=components, children=children,
               id=ids())


def gate_pair(ids, left, right, z, crowd_generator_id):
    offset = GATE_WIDTH / 2 + 0.6
    return [gate(ids, left, -offset, z, crowd_generator_id),
            gate(ids, right, offset, z, crowd_generator_id)]


def spikes(ids, x, z, width, depth=1.6):
    """A bed of steel spikes across part of the road."""
    children = [box("Bed", (0, 0.08, 0), [width, 0.16, depth], "TrapDark"),
                box("Warning Near", (0, 0.02, -depth / 2 - 0.25), [width, 0.04, 0.3], "TrapWarning",
                    shadows=False),
                box("Warning Far", (0, 0.02, depth / 2 + 0.25), [width, 0.04, 0.3], "TrapWarning",
                    shadows=False)]
    count = max(2, int(width / 0.75))
    for row, rz in enumerate((-depth / 4, depth / 4)):
        for i in range(count):
            sx = -width / 2 + (i + 0.5 + (0.5 if row else 0)) * width / (count + 0.5)
            children.append(box(f"Spike {row + 1}.{i + 1}", (sx, 0.42, rz), [0.3, 0.3, 0.3],
                                "TrapSteel", rotation=(45, 0, 45)))
    components = [{"type": "BoxCollider", "fields": {"center": [0, 0.5, 0],
                                                     "size": [width, 1.0, depth]}}]
    return obj("Spikes", (x, 0, z), components=components, children=children, layer="Trap",
               id=ids())


def saw(ids, x, z):
    """A spinning saw blade standing in a slot of the road."""
    blade = obj("Blade", (0, 1.1, 0), (0, 0, 0), components=[
        mesh("Cylinder", radius=1.1, height=0.14, segments=12), renderer("TrapSteel"),
        {"type": "RotateAnimation", "fields": {"isEndPointMode": False, "_axis": 1, "to": 360,
                                               "duration": 0.6, "_ease": "Linear",
                                               "isIncremental": True, "_isLocal": True}}],
        children=[box("Hub", (0, 0, 0), [0.5, 0.2, 0.5], "TrapDark")])
    components = [{"type": "BoxCollider", "fields": {"center": [0, 1.1, 0],
                                                     "size": [1.0, 2.2, 2.2]}}]
    children = [obj("Blade Mount", (0, 0, 0), (0, 0, 90), children=[blade]),
                box("Slot", (0, 0.02, 0), [0.5, 0.04, 2.6], "TrapDark", shadows=False),
                box("Warning", (0, 0.02, -1.6), [1.4, 0.04, 0.3], "TrapWarning", shadows=False)]
    return obj("Saw", (x, 0, z), components=components, children=children, layer="Trap",
               id=ids())


def fire(ids, x, z, width, depth=1.8):
    """A strip of burning grate: flames rise from it and it burns whoever runs through."""
    flames = obj("Flames", (0, 0.2, 0), (-90, 0, 0), components=[{
        "type": "ParticleSystem", "fields": {
            "main": {"duration": 1, "looping": True, "prewarm": True, "startLifetime": [0.5, 0.9],
                     "startSpeed": [1.5, 3], "startSize": [0.45, 0.8],
                     "startColor": ["#FFD23F", "#FF5A1F"], "gravityModifier": -0.1,
                     "simulationSpace": "World", "maxParticles": 240},
            "emission": {"rateOverTime": int(width * 24)},
            "shape": {"shapeType": "Box", "boxSize": [width, depth, 0.1]},
            "sizeOverLifetime": {"keys": [[0, 1, 0, 0], [1, 0.2, 0, 0]]},
            "colorOverLifetime": {"colorKeys": [[0, "#FFFFFF"], [1, "#FF3300"]],
                                  "alphaKeys": [[0, 1], [0.7, 0.8], [1, 0]]},
            "additive": True}}])
    children = [box("Grate", (0, 0.06, 0), [width, 0.12, depth], "FireGrate"),
                box("Glow", (0, 0.13, 0), [width - 0.3, 0.02, depth - 0.3], "FireGlow",
                    shadows=False),
                flames]
    components = [{"type": "BoxCollider", "fields": {"center": [0, 0.6, 0],
                                                     "size": [width, 1.2, depth]}}]
    return obj("Fire", (x, 0, z), components=components, children=children, layer="Fire",
               id=ids())


def free_stickmen(x, z, count):
    """Stickmen standing on the road: the crowd picks them up when it bumps into them."""
    children = []
    for i in range(count):
        angle = 2 * math.pi * i / count
        radius = 0.0 if count == 1 else 0.8
        children.append({"template": STICKMAN, "name": f"Free Stickman {i + 1}",
                         "position": [round(radius * math.cos(angle), 3), 0,
                                      round(radius * math.sin(angle), 3)],
                         "rotation": [0, 180, 0]})
    return obj("Free Stickmen", (x, 0, z), children=children)


def finish(ids, z):
    children = [obj("Line", (0, 0, 0), children=[
        box(f"Check {row}.{col}", (-ROAD_HALF_WIDTH + 0.5 + col, 0.03, 0.5 * row - 0.25),
            [1.0, 0.04, 0.5], "FinishDark" if (row + col) % 2 else "FinishLight", shadows=False)
        for row in range(2) for col in range(int(2 * ROAD_HALF_WIDTH))]),
        box("Arch L", (-ROAD_HALF_WIDTH - 0.4, 2.5, 0), [0.5, 5, 0.5], "FinishArch"),
        box("Arch R", (ROAD_HALF_WIDTH + 0.4, 2.5, 0), [0.5, 5, 0.5], "FinishArch"),
        box("Arch Top", (0, 5.1, 0), [2 * ROAD_HALF_WIDTH + 1.3, 0.6, 0.5], "FinishArch")]
    components = [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.5, 1.0],
                                                     "size": [2 * ROAD_HALF_WIDTH + 2, 3, 2]}},
                  {"type": "RunnerFinish"}]
    return obj("Finish", (0, 0, z), components=components, children=children, id=ids())


def road(length):
    """The road from behind the crowd's start, where the run camera looks from, to the finish."""
    start = -length - ROAD_BEHIND_START
    middle = start / 2
    extent = -start
    children = [box("Surface", (0, -0.1, middle), [2 * ROAD_HALF_WIDTH, 0.2, extent], "Road",
                    shadows=False),
                box("Rail L", (-ROAD_HALF_WIDTH - 0.2, 0.2, middle), [0.4, 0.4, extent],
                    "RoadRail"),
                box("Rail R", (ROAD_HALF_WIDTH + 0.2, 0.2, middle), [0.4, 0.4, extent],
                    "RoadRail")]
    dash = 0
    z = -length + 3
    while z < -3:
        dash += 1
        children.append(box(f"Stripe {dash}", (0, 0.005, z), [0.25, 0.01, 2.0], "RoadStripe",
                            shadows=False))
        z += 5
    return obj("Road", children=children)


def scenery(length, seed):
    """Trees and rocks along the road, the same for a given seed."""
    children = []
    z = -length + 4
    i = 0
    while z < 2:
        i += 1
        side = -1 if i % 2 else 1
        x = side * (ROAD_HALF_WIDTH + 3 + (i * seed) % 5)
        if (i + seed) % 3:
            children.append(obj(f"Tree {i}", (x, 0, z), children=[
                obj("Trunk", (0, 0.7, 0), components=[
                    mesh("Cylinder", radius=0.2, height=1.4, segments=6), renderer("Wood")]),
                obj("Crown", (0, 2.1, 0), components=[
                    mesh("Sphere", radius=1.1, segments=7, rings=5), renderer("Leaves")])]))
        else:
            children.append(obj(f"Rock {i}", (x, 0.35, z), scale=[1.4, 0.8, 1.1], components=[
                mesh("Sphere", radius=0.8, segments=6, rings=4), renderer("Rock")]))
        z += 7 + (i * seed) % 4
    return obj("Scenery", children=children)


def crowd(ids, length):
    """The crowd at the start of the track: the movement object turned to the track's right, its
    run camera behind and above, and the crowd parent with its pool of stickmen."""
    movement_id = ids()
    parent_id = ids()
    generator_id = ids()
    spline_id = ids()
    pool = []
    for i in range(POOL_SIZE):
        row, column = divmod(i, 5)
        entry = {"template": STICKMAN, "name": f"Runner {i + 1}", "id": ids()}
        if i < START_CROWD:
            entry["position"] = [round(row * CROWD_ROW_SPACING, 3), 0,
                                 round((column - 2) * CROWD_COLUMN_SPACING, 3)]
            entry["rotation"] = [0, 90, 0]
        else:
            entry["active"] = False
            entry["rotation"] = [0, 90, 0]
        pool.append(entry)
    generator = {
        "type": "CrowdGenerator", "id": generator_id,
        "fields": {"_crowdParent": {"ref": parent_id}, "_stickmanAmount": START_CROWD,
                   "_crowdNoise": CROWD_NOISE, "maxPossibleStickmanAmount": POOL_SIZE,
                   "distanceBetweenColumns": CROWD_COLUMN_SPACING,
                   "distanceBetweenRows": CROWD_ROW_SPACING, "rowCount": 40,
                   "allStickmen": [{"ref": entry["id"]} for entry in pool]},
    }
    parent = obj("Crowd", (0, 0, 0), components=[generator], children=pool, id=parent_id)
    camera = obj("Run Camera", (18, 15, 0), (35, -90, 0), components=[
        {"type": "VirtualCamera", "fields": {"priority": 5, "fieldOfView": 60}}])
    movement = obj("Crowd Movement", (0, 0, -length + 6), (0, 90, 0), components=[{
        "type": "CrowdMovement", "fields": {
            "_crowdParent": {"ref": parent_id}, "_spline": {"ref": spline_id},
            "_runningSpeed": CROWD_SPEED,
            "_leftRightMovementRange": [-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH]}}],
        children=[camera, parent], id=movement_id)
    track = obj("Track", components=[{"type": "Spline", "id": spline_id,
                                      "fields": {"points": [[0, 0, -length], [0, 0, 8]]}}])
    return track, movement, generator_id


def variant(ids, name, length, seed, build):
    track, movement, generator_id = crowd(ids, length)
    pieces = build(ids, generator_id)
    children = [track, road(length), scenery(length, seed), finish(ids, -1.0)] + pieces + [movement]
    return obj(name, active=False, children=children)


# The variants of each level, obstacles listed from the start of the track to its end. Good gates
# sit left and right in turn, so that steering matters.
LEVELS = [
    ("Level_1", [
        ("Meadow Run", 95, 3, lambda ids, g: [
            free_stickmen(2.5, -84, 3),
            *gate_pair(ids, "+10", "-5", -72, g),
            spikes(ids, -3.2, -56, 5.2),
            *gate_pair(ids, "÷2", "x2", -40, g),
            fire(ids, 3.2, -24, 5.2),
            free_stickmen(-2.5, -12, 4),
        ]),
        ("Meadow Sprint", 95, 5, lambda ids, g: [
            *gate_pair(ids, "-5", "+10", -78, g),
            free_stickmen(-2.5, -64, 4),
            fire(ids, -3.2, -52, 5.2),
            *gate_pair(ids, "x2", "÷2", -36, g),
            spikes(ids, 3.2, -20, 5.2),
            free_stickmen(2.5, -9, 3),
        ]),
    ]),
    ("Level_2", [
        ("Saw Alley", 130, 2, lambda ids, g: [
            *gate_pair(ids, "+10", "÷2", -112, g),
            saw(ids, -3, -94),
            saw(ids, 3.5, -76),
            free_stickmen(0, -62, 5),
            *gate_pair(ids, "-5", "x2", -46, g),
            fire(ids, 0, -28, 4.0),
            spikes(ids, -4.2, -12, 3.4),
            spikes(ids, 4.2, -12, 3.4),
        ]),
        ("Hot Corridor", 130, 7, lambda ids, g: [
            free_stickmen(-3, -118, 3),
            *gate_pair(ids, "x2", "-5", -104, g),
            fire(ids, -3.2, -86, 5.2),
            saw(ids, 3, -68),
            *gate_pair(ids, "÷2", "+10", -50, g),
            spikes(ids, 0, -32, 4.0),
            free_stickmen(3, -16, 4),
        ]),
    ]),
    ("Level_3", [
        ("Gauntlet", 160, 4, lambda ids, g: [
            *gate_pair(ids, "+10", "-5", -142, g),
            spikes(ids, -3.2, -124, 5.2),
            saw(ids, 2.5, -106),
            *gate_pair(ids, "÷2", "x2", -88, g),
            fire(ids, 3.2, -70, 5.2),
            free_stickmen(-3, -56, 4),
            *gate_pair(ids, "-5", "+10", -42, g),
            fire(ids, -4.0, -22, 3.6),
            saw(ids, 4.2, -22),
        ]),
        ("Last Stretch", 160, 6, lambda ids, g: [
            free_stickmen(0, -150, 4),
            *gate_pair(ids, "x2", "÷2", -136, g),
            saw(ids, -3, -118),
            spikes(ids, 3.2, -100, 5.2),
            *gate_pair(ids, "-5", "+10", -82, g),
            fire(ids, 0, -64, 4.0),
            *gate_pair(ids, "+10", "-5", -46, g),
            spikes(ids, 3.4, -28, 4.6),
            free_stickmen(-3, -14, 3),
        ]),
    ]),
]


def level_template(name, variants):
    ids = Ids()
    children = [variant(ids, vname, length, seed, build) for vname, length, seed, build in variants]
    return obj(name, children=children)


# ---------------------------------------------------------------------------------------------
# The game scene: the world the tracks end in, the merge grid beside their end, the cameras and
# the interface. The level selector at the origin places the level template.

GRID_CENTRE_X = 12.0
UI_WHITE = "#FFFFFF"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), position=(0, 0),
         size=(100, 100)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
        "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}}


def fill_rect():
    return rect((0, 0), (1, 1), size=(0, 0))


def text(value, size, color=UI_WHITE, outline="#00000099", outline_width=3, alignment=4):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": alignment,
                                       "color": color, "raycastTarget": False, "wrap": False,
                                       "outlineColor": outline, "outlineWidth": outline_width}}


def rounded(color, radius, raycast=True):
    return {"type": "RoundedImage", "fields": {"color": color, "radii": [radius] * 4,
                                               "raycastTarget": raycast}}


def ui(name, transform, *components, children=None, id=None, active=None):
    return obj(name, components=[transform, *components], children=children, id=id,
               active=active)


def grid_cells(ids, cell_image_ids):
    cells = []
    for index in range(GRID_ROWS * GRID_COLUMNS):
        row, column = divmod(index, GRID_COLUMNS)
        x = (column - (GRID_COLUMNS - 1) / 2) * GRID_SPACING
        z = row * GRID_SPACING
        cell_id = ids()
        # The cell's up axis points back at the merge camera: stickmen on it rest facing the
        # camera. The tile under it lies flat.
        cells.append(obj(f"Cell {index + 1}", (x, 0.33, z), (-90, 0, 0), id=cell_id, components=[
            {"type": "GridCell", "fields": {
                "cellImage": {"ref": cell_image_ids[index]}, "tileSize": [TILE, TILE],
                "normal": [1, 1, 1, 0.12], "available": [0.2, 1, 0.35, 0.5],
                "taken": [1, 0.25, 0.25, 0.5], "merge": [1, 0.92156863, 0.015686275, 0.6]}}],
            children=[box("Tile", (0, 0, -0.03), [TILE, 0.06, TILE], "GridTile",
                          rotation=(90, 0, 0))]))
    return cells


def merge_grid(ids, cell_image_ids, buy_price_id):
    cells = grid_cells(ids, cell_image_ids)
    width = GRID_COLUMNS * GRID_SPACING + 0.8
    depth = GRID_ROWS * GRID_SPACING + 0.8
    base = box("Platform", (0, 0.1, (GRID_ROWS - 1) * GRID_SPACING / 2), [width, 0.4, depth],
               "GridBase")
    grid = obj("Merge Grid", (GRID_CENTRE_X, 0, 2), id=ids(), components=[{
        "type": "MergeGrid", "fields": {
            "_gridCells": [{"ref": cell["id"]} for cell in cells],
            "_stickmanTemplate": {"template": STICKMAN},
            "_buyButtonText": {"ref": buy_price_id}}}],
        children=[base] + cells)
    return grid


def mine_entrance():
    """A cliff with a dark mouth behind the grid: where the stickmen will dig."""
    z = 2 + GRID_ROWS * GRID_SPACING + 4
    return obj("Mine Entrance", (GRID_CENTRE_X, 0, z), children=[
        obj("Cliff", (0, 1.5, 3.2), scale=[2.2, 1.0, 0.8], components=[
            mesh("Sphere", radius=4.2, segments=9, rings=6), renderer("Rock")]),
        box("Mouth", (0, 1.6, -1.2), [3.6, 3.2, 0.3], "FinishDark", shadows=False),
        box("Beam L", (-2.0, 1.7, -1.4), [0.35, 3.4, 0.35], "Wood"),
        box("Beam R", (2.0, 1.7, -1.4), [0.35, 3.4, 0.35], "Wood"),
        box("Beam Top", (0, 3.45, -1.4), [4.5, 0.35, 0.35], "Wood"),
    ])


def hud(ids, refs):
    """The interface: money, the start menu and its hint, the merge buttons, the tutorial hand,
    the cell images the grid draws over its tiles, and the lose window."""
    money = ui("Money Panel", rect((0, 1), pivot=(0, 1), position=(36, -36), size=(400, 120)),
               rounded("#00000066", 60, raycast=False), children=[
        ui("Coin", rect((0, 0.5), pivot=(0, 0.5), position=(10, 0), size=(100, 100)),
           rounded("#E59A00", 50, raycast=False), id=refs["coin"], children=[
            ui("Coin Face", rect(size=(80, 80)), rounded("#FFC83D", 40, raycast=False)),
            ui("Coin Mark", fill_rect(), text("$", 60, "#FFF6D0", "#B86E00"))]),
        ui("Money", rect((0, 0), (1, 1), pivot=(0, 0.5), position=(130, 0), size=(-150, 0)),
           text("0", 66, alignment=3), id=refs["money"]),
    ], id=refs["money_panel"])
    money["components"].append({"type": "MoneyLabel", "fields": {
        "_label": {"ref": refs["money"]}, "_icon": {"ref": refs["coin"]},
        "_useDollarPostfix": False, "_numericAnimationDuration": 0.4}})
    level = ui("Level Badge", rect((1, 1), pivot=(1, 1), position=(-36, -44), size=(280, 104)),
               rounded("#7B3FE4", 52, raycast=False), children=[
        ui("Level Label", fill_rect(), text("LEVEL 1", 52, UI_WHITE, "#3F1B8C", 3),
           id=refs["level_label"])])
    level["components"].append({"type": "LevelLabel", "fields": {
        "_label": {"ref": refs["level_label"]}, "_preText": "LEVEL "}})
    menu = ui("Start Menu", fill_rect(), {"type": "CanvasGroup", "id": refs["menu_group"],
                                          "fields": {"alpha": 1, "blocksRaycasts": False}},
              {"type": "MainMenu", "fields": {"_mainMenuParent": {"ref": refs["menu_group"]},
                                              "_fadeTime": 0.4}}, children=[
        ui("Title", rect((0.5, 1), pivot=(0.5, 1), position=(0, -250), size=(1000, 220)),
           text("DELVE", 190, "#FFD23F", "#7A3B00", 8)),
        ui("Tagline", rect((0.5, 1), pivot=(0.5, 1), position=(0, -470), size=(1000, 90)),
           text("Run. Merge. Dig.", 70, UI_WHITE, "#00000099", 4)),
    ])
    hint = ui("Tap To Start", rect((0.5, 0), pivot=(0.5, 0), position=(0, 300), size=(900, 320)),
              {"type": "Tutorial"}, children=[
        ui("Hint Hand", rect((0.5, 1), pivot=(0.5, 1), size=(200, 200)),
           text("\u261d", 170, UI_WHITE, "#00000099", 4),
           {"type": "ScaleAnimation", "fields": {"to": 0.8, "duration": 0.6, "_loops": -1}}),
        ui("Hint Text", rect((0.5, 0), pivot=(0.5, 0), size=(900, 100)),
           text("HOLD AND DRAG TO RUN", 64, UI_WHITE, "#00000099", 4)),
    ])
    cell_images = ui("Grid Cells", fill_rect(), children=[
        ui(f"Cell Image {i + 1}", rect(size=(150, 150)),
           {"type": "Image", "fields": {"color": [1, 1, 1, 0.12]}}, id=image_id)
        for i, image_id in enumerate(refs["cell_images"])])
    buy = ui("Buy Button", rect((0.5, 0), position=(-250, 230), size=(440, 220)),
             rounded("#2FB344", 60), {"type": "PurchaseButton", "id": refs["buy_button_component"],
                                      "fields": {
                 "priceLabel": {"ref": refs["buy_price"]}, "_cost": 0,
                 "Clicked": [{"target": refs["grid"], "component": "MergeGrid",
                              "operation": "SpawnNewStickmanToGrid"}]}},
             id=refs["buy_button"], children=[
        ui("Buy Label", rect((0.5, 1), pivot=(0.5, 1), position=(0, -20), size=(400, 100)),
           text("BUY", 84, UI_WHITE, "#0E5A1D", 4)),
        ui("Buy Price", rect((0.5, 0), pivot=(0.5, 0), position=(0, 22), size=(400, 80)),
           text("100", 64, "#FFF6D0", "#0E5A1D", 3), id=refs["buy_price"]),
    ])
    dig = ui("Dig Button", rect((0.5, 0), position=(250, 230), size=(440, 220)),
             rounded("#FF8A00", 60), {"type": "VelkButton", "fields": {
                 "Clicked": [{"target": refs["state_manager"], "component": "StateManager",
                              "operation": "OnPressStartMining"}]}},
             id=refs["dig_button"], children=[
        ui("Dig Label", fill_rect(), text("DIG!", 100, UI_WHITE, "#8A3B00", 5))])
    hand = ui("Tutorial Hand", rect(size=(200, 200)),
              {"type": "Image", "id": refs["hand_image"], "fields": {"color": [1, 1, 1, 0],
                                                                    "raycastTarget": False}},
              active=False, children=[
        ui("Hand Glyph", fill_rect(), text("\u261d", 200, UI_WHITE, "#1B2A4A", 6))])
    lose = ui("Lose Window", fill_rect(), rounded("#000000AA", 0), id=refs["lose_window"],
              children=[
        ui("Lose Panel", rect(size=(860, 640)), rounded("#FFF8EE", 70), children=[
            ui("Lose Title", rect((0.5, 1), pivot=(0.5, 1), position=(0, -70), size=(800, 120)),
               text("OUT OF STICKMEN", 80, "#D9303F", "#00000000", 0)),
            ui("Lose Subtitle", rect((0.5, 1), pivot=(0.5, 1), position=(0, -200), size=(800, 80)),
               text("Dodge the traps, take the green gates", 44, "#6B5B4B", "#00000000", 0)),
            ui("Try Again Button", rect((0.5, 0), pivot=(0.5, 0), position=(0, 70),
                                        size=(560, 180)),
               rounded("#2FB344", 60), {"type": "VelkButton"},
               {"type": "ReloadCurrentLevelOnClick", "fields": {"_isButton": True}},
               id=refs["retry_button"], children=[
                ui("Try Again Label", fill_rect(), text("TRY AGAIN", 80, UI_WHITE, "#0E5A1D", 4))]),
        ])])
    safe = ui("Safe Area", fill_rect(), {"type": "SafeArea"}, children=[money, level, menu, hint, buy, dig])
    return obj("HUD Canvas", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 1920],
                                      "matchWidthOrHeight": 0}}],
        children=[cell_images, safe, hand, lose])


def game_scene():
    ids = Ids()
    refs = {name: ids() for name in (
        "money", "money_panel", "coin", "level_label", "menu_group", "buy_button",
        "buy_button_component", "buy_price", "dig_button", "hand_image", "lose_window",
        "retry_button", "grid", "state_manager", "merge_camera", "main_camera")}
    refs["cell_images"] = [ids() for _ in range(GRID_ROWS * GRID_COLUMNS)]
    grid = merge_grid(ids, refs["cell_images"], refs["buy_price"])
    grid["id"] = refs["grid"]
    grid_middle_z = 2 + (GRID_ROWS - 1) * GRID_SPACING / 2
    objects = [
        obj("Main Camera", (0, 12, -14), (36, 0, 0), id=refs["main_camera"], components=[
            {"type": "Camera", "fields": {"isMainCamera": True, "fieldOfView": 62,
                                          "farClipPlane": 220}},
            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "EaseInOut",
                                                                "seconds": 1.2}}}]),
        obj("Merge Camera", (GRID_CENTRE_X, 15.5, grid_middle_z - 12.5), (50, 0, 0),
            id=refs["merge_camera"], components=[
                {"type": "VirtualCamera", "fields": {"priority": 0, "fieldOfView": 60}}]),
        obj("Sun", (0, 20, 0), (50, -30, 0), components=[
            {"type": "Light", "fields": {"color": [1, 0.96, 0.9], "intensity": 0.9,
                                         "shadows": "Soft"}}]),
        obj("Ground", (0, -0.2, -60), components=[
            mesh("Plane", size=[140, 1, 200], rings=4), renderer("Grass", shadows=False)]),
        obj("Game", components=[
            {"type": "GameStateMachine", "fields": {"_startState": 0}},
            {"type": "GameProgressionDatabase"},
            {"type": "Level", "fields": {"_sceneNumber": 1}},
            {"type": "SceneLoader"},
            {"type": "StateManager", "id": refs["state_manager"], "fields": {
                "_mergeCamera": {"ref": refs["merge_camera"]},
                "_startMiningButton": {"ref": refs["dig_button"]},
                "_buyStickmanButton": {"ref": refs["buy_button"]}}},
            {"type": "GameFinishWindowsSwitcher", "fields": {
                "_loseWindow": {"ref": refs["lose_window"]}}},
            {"type": "DragController", "fields": {
                "mergeGrid": {"ref": refs["grid"]}, "mergeFX": {"template": "MergeFX"}}},
            {"type": "MergeTutorial", "fields": {
                "_handImage": {"ref": refs["hand_image"]},
                "_digTransform": {"ref": refs["dig_button"]},
                "_buyStickmanTransform": {"ref": refs["buy_button"]},
                "_buyStickmanButton": {"ref": refs["buy_button_component"]}}},
        ]),
        obj("Level Selector", (0, 0, 0), components=[{"type": "LevelSelector"}]),
        grid,
        mine_entrance(),
        hud(ids, refs),
    ]
    return {"objects": objects}


def merge_fx():
    return obj("MergeFX", components=[{"type": "ParticleSystem", "fields": {
        "main": {"duration": 0.6, "looping": False, "startLifetime": [0.4, 0.8],
                 "startSpeed": [4, 7], "startSize": [0.2, 0.4],
                 "startColor": ["#FFE14D", "#FFFFFF"], "gravityModifier": 0.6,
                 "simulationSpace": "World", "maxParticles": 60, "stopAction": "Destroy"},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": [30, 40]}]},
        "shape": {"shapeType": "Hemisphere", "radius": 0.4},
        "sizeOverLifetime": {"keys": [[0, 1, 0, 0], [1, 0, 0, 0]]},
        "additive": True}}], rotation=(-90, 0, 0))


# ---------------------------------------------------------------------------------------------

HEADER = {
    "scenes/Game.json": "The game: the level selector places a level template (its track ends at the "
                        "origin), the merge grid\n// stands beside the track's end, and the "
                        "interface covers every phase. Written by scripts/make_levels.py.",
    "templates/MergeFX.json": "The burst of sparks where two stickmen merge. Written by "
                              "scripts/make_levels.py.",
}


def render(value, header):
    body = json.dumps(value, indent=1, ensure_ascii=False)
    return f"// {header}\n{body}\n"


def outputs():
    files = {"scenes/Game.json": render(game_scene(), HEADER["scenes/Game.json"]),
             "templates/MergeFX.json": render(merge_fx(), HEADER["templates/MergeFX.json"])}
    for name, variants in LEVELS:
        names = ", ".join(v[0] for v in variants)
        files[f"templates/{name}.json"] = render(
            level_template(name, variants),
            f"{name.replace('_', ' ')}: a level template with the variants {names}. Written by "
            "scripts/make_levels.py.")
    for name, fields in MATERIALS.items():
        files[f"settings/{name}.json"] = json.dumps({"type": "Material", "fields": fields}) + "\n"
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in content/ instead of writing them")
    args = parser.parse_args()
    stale = []
    for relative, content in outputs().items():
        path = CONTENT / relative
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != content:
                stale.append(relative)
        else:
            path.write_text(content, encoding="utf-8")
    if stale:
        print("out of date (run scripts/make_levels.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
