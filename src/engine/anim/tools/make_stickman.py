#!/usr/bin/env python3
"""Writes the stickman rig template (with its ragdoll), its four clips and its controllers into
content/.

Run from anywhere: python3 src/engine/anim/tools/make_stickman.py. The output is committed; the
game never runs this. Angles are Euler degrees; the character faces -Z, so a limb hanging down
swings forward with a positive X angle, and the torso (pointing up) leans forward with a negative
one. Rest pose: every bone unrotated, limbs straight down, torso and head straight up.
"""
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
    ("PickaxeSocket", "PickaxeHandle", {"shape": "Cylinder", "radius": 0.022, "height": 0.5, "segments": 4}, (0, -0.2, 0), "PickaxeHandle"),
    ("PickaxeSocket", "PickaxeHead", {"shape": "Box", "size": [0.06, 0.07, 0.42]}, (0, -0.45, 0), "PickaxeHead"),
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
        objects[bone]["children"].append({
            "name": part, "position": list(position),
            "components": [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                           {"type": "MeshRenderer", "fields": {"material": {"asset": material}}}]})
    ragdoll(objects)
    for node in objects.values():
        if not node["children"]:
            del node["children"]
    write(CONTENT / "templates" / "Stickman.json", root)


def ragdoll(objects):
    """Bodies, colliders and joints on the bones, and the ragdoll's operations on its root bone,
    whose lists name every body and collider (so nothing is searched for at run time)."""
    parents = {bone: parent for bone, parent, _ in BONES}
    ids = iter(range(1, 1000))
    body_ids, collider_ids = {}, []
    for bone, mass, colliders, joint in RAGDOLL:
        node = objects[bone]
        node["layer"] = RAGDOLL_LAYER
        body_ids[bone] = next(ids)
        components = [{"type": "Rigidbody", "id": body_ids[bone],
                       "fields": {"mass": mass, "isKinematic": True}}]
        for kind, fields in colliders:
            collider_ids.append(next(ids))
            components.append({"type": kind, "id": collider_ids[-1], "fields": fields})
        if joint is not None:
            kind, fields = joint
            components.append({"type": kind, "fields": dict(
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
    template()
