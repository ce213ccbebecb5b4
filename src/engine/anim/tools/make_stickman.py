#!/usr/bin/env python3
"""Writes the stickman into content/: the rig template (with its ragdoll and the game's unit
components), one template per stickman level with its level record, its four clips and its
controllers.

Run from anywhere: python3 src/engine/anim/tools/make_stickman.py. The output is committed; the
game never runs this. Angles are Euler degrees; the character faces -Z, so a limb hanging down
swings forward with a positive X angle, and the torso (pointing up) leans forward with a negative
one. Rest pose: every bone unrotated, limbs straight down, torso and head straight up.
"""
import copy
import json
import math
import pathlib
import re

CONTENT = pathlib.Path(__file__).resolve().parents[4] / "content"
HIPS_Y = 0.85
ARM_ROLL = 8.0  # arms hang a little away from the body

# name, parent, local position
BONES = [
    ("Hips", None, (0.0, HIPS_Y, 0.0)),
    ("Torso", "Hips", (0.0, 0.05, 0.0)),
    ("Head", "Torso", (0.0, 0.45, 0.0)),
    ("UpperArm.L", "Torso", (0.17, 0.40, 0.0)),
    ("LowerArm.L", "UpperArm.L", (0.0, -0.30, 0.0)),
    ("UpperArm.R", "Torso", (-0.17, 0.40, 0.0)),
    ("LowerArm.R", "UpperArm.R", (0.0, -0.30, 0.0)),
    ("PickaxeSocket", "LowerArm.R", (0.0, -0.28, 0.0)),
    ("UpperLeg.L", "Hips", (0.10, -0.02, 0.0)),
    ("LowerLeg.L", "UpperLeg.L", (0.0, -0.42, 0.0)),
    ("UpperLeg.R", "Hips", (-0.10, -0.02, 0.0)),
    ("LowerLeg.R", "UpperLeg.R", (0.0, -0.42, 0.0)),
]
# The figure's look: low-poly primitives hung below the bones (bone, part, primitive, position,
# material). A segment pointing down of length L is centred at (0, -L/2, 0) below its joint.
LIMB = {"segments": 5, "rings": 1}
VISUALS = [
    ("Torso", "TorsoMesh", {"shape": "Capsule", "radius": 0.1, "height": 0.68, "segments": 6, "rings": 1}, (0, 0.17, 0), "StickmanBody"),
    ("Head", "HeadMesh", {"shape": "Sphere", "radius": 0.22, "segments": 9, "rings": 6}, (0, 0.23, 0), "StickmanBody"),
    ("UpperArm.L", "UpperArmMesh", {"shape": "Capsule", "radius": 0.05, "height": 0.38, **LIMB}, (0, -0.15, 0), "StickmanBody"),
    ("UpperArm.R", "UpperArmMesh", {"shape": "Capsule", "radius": 0.05, "height": 0.38, **LIMB}, (0, -0.15, 0), "StickmanBody"),
    ("LowerArm.L", "LowerArmMesh", {"shape": "Capsule", "radius": 0.045, "height": 0.34, **LIMB}, (0, -0.14, 0), "StickmanBody"),
    ("LowerArm.R", "LowerArmMesh", {"shape": "Capsule", "radius": 0.045, "height": 0.34, **LIMB}, (0, -0.14, 0), "StickmanBody"),
    ("LowerArm.L", "HandMesh", {"shape": "Sphere", "radius": 0.065, "segments": 5, "rings": 3}, (0, -0.28, 0), "StickmanBody"),
    ("LowerArm.R", "HandMesh", {"shape": "Sphere", "radius": 0.065, "segments": 5, "rings": 3}, (0, -0.28, 0), "StickmanBody"),
    ("UpperLeg.L", "UpperLegMesh", {"shape": "Capsule", "radius": 0.065, "height": 0.52, **LIMB}, (0, -0.21, 0), "StickmanBody"),
    ("UpperLeg.R", "UpperLegMesh", {"shape": "Capsule", "radius": 0.065, "height": 0.52, **LIMB}, (0, -0.21, 0), "StickmanBody"),
    ("LowerLeg.L", "LowerLegMesh", {"shape": "Capsule", "radius": 0.06, "height": 0.5, **LIMB}, (0, -0.2, 0), "StickmanBody"),
    ("LowerLeg.R", "LowerLegMesh", {"shape": "Capsule", "radius": 0.06, "height": 0.5, **LIMB}, (0, -0.2, 0), "StickmanBody"),
]
# A pickaxe hangs from its origin: the handle along -Y, the head at its end.
PICKAXE_PARTS = [
    ("PickaxeHandle", {"shape": "Cylinder", "radius": 0.022, "height": 0.5, "segments": 4}, (0, -0.2, 0), "PickaxeHandle"),
    ("PickaxeHead", {"shape": "Box", "size": [0.06, 0.07, 0.42]}, (0, -0.45, 0), "PickaxeHead"),
]

# The ragdoll: one kinematic body per bone that follows the animation while the stickman lives.
# bone, mass, colliders, joint to the parent bone's body. Colliders fit the visible parts above,
# except where two bodies that are not joined would touch at rest: the torso's capsule starts
# above the thighs and the pelvis is a small sphere clear of the hands. Joint limits are degrees;
# the physics makes a joint again when its bodies turn dynamic, so they count from the pose the
# stickman dies in. Hinges turn about X, the axis limbs swing about (knees bend back with negative
# angles, elbows forward with positive ones). Cone twists twist about the bone's length and swing
# `swing1` about X (forward and back) and `swing2` sideways.
RAGDOLL_LAYER = "Ragdoll"
# A push-away changes each body's speed by a value drawn from this range (metres per second), so
# light hands and heavy hips fly off together.
RAGDOLL_PUSH = [2.0, 3.5]
VELOCITY_CHANGE = 2
DOWN = [0.0, -1.0, 0.0]
UP = [0.0, 1.0, 0.0]
ACROSS = [1.0, 0.0, 0.0]
RAGDOLL = [
    ("Hips", 2.5, [("SphereCollider", {"radius": 0.09})], None),
    ("Torso", 3.0, [("CapsuleCollider", {"radius": 0.1, "height": 0.52, "center": [0.0, 0.25, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": UP, "swing1Limit": 30.0, "swing2Limit": 20.0, "twistLimit": 20.0})),
    ("Head", 1.2, [("SphereCollider", {"radius": 0.22, "center": [0.0, 0.23, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": UP, "swing1Limit": 35.0, "swing2Limit": 25.0, "twistLimit": 40.0})),
    ("UpperArm.L", 0.6, [("CapsuleCollider", {"radius": 0.05, "height": 0.38, "center": [0.0, -0.15, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": DOWN, "swing1Limit": 70.0, "swing2Limit": 35.0, "twistLimit": 30.0})),
    ("UpperArm.R", 0.6, [("CapsuleCollider", {"radius": 0.05, "height": 0.38, "center": [0.0, -0.15, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": DOWN, "swing1Limit": 70.0, "swing2Limit": 35.0, "twistLimit": 30.0})),
    ("LowerArm.L", 0.45, [("CapsuleCollider", {"radius": 0.045, "height": 0.34, "center": [0.0, -0.14, 0.0]}),
                          ("SphereCollider", {"radius": 0.065, "center": [0.0, -0.28, 0.0]})],
     ("HingeJoint", {"useLimits": True, "minAngle": 0.0, "maxAngle": 140.0})),
    ("LowerArm.R", 0.45, [("CapsuleCollider", {"radius": 0.045, "height": 0.34, "center": [0.0, -0.14, 0.0]}),
                          ("SphereCollider", {"radius": 0.065, "center": [0.0, -0.28, 0.0]})],
     ("HingeJoint", {"useLimits": True, "minAngle": 0.0, "maxAngle": 140.0})),
    ("UpperLeg.L", 1.4, [("CapsuleCollider", {"radius": 0.065, "height": 0.52, "center": [0.0, -0.21, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": DOWN, "swing1Limit": 70.0, "swing2Limit": 30.0, "twistLimit": 15.0})),
    ("UpperLeg.R", 1.4, [("CapsuleCollider", {"radius": 0.065, "height": 0.52, "center": [0.0, -0.21, 0.0]})],
     ("ConeTwistJoint", {"swingAxis": ACROSS, "axis": DOWN, "swing1Limit": 70.0, "swing2Limit": 30.0, "twistLimit": 15.0})),
    ("LowerLeg.L", 0.9, [("CapsuleCollider", {"radius": 0.06, "height": 0.48, "center": [0.0, -0.19, 0.0]})],
     ("HingeJoint", {"useLimits": True, "minAngle": -140.0, "maxAngle": 0.0})),
    ("LowerLeg.R", 0.9, [("CapsuleCollider", {"radius": 0.06, "height": 0.48, "center": [0.0, -0.19, 0.0]})],
     ("HingeJoint", {"useLimits": True, "minAngle": -140.0, "maxAngle": 0.0})),
]

PATHS = {}
for bone, parent, _ in BONES:
    PATHS[bone] = bone if parent is None else PATHS[parent] + "/" + bone


def eased(keys, t):
    """Cosine-eased value of (time, value) keys at time t."""
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            u = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            return v0 + (v1 - v0) * (1.0 - math.cos(math.pi * u)) / 2.0
    return keys[-1][1]


def r(x):
    return round(x, 4) + 0.0


def clip(name, length, loop, rate, channels, events=()):
    """channels: {(bone, 'rotation'|'position'): f(t) -> (x, y, z)}"""
    count = round(length * rate)
    times = [length * i / count for i in range(count + 1)]
    bones = {}
    for (bone, kind), f in channels.items():
        entry = bones.setdefault(bone, {"path": PATHS[bone]})
        entry[kind] = [[r(t)] + [r(v) for v in f(t)] for t in times]
    asset = {"type": "AnimationClip",
             "fields": {"length": length, "loop": loop, "frameRate": rate,
                        "bones": list(bones.values()),
                        "events": [{"time": t, "function": f} for t, f in events]}}
    write(CONTENT / "settings" / f"Stickman_{name}.json", asset)


def arm(side, swing, roll=0.0):
    sign = 1.0 if side == "L" else -1.0
    return (swing, 0.0, sign * (ARM_ROLL + roll))


def idle():
    w = lambda t: math.sin(2.0 * math.pi * t / 2.0)
    clip("Idle", 2.0, True, 20, {
        ("Hips", "position"): lambda t: (0.0, HIPS_Y - 0.01 * (0.5 - 0.5 * w(t + 0.5)), 0.0),
        ("Torso", "rotation"): lambda t: (-1.0 + 1.5 * w(t), 0.0, 1.0 * w(t + 0.5)),
        ("Head", "rotation"): lambda t: (1.0 - 2.0 * w(t), 0.0, 3.0 * w(t + 0.3)),
        ("UpperArm.L", "rotation"): lambda t: arm("L", 2.0 * w(t), 2.0 * w(t)),
        ("UpperArm.R", "rotation"): lambda t: arm("R", 2.0 * w(t), 2.0 * w(t)),
        ("LowerArm.L", "rotation"): lambda t: (8.0 + 2.0 * w(t), 0.0, 0.0),
        ("LowerArm.R", "rotation"): lambda t: (8.0 + 2.0 * w(t), 0.0, 0.0),
    })


def run():
    length = 0.6
    p = lambda t: 2.0 * math.pi * t / length
    knee = lambda phase: -(15.0 + 50.0 * max(0.0, math.cos(phase)))
    clip("Run", length, True, 30, {
        ("Hips", "position"): lambda t: (0.0, HIPS_Y - 0.03 + 0.05 * (0.5 + 0.5 * math.cos(2 * p(t))), 0.0),
        ("Hips", "rotation"): lambda t: (0.0, 6.0 * math.sin(p(t)), 0.0),
        ("Torso", "rotation"): lambda t: (-12.0 + 2.0 * math.sin(2 * p(t)), -10.0 * math.sin(p(t)), 0.0),
        ("Head", "rotation"): lambda t: (6.0 - 2.0 * math.sin(2 * p(t)), 4.0 * math.sin(p(t)), 0.0),
        ("UpperLeg.L", "rotation"): lambda t: (35.0 * math.sin(p(t)), 0.0, 0.0),
        ("UpperLeg.R", "rotation"): lambda t: (-35.0 * math.sin(p(t)), 0.0, 0.0),
        ("LowerLeg.L", "rotation"): lambda t: (knee(p(t)), 0.0, 0.0),
        ("LowerLeg.R", "rotation"): lambda t: (knee(p(t) + math.pi), 0.0, 0.0),
        ("UpperArm.L", "rotation"): lambda t: arm("L", -40.0 * math.sin(p(t))),
        ("UpperArm.R", "rotation"): lambda t: arm("R", 40.0 * math.sin(p(t))),
        ("LowerArm.L", "rotation"): lambda t: (70.0 - 10.0 * math.sin(p(t)), 0.0, 0.0),
        ("LowerArm.R", "rotation"): lambda t: (70.0 + 10.0 * math.sin(p(t)), 0.0, 0.0),
    }, events=[(0.15, "Footstep"), (0.45, "Footstep")])


def mine():
    # Wind the pickaxe up over the head and behind it, hold, strike down in front, recover.
    times = [0.0, 0.35, 0.42, 0.52, 0.8]
    keyed = lambda values: (lambda t: eased(list(zip(times, values)), t))
    swing = keyed([60.0, 205.0, 210.0, 55.0, 60.0])
    elbow = keyed([10.0, 40.0, 45.0, 5.0, 10.0])
    lean = keyed([-15.0, 5.0, 8.0, -22.0, -15.0])
    hips = keyed([HIPS_Y - 0.03, HIPS_Y - 0.01, HIPS_Y - 0.01, HIPS_Y - 0.06, HIPS_Y - 0.03])
    flex = keyed([0.3, 0.0, 0.0, 1.0, 0.3])  # the knees give at the strike
    clip("Mine", 0.8, True, 40, {
        ("Hips", "position"): lambda t: (0.0, hips(t), 0.0),
        ("Torso", "rotation"): lambda t: (lean(t), 0.0, 0.0),
        ("Head", "rotation"): lambda t: (-0.5 * lean(t), 0.0, 0.0),
        ("UpperArm.R", "rotation"): lambda t: arm("R", swing(t), -ARM_ROLL + 4.0),
        ("LowerArm.R", "rotation"): lambda t: (elbow(t), 0.0, 0.0),
        ("UpperArm.L", "rotation"): lambda t: arm("L", 0.8 * swing(t), -ARM_ROLL + 6.0),
        ("LowerArm.L", "rotation"): lambda t: (elbow(t) + 10.0, 0.0, 0.0),
        ("UpperLeg.L", "rotation"): lambda t: (16.0 + 10.0 * flex(t), 0.0, 0.0),
        ("LowerLeg.L", "rotation"): lambda t: (-18.0 - 14.0 * flex(t), 0.0, 0.0),
        ("UpperLeg.R", "rotation"): lambda t: (-10.0 + 6.0 * flex(t), 0.0, 0.0),
        ("LowerLeg.R", "rotation"): lambda t: (-10.0 - 12.0 * flex(t), 0.0, 0.0),
    }, events=[(0.52, "HitResource")])


def jump():
    # Crouch, take off with the arms thrown up, tuck at the top, land bent, stand.
    times = [0.0, 0.15, 0.30, 0.45, 0.62, 0.8]
    keyed = lambda values: (lambda t: eased(list(zip(times, values)), t))
    hips = keyed([HIPS_Y, HIPS_Y - 0.15, HIPS_Y + 0.10, HIPS_Y + 0.15, HIPS_Y - 0.13, HIPS_Y])
    thigh = keyed([0.0, 45.0, -5.0, 50.0, 40.0, 0.0])
    knee = keyed([0.0, -80.0, -5.0, -70.0, -75.0, 0.0])
    lean = keyed([0.0, -20.0, 5.0, -5.0, -18.0, 0.0])
    arms = keyed([0.0, -30.0, 150.0, 160.0, 40.0, 0.0])
    clip("Jump", 0.8, False, 30, {
        ("Hips", "position"): lambda t: (0.0, hips(t), 0.0),
        ("Torso", "rotation"): lambda t: (lean(t), 0.0, 0.0),
        ("Head", "rotation"): lambda t: (-0.5 * lean(t), 0.0, 0.0),
        ("UpperLeg.L", "rotation"): lambda t: (thigh(t), 0.0, 0.0),
        ("UpperLeg.R", "rotation"): lambda t: (thigh(t), 0.0, 0.0),
        ("LowerLeg.L", "rotation"): lambda t: (knee(t), 0.0, 0.0),
        ("LowerLeg.R", "rotation"): lambda t: (knee(t), 0.0, 0.0),
        ("UpperArm.L", "rotation"): lambda t: arm("L", arms(t), 10.0 * arms(t) / 160.0),
        ("UpperArm.R", "rotation"): lambda t: arm("R", arms(t), 10.0 * arms(t) / 160.0),
        ("LowerArm.L", "rotation"): lambda t: (15.0 + 0.15 * arms(t), 0.0, 0.0),
        ("LowerArm.R", "rotation"): lambda t: (15.0 + 0.15 * arms(t), 0.0, 0.0),
    })


def state(name, clip_name, **extra):
    return dict({"name": name, "clip": {"asset": f"Stickman_{clip_name}"}}, **extra)


def controllers():
    # What the stickman's own code plays by name; a jump settles back into idle by itself.
    write(CONTENT / "settings" / "StickmanController.json", {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "states": [state("Idle", "Idle"), state("Run", "Run"), state("Mine", "Mine"),
                   state("Jump", "Jump")],
        "transitions": [{"from": "Jump", "to": "Idle", "exitTime": 1.0, "duration": 0.2}],
    }})
    # The same rig driven by parameters, for agents that set "Speed", fire "Harvest" and raise
    # "Flee" instead of naming states.
    write(CONTENT / "settings" / "StickmanGathererController.json", {"type": "AnimatorController", "fields": {
        "defaultState": "Idle",
        "states": [state("Idle", "Idle"), state("Run", "Run"),
                   state("Harvest", "Mine", loop="Once"), state("Flee", "Run", speed=1.5)],
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Harvest", "type": "Trigger"},
                       {"name": "Flee", "type": "Bool"}],
        "transitions": [
            {"from": "*", "to": "Flee", "duration": 0.1,
             "conditions": [{"parameter": "Flee", "mode": "If"}]},
            {"from": "Flee", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "Flee", "mode": "IfNot"}]},
            {"from": "Idle", "to": "Run", "duration": 0.15,
             "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
            {"from": "Run", "to": "Idle", "duration": 0.15,
             "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
            {"from": "Idle", "to": "Harvest", "duration": 0.1,
             "conditions": [{"parameter": "Harvest", "mode": "If"}]},
            {"from": "Harvest", "to": "Idle", "exitTime": 1.0, "duration": 0.15},
        ],
    }})


def template():
    objects = {}
    root = {"name": "Stickman",
            "components": [{"type": "Animator", "fields": {"controller": {"asset": "StickmanController"}}}],
            "children": []}
    for bone, parent, position in BONES:
        node = {"name": bone, "position": list(position), "children": []}
        objects[bone] = node
        (root if parent is None else objects[parent])["children"].append(node)
    for bone, part, primitive, position, material in VISUALS:
        objects[bone]["children"].append(visual(part, primitive, position, material))
    ragdoll(objects)
    unit(root, objects)
    for node in objects.values():
        if not node["children"]:
            del node["children"]
    return root


def visual(name, primitive, position, material):
    return {"name": name, "position": list(position),
            "components": [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                           {"type": "MeshRenderer", "fields": {"material": {"asset": material}}}]}


# The game's unit on the rig. The root is the body the run collides with: a capsule on the
# "Stickman" layer (which the ragdoll's layer ignores), dynamic so that it meets static traps, but
# weightless and upright, since the crowd moves it. Its health makes it fall as a ragdoll.
UNIT_LAYER = "Stickman"
UNIT_BODY = {"mass": 1.0, "useGravity": False, "constraints": 116}  # rotation and height frozen
UNIT_CAPSULE = {"center": [0.0, 0.9, 0.0], "radius": 0.25, "height": 1.8}
UNIT_HEALTH = {"_maxPoints": 100, "_isRagdollDeath": True}
# name, parent bone, local position, local rotation, shown while running. The hand pickaxe is
# taken out when mining starts; the back one is dropped when the stickman dies.
PICKAXES = [
    ("HandPickaxe", "PickaxeSocket", (0.0, 0.0, 0.0), (0.0, 0.0, 0.0), False),
    ("BackPickaxe", "Torso", (0.1, 0.05, 0.14), (0.0, 0.0, 200.0), True),
]
# While held, a pickaxe is a kinematic body whose collider is switched off, so it costs the
# physics nothing; dropped, its collider comes on and it falls. On the ragdoll's layer it lands
# on the ground and on the fallen, never on the living.
PICKAXE_BODY = {"mass": 0.5, "isKinematic": True}
PICKAXE_BOX = {"center": [0.0, -0.3, 0.0], "size": [0.1, 0.6, 0.42]}
# The explosion is left where the stickman blew up; the flames burn on it.
EXPLOSION = {"type": "ParticleSystem", "fields": {
    "main": {"duration": 0.6, "looping": False, "startLifetime": [0.4, 0.8], "startSpeed": [4, 7],
             "startSize": [0.25, 0.5], "startColor": ["#FFD23D", "#FF6A1F"], "gravityModifier": 1,
             "simulationSpace": "World", "maxParticles": 40},
    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": [25, 35]}]},
    "shape": {"shapeType": "Sphere", "radius": 0.3},
    "sizeOverLifetime": {"keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
    "colorOverLifetime": {"colorKeys": [[0, "#FFFFFF"], [1, "#5A5A5A"]], "alphaKeys": [[0, 1], [1, 0]]},
    "drag": 1.5, "additive": True}}
FLAMES = {"type": "ParticleSystem", "fields": {
    "main": {"duration": 1.5, "looping": False, "startLifetime": [0.4, 0.8], "startSpeed": [1, 2],
             "startSize": [0.3, 0.5], "startColor": ["#FFB000", "#FF3D00"], "gravityModifier": -0.3,
             "simulationSpace": "World", "maxParticles": 60},
    "emission": {"rateOverTime": 40, "bursts": []},
    "shape": {"shapeType": "Cone", "angle": 15, "radius": 0.25},
    "sizeOverLifetime": {"keys": [[0, 1, -1, -1], [1, 0.2, -1, -1]]},
    "colorOverLifetime": {"colorKeys": [[0, "#FFFFFF"]], "alphaKeys": [[0, 1], [1, 0]]},
    "additive": True}}
EFFECT_HEIGHT = 0.9


def unit(root, objects):
    ids = iter(range(1000, 2000))
    animator_id = next(ids)
    root["components"][0]["id"] = animator_id
    root["layer"] = UNIT_LAYER
    refs = {}
    for name, parent, position, rotation, shown in PICKAXES:
        refs[name] = next(ids)
        head = next(ids)
        parts = [visual(part, primitive, offset, material)
                 for part, primitive, offset, material in PICKAXE_PARTS]
        parts[-1]["id"] = head
        refs[name + "Head"] = head
        objects[parent]["children"].append({
            "name": name, "id": refs[name], "layer": RAGDOLL_LAYER, "active": shown,
            "position": list(position), "rotation": list(rotation),
            "components": [{"type": "Rigidbody", "fields": PICKAXE_BODY},
                           {"type": "BoxCollider", "enabled": False, "fields": PICKAXE_BOX}],
            "children": parts})
    for name, system in (("ExplodeFX", EXPLOSION), ("FireFX", FLAMES)):
        refs[name] = next(ids)
        # The emitters point up (+Z turned onto +Y).
        root["children"].append({"name": name, "id": refs[name], "active": False,
                                 "position": [0.0, EFFECT_HEIGHT, 0.0], "rotation": [-90.0, 0.0, 0.0],
                                 "components": [system]})
    objects["Hips"]["id"] = next(ids)
    root["components"] += [
        {"type": "Rigidbody", "fields": UNIT_BODY},
        {"type": "CapsuleCollider", "fields": UNIT_CAPSULE},
        {"type": "Stickman", "fields": {
            "_stickmanModel": {"ref": objects["Hips"]["id"]},
            "_animator": {"ref": animator_id},
            "_backPickaxe": {"ref": refs["BackPickaxe"]},
            "_handPickaxe": {"ref": refs["HandPickaxe"]},
            "_stickmanExplodeFX": {"ref": refs["ExplodeFX"]},
            "_stickmanFireFX": {"ref": refs["FireFX"]},
            "_particleSpawnTransform": {"ref": refs["HandPickaxeHead"]},
            "miner": {"asset": "Miner_1"}}},
        {"type": "Health", "fields": UNIT_HEALTH},
        # Far away a stickman is drawn as one picture of its pose: a crowd stays cheap to draw.
        {"type": "Impostor"},
    ]


# The stickman levels: body colour, and the level record (damage per hit, stamina, size on the
# grid, walking speed and reach in the mine). Each level merges into the next; the last into
# none. Level 1 wears the body material's own colour.
LEVELS = [
    (None, {"damage": 1, "stamina": 5, "unitScale": 1.3, "movementSpeed": 16, "stoppingDistance": 1.75}),
    ("#3DDC84", {"damage": 2, "stamina": 7, "unitScale": 1.45, "movementSpeed": 17, "stoppingDistance": 1.9}),
    ("#FFC93D", {"damage": 3, "stamina": 9, "unitScale": 1.6, "movementSpeed": 18, "stoppingDistance": 2.05}),
    ("#B36BFF", {"damage": 5, "stamina": 11, "unitScale": 1.75, "movementSpeed": 19, "stoppingDistance": 2.2}),
    ("#FF4D5E", {"damage": 8, "stamina": 14, "unitScale": 1.9, "movementSpeed": 20, "stoppingDistance": 2.35}),
]


def levels(base):
    for index, (colour, record) in enumerate(LEVELS):
        level = index + 1
        fields = dict(record)
        if level < len(LEVELS):
            fields = dict({"mergeResult": {"template": f"Stickman_{level + 1}"}}, **fields)
        write(CONTENT / "settings" / f"Miner_{level}.json", {"type": "Miner", "fields": fields})
        unit_template = copy.deepcopy(base)
        unit_template["name"] = f"Stickman_{level}"
        for component in unit_template["components"]:
            if component["type"] == "Stickman":
                component["fields"]["miner"] = {"asset": f"Miner_{level}"}
        if colour is not None:
            unit_template["components"].append({"type": "TintRenderers", "fields": {
                "material": {"asset": "StickmanBody"}, "color": colour}})
        write(CONTENT / "templates" / f"Stickman_{level}.json", unit_template)


def ragdoll(objects):
    """Bodies, colliders and joints on the bones, and the ragdoll's operations on its root bone,
    whose lists name every body and collider (so nothing is searched for at run time). They are
    switched off: while the stickman lives only its capsule is in the physics (a crowd of a
    thousand costs a thousand bodies, not eleven thousand); its health wakes them as it dies."""
    parents = {bone: parent for bone, parent, _ in BONES}
    ids = iter(range(1, 1000))
    body_ids, collider_ids = {}, []
    for bone, mass, colliders, joint in RAGDOLL:
        node = objects[bone]
        node["layer"] = RAGDOLL_LAYER
        body_ids[bone] = next(ids)
        components = [{"type": "Rigidbody", "id": body_ids[bone], "enabled": False,
                       "fields": {"mass": mass, "isKinematic": True}}]
        for kind, fields in colliders:
            collider_ids.append(next(ids))
            components.append({"type": kind, "id": collider_ids[-1], "enabled": False,
                               "fields": fields})
        if joint is not None:
            kind, fields = joint
            components.append({"type": kind, "enabled": False, "fields": dict(
                {"connectedBody": {"ref": body_ids[parents[bone]]}}, **fields)})
        node["components"] = components
    objects["Hips"]["components"].append({"type": "RagdollOperations", "fields": {
        "pullAwayForce": RAGDOLL_PUSH,
        "_forceMode": VELOCITY_CHANGE,
        "_rbs": [{"ref": i} for i in body_ids.values()],
        "_colliders": [{"ref": i} for i in collider_ids],
    }})


def write(path, value):
    text = json.dumps(value, indent=1)
    # One key (or vector) per line.
    text = re.sub(r"\[\s*(-?[0-9.]+(?:,\s*-?[0-9.]+)*)\s*\]",
                  lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
    path.write_text(text + "\n")


if __name__ == "__main__":
    idle()
    run()
    mine()
    jump()
    controllers()
    stickman = template()
    write(CONTENT / "templates" / "Stickman.json", stickman)
    levels(stickman)
