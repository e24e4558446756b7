#!/usr/bin/env python3
"""Writes the game's default content (content/) from the tables below.

The level boards, stations, cars and windmill looks repeat the same shapes many times, so
they are generated here rather than typed by hand; the JSON it writes is what the game
embeds and what `windcharge validate` checks. Run it from the repository's top after
changing a table, then validate and commit both. `author_content.py OUT_DIR` writes the same
files into OUT_DIR instead (the tests compare that with content/).
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

ENTITY_LAYER = 8
POINT_LAYER = 9
GROUND_LAYER = 10
CAR_LAYER = 11

files = {}


def put(path, data):
    files[path] = data


def png(width, height, rows):
    """The bytes of an 8-bit RGB PNG; `rows` holds `height` rows of `width` (r, g, b) in 0..1."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(min(255, max(0, round(c * 255))) for pixel in row for c in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The way each cube-map face (+X, -X, +Y, -Y, +Z, -Z) is seen from the centre, as OpenGL
# lays them out: the direction through a face's point at (s, t), both -1..1 with t down
# the image.
CUBE_FACES = [lambda s, t: (1, -t, -s), lambda s, t: (-1, -t, s), lambda s, t: (s, 1, t),
              lambda s, t: (s, -1, -t), lambda s, t: (s, -t, 1), lambda s, t: (-s, -t, -1)]


def cubemap(name, colour_of, face=32):
    """A cube map asset and its PNG: six square faces side by side, each pixel the colour
    `colour_of` gives its unit direction."""
    rows = []
    for j in range(face):
        row = []
        for direction in CUBE_FACES:
            for i in range(face):
                d = direction(2 * (i + 0.5) / face - 1, 2 * (j + 0.5) / face - 1)
                length = math.sqrt(sum(c * c for c in d))
                row.append(colour_of([c / length for c in d]))
        rows.append(row)
    put(f"textures/{name}.png", png(6 * face, face, rows))
    put(f"textures/{name}.json", {"$type": "Cubemap", "name": name, "path": f"textures/{name}.png"})
    return f"textures/{name}.json"


def smoothstep(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def material(name, colour, shader="Standard", floats=None, colors=None):
    c = {"_Color": colour}
    c.update(colors or {})
    m = {"$type": "Material", "name": name, "shader": shader, "colors": c}
    if floats:
        m["floats"] = floats
    put(f"materials/{name}.json", m)
    return f"materials/{name}.json"


def part(primitive, position, scale, colour=(1, 1, 1, 1), slot=0, euler=(0, 0, 0)):
    return {"primitive": primitive, "position": list(position), "eulerAngles": list(euler),
            "scale": list(scale), "color": list(colour), "materialSlot": slot}


def mesh(name, parts):
    put(f"meshes/{name}.json", {"$type": "Mesh", "name": name, "parts": parts})
    return f"meshes/{name}.json"


def primitive(name, kind):
    put(f"meshes/{name}.json", {"$type": "Mesh", "name": name, "primitive": kind})
    return f"meshes/{name}.json"


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = list(position)
    if rotation is not None:
        t["rotation"] = list(rotation)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def render(mesh_path, *materials):
    return [{"$type": "MeshFilter", "mesh": mesh_path}, {"$type": "MeshRenderer", "sharedMaterials": list(materials)}]


def call(target, method):
    return {"target": target, "method": method}


def clip(name, length, curves, loop=False, events=None):
    c = {"$type": "AnimationClip", "name": name, "length": length, "loop": loop, "curves": curves}
    if events:
        c["events"] = events
    put(f"animation/clips/{name}.json", c)
    return f"animation/clips/{name}.json"


def curve(path, prop, keys, name=None, component=None):
    c = {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}
    if name:
        c["name"] = name
    if component:
        c["component"] = component
    return c


def controller(name, parameters, states, transitions, default=None):
    c = {"$type": "AnimatorController", "name": name, "parameters": parameters, "states": states,
         "transitions": transitions}
    if default:
        c["defaultState"] = default
    put(f"animation/{name}.json", c)
    return f"animation/{name}.json"


def trigger(name):
    return {"name": name, "type": "Trigger"}


def on(parameter, mode="If", threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


# --- materials -------------------------------------------------------------------------------
STRIPE = material("Stripe", [0.95, 0.95, 0.9, 1])
FREE = material("Free", [0.3, 0.9, 0.4, 1])
BLOCKED = material("Blocked", [0.95, 0.3, 0.28, 1])
# Amber, apart from the tutorial arrow's and the station roofs' yellow, even in full sun.
MERGE = material("Merge", [1.0, 0.6, 0.1, 1])
WINDMILL_BASE = material("WindmillBase", [0.55, 0.56, 0.62, 1])
HELD_SHADOW = material("HeldShadow", [0.02, 0.03, 0.06, 0.32])
HELD_SHADOW_RIM = material("HeldShadowRim", [0.02, 0.03, 0.06, 0.2])
STATION_BODY = material("StationBody", [0.35, 0.38, 0.45, 1], shader="StationFill",
                        floats={"_VerticalFogThreshold": 0}, colors={"_FillColor": [0.25, 0.85, 1.0, 1]})
ARROW = material("Arrow", [1.0, 0.85, 0.2, 1])
# The station glow's cyan: the car is taking what the station holds, and green would vanish on the grass.
CHARGE_RING = material("ChargeRing", [0.25, 0.85, 1.0, 1])
# --- shapes ----------------------------------------------------------------------------------
BOX = primitive("Box", "Box")
PLANE = primitive("Plane", "Plane")
SPHERE = primitive("Sphere", "Sphere")
CONE = primitive("Cone", "Cone")


# --- models ----------------------------------------------------------------------------------
# The .glb files are made by scripts/author_models.py (Blender); their colours are baked in,
# so a white material shows them as authored and a tinted one recolours a slot.
def model(name):
    return f"models/{name}.glb"


BAKED = material("Baked", [1, 1, 1, 1])

# One look per windmill level (models/WindmillTower{n}, WindmillRotor{n}): taller, a bigger
# rotor, a new colour and one more detail each level. The heights match the towers.
WINDMILL_LOOKS = [2.0, 2.4, 2.8, 3.2, 3.6, 4.0]
# The nacelle's front face is at z = -0.5; the rotor's hub sits just before it.
ROTOR_Z = -0.6
MAX_LEVEL = len(WINDMILL_LOOKS)
# A merge multiplies a windmill's speed by this on every level (the LEVELS table's speed
# x/level): above 2, so a merged windmill charges more than the two it replaces.
MERGE_X = 2.5
# The blades turn with the speed, but at 2.5 a level the top levels would turn faster
# than the frames can show and strobe; each look's own rate takes the rise on screen back
# to this much a level.
BLADE_X = 1.6


# --- particle effects --------------------------------------------------------------------------
# Each effect is an object with a ParticleSystem (what is emitted, how it moves and fades) and
# a ParticleSystemRenderer (how it is drawn: "_Soft" 0 full squares, "_Additive" 1 light that
# adds up). A one-shot effect plays when its object is switched on (playOnAwake), so the
# animation or the game object that shows it starts it.
FX_SOFT = material("FxSoft", [1, 1, 1, 1], shader="Particles", floats={"_Soft": 1, "_Additive": 0})
FX_GLOW = material("FxGlow", [1, 1, 1, 1], shader="Particles", floats={"_Soft": 1, "_Additive": 1})
FX_FLAT = material("FxFlat", [1, 1, 1, 1], shader="Particles", floats={"_Soft": 0, "_Additive": 0})


def particles(name, material_path, main, shape, emission=0, burst=0, colours=None, sizes=None, random_colours=None,
              mode="Billboard", length=None, position=None, active=None):
    system = {"$type": "ParticleSystem", "main": {"loop": False, "playOnAwake": True, **main}, "shape": shape,
              "emissionRate": emission, "burstCount": burst}
    if colours:
        system["colorOverLifetime"] = colours
    if sizes:
        system["sizeOverLifetime"] = sizes
    if random_colours:
        system["randomColors"] = random_colours
    renderer = {"$type": "ParticleSystemRenderer", "sharedMaterials": [material_path], "renderMode": mode}
    if length is not None:
        renderer["lengthScale"] = length
    return obj(name, position=position, active=active, components=[system, renderer])


FADE_OUT = [[1, 1, 1, 1], [1, 1, 1, 0.9], [1, 1, 1, 0]]


def merge_effects():
    """A burst of sparks out of the merged windmill and a flash ring spreading on the ground."""
    burst = particles("Burst", FX_GLOW, {"duration": 0.2, "startLifetime": 0.7, "startLifetimeSpread": 0.4,
                                         "startSpeed": 6, "startSpeedSpread": 0.6, "startSize": 0.35,
                                         "startColor": [1, 0.85, 0.35, 1], "gravity": 6, "drag": 1.5,
                                         "maxParticles": 60},
                      {"shape": "Hemisphere", "radius": 0.4}, burst=40, colours=FADE_OUT, sizes=[1, 0.7, 0.2],
                      mode="Stretched", length=0.06, position=(0, 1.6, 0))
    ring = particles("Ring", FX_GLOW, {"duration": 0.1, "startLifetime": 0.45, "startSpeed": 7, "startSize": 0.5,
                                       "startColor": [1, 1, 0.75, 1], "drag": 3, "maxParticles": 60},
                     {"shape": "Circle", "radius": 0.3}, burst=48, colours=FADE_OUT, sizes=[0.6, 1, 1.3],
                     position=(0, 0.25, 0))
    return obj("MergeFx", active=False, children=[burst, ring])


def buy_puff():
    """A short soft puff where a bought windmill appears."""
    return obj("BuyFx", active=False, children=[
        particles("Puff", FX_SOFT, {"duration": 0.1, "startLifetime": 0.6, "startLifetimeSpread": 0.3,
                                    "startSpeed": 2.2, "startSpeedSpread": 0.5, "startSize": 0.9,
                                    "startColor": [1, 1, 1, 0.8], "drag": 2.5, "gravity": -0.8, "maxParticles": 30},
                  {"shape": "Hemisphere", "radius": 0.6}, burst=18, colours=[[1, 1, 1, 0.9], [1, 1, 1, 0]],
                  sizes=[0.6, 1.2, 1.6], position=(0, 0.3, 0))])


def coin_rise():
    """Gold coins rising from a car that pays."""
    return particles("Coins", FX_SOFT, {"duration": 0.5, "startLifetime": 0.9, "startLifetimeSpread": 0.3,
                                        "startSpeed": 3.2, "startSpeedSpread": 0.4, "startSize": 0.38,
                                        "startColor": [1, 0.82, 0.2, 1], "gravity": 2.5, "maxParticles": 30},
                     {"shape": "Cone", "radius": 0.5, "angle": 20}, emission=24, burst=6,
                     colours=[[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0]], position=(0, -1.4, 0))


def cable_sparks():
    """Sparks running along the cable between the station and the car it charges."""
    return particles("Sparks", FX_GLOW, {"duration": 1, "loop": True, "startLifetime": 0.35,
                                         "startLifetimeSpread": 0.5, "startSpeed": 2.5, "startSpeedSpread": 0.7,
                                         "startSize": 0.16, "startColor": [0.6, 0.95, 1, 1], "gravity": 5,
                                         "maxParticles": 40},
                     {"shape": "Box", "box": [2.2, 0.1, 0.1]}, emission=45, colours=FADE_OUT, mode="Stretched",
                     length=0.05, position=(1.6, 0.9, 0))


def success_confetti():
    """Confetti raining over the stations when a level is won (shown with the success screen),
    where the close-up looks and the success screen's column is not."""
    return particles("Confetti", FX_FLAT, {"duration": 1.6, "startLifetime": 3.2, "startLifetimeSpread": 0.3,
                                           "startSpeed": 1.5, "startSpeedSpread": 0.8, "startSize": 0.32,
                                           "gravity": 1.6, "drag": 0.6, "maxParticles": 260},
                     {"shape": "Box", "box": [6, 0.5, 10]}, emission=90, burst=90,
                     colours=[[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0]],
                     random_colours=[[0.95, 0.3, 0.35, 1], [0.3, 0.6, 1, 1], [1, 0.85, 0.25, 1],
                                     [0.35, 0.85, 0.45, 1], [0.85, 0.45, 0.95, 1]],
                     position=(STATION_X - 1.5, 5, 2))


def windmill_level(index):
    height = WINDMILL_LOOKS[index]
    level = index + 1
    blade_rate = round((90 + 20 * index) * (BLADE_X / MERGE_X) ** index, 2)
    # The rotor model spins about its own X axis; turned a quarter about Y, that axis points
    # at the camera, and the random turn about X at start only sets where the spin starts.
    return obj(f"L{level}", active=False, components=render(model(f"WindmillTower{level}"), BAKED), children=[
        obj("Rotor", position=(0, height + 0.15, ROTOR_Z), rotation=(0, 90, 0),
            components=render(model(f"WindmillRotor{level}"), BAKED) +
            [{"$type": "Rotator", "rotationRate": [blade_rate, 0, 0]}]),
    ])


# How high a held windmill rises off the board.
LIFT = 1.0


def windmill_template():
    pop_in = clip("WindmillAdd", 0.35, [curve("Visual", "LocalScale", [(0, [0.2, 0.2, 0.2]), (0.2, [1.15, 1.15, 1.15]),
                                                                        (0.35, [1, 1, 1])]),
                                         curve("BuyFx", "Active", [(0, 0), (0.05, 1)])])
    merge = clip("WindmillMerge", 0.45, [curve("Visual", "LocalScale", [(0, [1, 1, 1]), (0.15, [0.7, 1.3, 0.7]),
                                                                         (0.3, [1.25, 0.85, 1.25]), (0.45, [1, 1, 1])]),
                                          curve("MergeFx", "Active", [(0, 0), (0.05, 1)])],
                 events=[{"time": 0.3, "method": "ShowGainIndicator"}])
    # Held, the windmill rises off its pad (its base ring stays on the ground, showing where
    # it would land) and settles with a small bounce when dropped. While it is up, a soft
    # shadow lies on the ring under it, under the finger, whatever the sun's angle; the
    # lifted tower's own shadow from the sun starts at the ring's edge and runs off beside it.
    lift = clip("WindmillLift", 0.18, [curve("Visual", "LocalPosition", [(0, [0, 0, 0]), (0.09, [0, LIFT * 0.8, 0]),
                                                                         (0.18, [0, LIFT, 0])]),
                                       curve("HeldShadow", "Active", [(0, 1)]),
                                       curve("HeldShadow", "LocalScale", [(0, [0.4, 1, 0.4]), (0.18, [1, 1, 1])])])
    settle = clip("WindmillSettle", 0.24, [curve("Visual", "LocalPosition", [(0, [0, LIFT, 0]), (0.14, [0, -0.06, 0]),
                                                                             (0.24, [0, 0, 0])]),
                                           curve("HeldShadow", "LocalScale", [(0, [1, 1, 1]), (0.14, [0.4, 1, 0.4])]),
                                           curve("HeldShadow", "Active", [(0, 1), (0.14, 0)])])
    anim = controller("Windmill", [trigger("Add"), trigger("Merge"), {"name": "Held", "type": "Bool"}],
                      [{"name": "Idle"}, {"name": "Add", "clip": pop_in}, {"name": "Merge", "clip": merge},
                       {"name": "Lifted", "clip": lift}, {"name": "Settle", "clip": settle}],
                      [{"to": "Add", "conditions": [on("Add")]}, {"to": "Merge", "conditions": [on("Merge")]},
                       {"from": "Add", "to": "Idle", "afterClip": True},
                       {"from": "Merge", "to": "Idle", "afterClip": True},
                       {"from": "Idle", "to": "Lifted", "conditions": [on("Held")]},
                       {"from": "Settle", "to": "Lifted", "conditions": [on("Held")]},
                       {"from": "Lifted", "to": "Settle", "conditions": [on("Held", "IfNot")]},
                       {"from": "Settle", "to": "Idle", "afterClip": True}], default="Idle")
    levels = [windmill_level(i) for i in range(MAX_LEVEL)]
    put("templates/Windmill.json", {"$type": "Template", "root": obj("Windmill", layer=ENTITY_LAYER, components=[
        {"$type": "Rigidbody"},
        {"$type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 1.6]},
        {"$type": "Animator", "controller": anim},
        {"$type": "Windmill",
         "_materialDataList": [{"Renderer": "Windmill/Base:MeshRenderer", "Material": WINDMILL_BASE}],
         "_canPlaceMaterial": FREE, "_cannotPlaceMaterial": BLOCKED, "_mergeMaterial": MERGE,
         "_levelText": "Windmill/Label:TextLabel",
         "_windmillLevelObjects": [f"Windmill/Visual/L{i + 1}" for i in range(MAX_LEVEL)],
         "_windmillPropellerRotations": [f"Windmill/Visual/L{i + 1}/Rotor:Rotator" for i in range(MAX_LEVEL)],
         "_gainTextParent": "Windmill/GainParent:Transform", "_windmillAnimator": "Windmill:Animator"},
    ], children=[
        # Just above the pad (its top is at 0.13), so the drag colours show.
        obj("Base", position=(0, 0.1, 0), components=render(model("BaseRing"), WINDMILL_BASE)),
        obj("Visual", children=levels),
        # On the ring, under a lifted windmill: a dark centre in a fainter rim, for a soft edge.
        obj("HeldShadow", active=False, position=(0, 0.19, 0), children=[
            obj("Rim", scale=(0.7, 0.05, 0.7), components=render(model("BaseRing"), HELD_SHADOW_RIM)),
            obj("Core", position=(0, 0.005, 0), scale=(0.48, 0.05, 0.48), components=render(model("BaseRing"), HELD_SHADOW))]),
        obj("Label", position=(0, 0.6, -1.1), components=[
            {"$type": "TextLabel", "text": "1", "size": 0.55, "color": [1, 1, 1, 1], "alignment": "Center"},
            {"$type": "BillboardFacingY"}]),
        obj("GainParent", position=(0, 3.5, 0)),
        merge_effects(),
        buy_puff(),
    ])})
    put("templates/GainIndicator.json", {"$type": "Template", "root": obj("GainIndicator", components=[
        {"$type": "TextLabel", "text": "LEVEL UP!", "size": 0.8, "color": [1, 0.9, 0.3, 1], "alignment": "Center"},
        {"$type": "BillboardFacingY"}])})


# --- stations and cars -----------------------------------------------------------------------
ROAD_X = 7.0
STATION_X = 10.0


def station_controller():
    def look(name, locked, next_marker):
        return clip(f"Station{name}", 0, [
            curve("Lock", "Active", [(0, 1 if locked else 0)]),
            curve("Label", "Active", [(0, 0 if locked else 1)]),
            curve("NextMarker", "Active", [(0, 1 if next_marker else 0)]),
        ])
    return controller("Station", [], [
        {"name": "Locked", "clip": look("Locked", True, False)},
        {"name": "Next", "clip": look("Next", False, True)},
        {"name": "Unlocked", "clip": look("Unlocked", False, False)},
    ], [], default="Locked")


def station(index, z, anim, world):
    path = f"Level/Chargers/Charger{index}"
    return obj(f"Charger{index}", position=(STATION_X, 0, z), components=[
        {"$type": "Rigidbody"},
        {"$type": "Animator", "controller": anim},
        {"$type": "Charger", "_id": index, "_meshRenderer": f"{path}/Body:MeshRenderer",
         "_chargedAmountText": f"{path}/Label:TextLabel", "_carTrigger": f"{path}/ParkingZone:BoxCollider",
         "_carExitingCollider": f"{path}/Exit:BoxCollider", "_animator": f"{path}:Animator"},
    ], children=[
        # The screen is the body that fills; the post, cable and canopy stand around it.
        obj("Body", components=render(model("StationScreen"), world["screen"])),
        obj("Post", components=render(model("StationPost"), BAKED)),
        obj("Label", position=(0, 3.3, 0), components=[
            {"$type": "TextLabel", "text": "0%", "size": 0.7, "color": [1, 1, 1, 1], "alignment": "Center"},
            {"$type": "BillboardFacingY"}]),
        obj("Lock", position=(0, 1.1, -0.45), components=render(model("Padlock"), BAKED)),
        obj("NextMarker", position=(0, 4.1, 0), components=render(model("Arrow"), ARROW)),
        obj("ParkingZone", position=(ROAD_X - STATION_X, 0.5, 0), active=False,
            components=[{"$type": "BoxCollider", "isTrigger": True, "size": [1.5, 1, 0.6]}]),
        obj("Exit", position=(ROAD_X - STATION_X, 0.5, 1.8),
            components=[{"$type": "BoxCollider", "size": [1.5, 1, 0.4]}]),
    ])


def car_controller():
    # The wheels roll while the car drives (6 units a second on wheels of radius 0.25 is
    # about four turns; two a second reads as rolling without strobing) and stop when it parks.
    roll = [(0, [0, 0, 0]), (0.25, [180, 0, 0]), (0.5, [360, 0, 0])]
    drive = clip("CarDrive", 0.5, [curve("", "ComponentValue", [(0, 6), (0.5, 6)], name="CarSpeed", component="Car"),
                                   curve("Wheels/Front", "LocalEulerAngles", roll),
                                   curve("Wheels/Back", "LocalEulerAngles", roll)], loop=True)
    park = clip("CarPark", 0.4, [curve("", "ComponentValue", [(0, 3), (0.4, 0)], name="CarSpeed", component="Car")])
    leave = clip("CarLeave", 0.6, [curve("", "ComponentValue", [(0, 0), (0.6, 6)], name="CarSpeed", component="Car")])
    return controller("Car", [{"name": "CarGoing", "type": "Bool"}, trigger("ParkStart"), trigger("ParkStop")], [
        {"name": "Waiting"}, {"name": "Driving", "clip": drive}, {"name": "Parked", "clip": park},
        {"name": "Leaving", "clip": leave},
    ], [
        {"from": "Waiting", "to": "Driving", "conditions": [on("CarGoing")]},
        {"from": "Driving", "to": "Parked", "conditions": [on("ParkStart")]},
        {"from": "Parked", "to": "Leaving", "conditions": [on("ParkStop")]},
        {"from": "Leaving", "to": "Driving", "afterClip": True},
    ], default="Waiting")


# Glossy: where a world's light names a cube map (the coast's), the paint mirrors it.
CAR_PAINTS = [material(f"CarPaint{i}", c, floats={"_Glossiness": 0.3}) for i, c in enumerate(
    [[0.92, 0.26, 0.25, 1], [0.25, 0.5, 0.95, 1], [0.98, 0.8, 0.2, 1], [0.3, 0.8, 0.45, 1]])]
# Body styles (slot 0 takes the paint, slot 1 keeps the baked glass, lamps and bumpers).
CAR_BODIES = [model(n) for n in ("CarHatch", "CarVan", "CarSport", "CarPickup")]
CAR_AXLE_Z = 0.72


def car(index, z, bodies, anim):
    start = f"Level/Cars/Start{index}"
    carp = f"{start}/Car"
    # The body makes the start area's trigger (Zone) belong to this object, so its
    # CarStartPoint hears the cars that enter and leave it.
    return obj(f"Start{index}", position=(ROAD_X, 0, z), components=[
        {"$type": "Rigidbody"},
        {"$type": "CarStartPoint", "_car": f"{carp}:Car", "_triggerParent": f"{start}/Trigger:Transform"},
    ], children=[
        obj("Trigger", children=[obj("Zone", position=(0, 0.5, 0.5),
                                     components=[{"$type": "BoxCollider", "isTrigger": True, "size": [1.5, 1, 1]}])]),
        obj("Car", layer=CAR_LAYER, components=[
            {"$type": "Rigidbody"},
            {"$type": "BoxCollider", "center": [0, 0.6, 0], "size": [1.2, 1.2, 2.2]},
            {"$type": "Animator", "controller": anim},
            {"$type": "Car", "_carAnimator": f"{carp}:Animator", "_carCollider": f"{carp}:BoxCollider",
             "_carVisualParent": f"{carp}/Bodies", "_chargeView": f"{carp}/ChargeView",
             "_chargeRadialFX": f"{carp}/ChargeView/Ring:ParticleSystem", "_moneyView": f"{carp}/Money",
             "_moneyAmount": f"{carp}/Money:TextLabel", "_carStartPoint": start},
        ], children=[
            obj("Bodies", children=[
                obj(f"Body{b}", active=False,
                    components=render(CAR_BODIES[(index + b) % len(CAR_BODIES)],
                                      CAR_PAINTS[(index + b) % len(CAR_PAINTS)], BAKED))
                for b in range(bodies)]),
            # One pair of axles for every body: the driving clip turns them by their path.
            obj("Wheels", children=[obj(n, position=(0, 0.25, z * CAR_AXLE_Z), scale=(1.1, 1, 1),
                                        components=render(model("CarAxle"), BAKED))
                                    for n, z in (("Front", 1), ("Back", -1))]),
            obj("ChargeView", active=False, children=[
                obj("Ring", position=(0, 0.05, 0), scale=(3, 1, 3), components=[
                    {"$type": "ParticleSystem", "main": {"loop": True, "playOnAwake": True}, "emissionRate": 0},
                    {"$type": "ParticleSystemRenderer", "sharedMaterials": [CHARGE_RING]}]),
                cable_sparks()]),
            obj("Money", active=False, position=(0, 2.2, 0), components=[
                {"$type": "TextLabel", "text": "+0", "size": 0.8, "color": [1, 0.88, 0.25, 1], "alignment": "Center"},
                {"$type": "BillboardFacingY"}], children=[coin_rise()]),
        ]),
    ])


def settings(kind, name, **fields):
    put(f"settings/{name}.json", {"$type": kind, **fields})
    return f"settings/{name}.json"


# --- worlds ----------------------------------------------------------------------------------
# Each level is a place of its own: ground, board, sky, fog, light and props. The levels
# after the first five come back to them (LEVEL_WORLDS).
def prop(kind, position, scale=1.0, turn=0.0, materials=None):
    s = scale if isinstance(scale, (list, tuple)) else (scale, scale, scale)
    return {"kind": kind, "position": position, "scale": list(s), "turn": turn, "materials": materials}


def scatter(seed, count, areas, kinds):
    """`count` props of `kinds` at places drawn from `areas` (x0, x1, z0, z1), the same every run."""
    state = seed * 7919 + 17
    out = []

    def draw():
        nonlocal state
        state = (state * 1103515245 + 12345) % 2 ** 31
        return state / 2 ** 31
    for i in range(count):
        x0, x1, z0, z1 = areas[i % len(areas)]
        kind = kinds[i % len(kinds)]
        out.append(prop(kind[0], (round(x0 + (x1 - x0) * draw(), 2), 0, round(z0 + (z1 - z0) * draw(), 2)),
                        round(kind[1] * (0.8 + 0.5 * draw()), 2), round(360 * draw(), 1), kind[2]))
    return out


# Where props may stand: left of the board, behind it, right of the stations; never on the
# board, the road or the stations, and clear of the camera's near view.
SIDES = [(-34, -10, -8, 30), (-9, 4, 9, 40), (13, 36, -8, 34), (10, 14, 12, 40)]


def horizon_hills(seed, colour_material, count=9):
    """Hills along the far horizon, and a shorter row out to the right of the stations, which
    is where a portrait window looks (it turns to see the board and stations lengthwise)."""
    hills = []
    for i in range(count):
        x = -120 + 240 * i / (count - 1) + ((seed * 31 + i * 17) % 13) - 6
        z = 105 + ((seed * 13 + i * 29) % 30)
        hills.append(prop("Hill", (round(x, 1), -0.5, z), (26 + (i * 7) % 14, 5 + (i * 5) % 6, 14), 0, [colour_material]))
    for i in range(count - 2):
        z = -120 + 200 * i / (count - 3) + ((seed * 23 + i * 11) % 13) - 6
        x = 105 + ((seed * 17 + i * 31) % 30)
        hills.append(prop("Hill", (x, -0.5, round(z, 1)), (26 + (i * 5) % 14, 5 + (i * 7) % 6, 14), 90, [colour_material]))
    return hills


def clouds(seed, colour_material, count=6):
    far = [prop("Cloud", (-90 + 180 * i / (count - 1) + (seed * 11 + i * 23) % 20, 20 + (i * 7 + seed) % 9,
                          125 + (i * 37 + seed * 5) % 40), 2.5 + (i % 3) * 0.6, 0, [colour_material])
           for i in range(count)]
    right = [prop("Cloud", (125 + (i * 31 + seed * 7) % 40, 20 + (i * 5 + seed) % 9,
                            -90 + 150 * i / (count - 2) + (seed * 13 + i * 19) % 20), 2.5 + (i % 3) * 0.6, 90,
                  [colour_material])
             for i in range(count - 1)]
    return far + right


def world(name, ground, board, rim, pad, road, sky, light, sun, props, screen=None, sea=None, sea_gloss=0.0):
    """One world's materials, lighting and props. `sky`: top, horizon, bottom colours."""
    top, horizon, bottom = sky
    skybox = material(f"Sky{name}", [1, 1, 1, 1], shader="Skybox",
                      colors={"_TopColor": top, "_HorizonColor": horizon, "_BottomColor": bottom})
    lighting = settings("LightingSettings", light.pop("file"), SkyboxMaterial=skybox, **light)
    return {"name": name, "ground": material(f"Ground{name}", ground), "board": material(f"Board{name}", board),
            "rim": material(f"Rim{name}", rim), "pad": material(f"Pad{name}", pad), "road": material(f"Road{name}", road),
            "screen": screen or STATION_BODY, "light": lighting, "sun": sun, "props": props,
            "sea": material(f"Sea{name}", sea, floats={"_Glossiness": sea_gloss} if sea_gloss else None) if sea else None,
            "sky": sky, "ground_colour": ground, "sea_colour": sea}


def paint(name, colour, emission=None):
    return material(name, colour, colors={"_EmissionColor": emission} if emission else None)


WORLDS = {}


def make_worlds():
    trunk = paint("Trunk", [0.45, 0.3, 0.18, 1])
    white = paint("Snow", [0.93, 0.96, 1.0, 1])
    cloud = paint("CloudWhite", [1, 1, 1, 1], emission=[0.25, 0.25, 0.27, 1])
    rock = paint("RockGrey", [0.55, 0.55, 0.58, 1])

    # Green farmland by day: round trees, hedges, a red barn, fences, rolling hills.
    leaf = paint("LeafGreen", [0.3, 0.62, 0.24, 1])
    hedge = paint("HedgeGreen", [0.26, 0.52, 0.22, 1])
    wood = paint("FenceWood", [0.72, 0.56, 0.38, 1])
    barn_red, barn_roof = paint("BarnRed", [0.78, 0.2, 0.16, 1]), paint("BarnRoof", [0.42, 0.42, 0.46, 1])
    farm_props = (scatter(1, 26, SIDES, [("RoundTree", 1.3, [leaf, trunk]), ("Bush", 1.2, [hedge]),
                                         ("RoundTree", 1.6, [leaf, trunk]), ("Rock", 0.8, [rock])])
                  + [prop("Barn", (-16, 0, 16), 1.6, 25, [barn_red, barn_roof]),
                     prop("Barn", (22, 0, 24), 1.4, -30, [barn_red, barn_roof])]
                  + [prop("Fence", (-14 + 4.2 * k, 0, 9.5), 1, 0, [wood]) for k in range(3)]
                  + [prop("Fence", (16 + 4.2 * k, 0, 11), 1, 0, [wood]) for k in range(4)]
                  + horizon_hills(1, paint("HillGreen", [0.34, 0.56, 0.3, 1])) + clouds(1, cloud))
    WORLDS["Farm"] = world(
        "Farm", [0.36, 0.6, 0.3, 1], [0.74, 0.6, 0.42, 1], [0.5, 0.35, 0.22, 1], [0.58, 0.47, 0.34, 1],
        [0.3, 0.3, 0.34, 1], ([0.22, 0.48, 0.9, 1], [0.75, 0.87, 0.98, 1], [0.75, 0.87, 0.98, 1]),
        dict(file="LightMorning", LightingSource="Trilight", SkyColor=[0.62, 0.7, 0.82, 1],
             EquatorColor=[0.5, 0.52, 0.5, 1], GroundColor=[0.32, 0.3, 0.25, 1], Fog=True,
             FogColor=[0.75, 0.87, 0.98, 1], Mode="Linear", Start=70, End=200),
        ([1.0, 0.96, 0.88, 1], 1.05, (40, -35, 0)), farm_props)

    # A sunny coast: sand, the sea behind the board, palms and pale rocks, islands far out.
    palm, palm_trunk = paint("PalmLeaf", [0.22, 0.66, 0.28, 1]), paint("PalmTrunk", [0.66, 0.5, 0.32, 1])
    sand_rock = paint("RockSand", [0.8, 0.74, 0.62, 1])
    coast_props = (scatter(2, 22, [(-34, -10, -8, 18), (-9, 4, 9, 17), (13, 36, -8, 18)],
                           [("PalmTree", 1.3, [palm, palm_trunk]), ("Rock", 0.9, [sand_rock]),
                            ("PalmTree", 1.6, [palm, palm_trunk]), ("Bush", 0.9, [palm])])
                   + horizon_hills(2, paint("IslandGreen", [0.3, 0.55, 0.35, 1]), count=5) + clouds(2, cloud))
    coast_top, coast_horizon, coast_sea = [0.08, 0.42, 0.95], [0.68, 0.9, 1.0], [0.06, 0.4, 0.68]
    coast_sun = [0.181, 0.848, -0.498]  # towards the coast's sun (its light turned 58, -20)

    def coast_sky(d):
        """What the coast's glossy things mirror: the sky over the sea, the sun's glare."""
        if d[1] >= 0:
            colour = mix(coast_horizon, coast_top, smoothstep(0.0, 0.6, d[1]))
        else:
            colour = mix(mix(coast_horizon, coast_sea, 0.5), coast_sea, smoothstep(0.0, 0.25, -d[1]))
        glare = max(0.0, sum(a * b for a, b in zip(d, coast_sun))) ** 48
        return mix(colour, [1.0, 0.98, 0.9], glare)

    WORLDS["Coast"] = world(
        "Coast", [0.84, 0.7, 0.46, 1], [0.78, 0.62, 0.42, 1], [0.9, 0.93, 0.97, 1], [0.62, 0.5, 0.36, 1],
        [0.42, 0.42, 0.46, 1], ([*coast_top, 1], [*coast_horizon, 1], [*coast_horizon, 1]),
        dict(file="LightNoon", LightingSource="Flat", AmbientColor=[0.4, 0.43, 0.48, 1], ReflectionSource="Custom",
             Cubemap=cubemap("CoastSky", coast_sky), ReflectionIntensityMultiplier=0.8, Fog=True,
             FogColor=[0.68, 0.9, 1.0, 1], Mode="Linear", Start=80, End=230),
        ([1.0, 0.98, 0.92, 1], 0.9, (58, -20, 0)), coast_props, sea=[*coast_sea, 1], sea_gloss=0.35)

    # Autumn hills at dusk: ochre ground, orange and red trees, a low warm sun, a pink sky.
    orange, red, pine = paint("LeafOrange", [0.95, 0.48, 0.12, 1]), paint("LeafRed", [0.78, 0.2, 0.1, 1]), \
        paint("PineDark", [0.18, 0.34, 0.22, 1])
    autumn_props = (scatter(3, 28, SIDES, [("RoundTree", 1.4, [orange, trunk]), ("RoundTree", 1.3, [red, trunk]),
                                           ("PineTree", 1.8, [pine, trunk]), ("Bush", 1.0, [orange]),
                                           ("Rock", 0.8, [rock])])
                    + [prop("Fence", (-14 + 4.2 * k, 0, 10), 1, 0, [paint("FenceDark", [0.45, 0.32, 0.22, 1])])
                       for k in range(3)]
                    + horizon_hills(3, paint("HillRust", [0.55, 0.33, 0.18, 1]))
                    + clouds(3, paint("CloudPink", [1.0, 0.72, 0.62, 1], emission=[0.35, 0.18, 0.15, 1])))
    WORLDS["Autumn"] = world(
        "Autumn", [0.58, 0.44, 0.2, 1], [0.62, 0.46, 0.32, 1], [0.36, 0.24, 0.17, 1], [0.48, 0.36, 0.26, 1],
        [0.26, 0.24, 0.27, 1], ([0.22, 0.16, 0.42, 1], [1.0, 0.55, 0.3, 1], [0.85, 0.48, 0.36, 1]),
        dict(file="LightDusk", LightingSource="Trilight", SkyColor=[0.5, 0.38, 0.58, 1],
             EquatorColor=[0.72, 0.46, 0.34, 1], GroundColor=[0.26, 0.18, 0.15, 1], Fog=True,
             FogColor=[0.95, 0.55, 0.36, 1], Mode="Linear", Start=45, End=170),
        ([1.0, 0.62, 0.36, 1], 1.0, (22, -60, 0)), autumn_props)

    # A snowy plain: white ground, snow-capped pines, grey rocks, a cold pale haze.
    snow_pine = paint("PineSnow", [0.8, 0.88, 0.9, 1])
    snow_props = (scatter(4, 28, SIDES, [("PineTree", 1.7, [snow_pine, trunk]), ("PineTree", 2.0, [pine, trunk]),
                                         ("Rock", 0.9, [paint("RockBlue", [0.5, 0.55, 0.62, 1])]),
                                         ("Bush", 0.9, [white])])
                  + horizon_hills(4, white) + clouds(4, paint("CloudGrey", [0.85, 0.88, 0.92, 1])))
    WORLDS["Snow"] = world(
        "Snow", [0.8, 0.85, 0.92, 1], [0.42, 0.48, 0.58, 1], [0.86, 0.9, 0.96, 1], [0.36, 0.41, 0.5, 1],
        [0.34, 0.37, 0.44, 1], ([0.42, 0.58, 0.8, 1], [0.86, 0.91, 0.97, 1], [0.86, 0.91, 0.97, 1]),
        dict(file="LightHaze", LightingSource="Trilight", SkyColor=[0.55, 0.62, 0.76, 1],
             EquatorColor=[0.48, 0.53, 0.62, 1], GroundColor=[0.42, 0.44, 0.5, 1], Fog=True,
             FogColor=[0.86, 0.91, 0.97, 1], Mode="Exponential", Density=0.009),
        ([0.9, 0.94, 1.0, 1], 0.7, (32, -30, 0)), snow_props)

    # The city's edge at night: dark ground, blocks with lit windows, street lamps, the
    # stations' screens glowing.
    walls = paint("WallNight", [0.3, 0.32, 0.42, 1])
    windows = paint("WindowLit", [1.0, 0.85, 0.5, 1], emission=[1.1, 0.85, 0.45, 1])
    lamp_pole, lamp = paint("LampPole", [0.32, 0.32, 0.38, 1]), paint("LampLit", [1, 0.92, 0.7, 1],
                                                                     emission=[1.4, 1.2, 0.8, 1])
    city = []
    for k in range(9):
        kind = "BuildingTall" if k % 3 == 1 else "BuildingLow"
        # Low enough that the sky shows over the blocks from the gameplay camera.
        city.append(prop(kind, (-34 + 8 * k, 0, 34 + (k % 2) * 6), 0.9 + (k % 2) * 0.15, 0, [walls, windows]))
    for k in range(5):
        city.append(prop("BuildingTall" if k % 2 else "BuildingLow", (-30, 0, -2 + 7 * k), 1.3, 90, [walls, windows]))
        city.append(prop("BuildingLow" if k % 2 else "BuildingTall", (28, 0, -4 + 7 * k), 1.3, -90, [walls, windows]))
    city += [prop("StreetLamp", (ROAD_X + 2.2, 0, z), 1, 180, [lamp_pole, lamp]) for z in (-22, -13, 13, 22, 31)]
    city += [prop("StreetLamp", (ROAD_X - 2.2, 0, z), 1, 0, [lamp_pole, lamp]) for z in (13, 22, 31)]
    city += scatter(5, 10, [(-24, -10, -8, 14), (13, 24, -8, 14)], [("Bush", 1.0, [paint("HedgeNight", [0.14, 0.26, 0.2, 1])])])
    city += [prop("BuildingTall", (-110 + 24 * k, 0, 120 + (k * 17) % 25), 2.5 + (k % 3) * 0.6, 0, [walls, windows])
             for k in range(10)]
    city += [prop("BuildingTall", (120 + (k * 13) % 25, 0, -100 + 24 * k), 2.5 + (k % 3) * 0.6, -90, [walls, windows])
             for k in range(8)]
    night_screen = material("StationBodyNight", [0.35, 0.38, 0.45, 1], shader="StationFill",
                            floats={"_VerticalFogThreshold": 0},
                            colors={"_FillColor": [0.3, 0.95, 1.0, 1], "_EmissionColor": [0.1, 0.35, 0.45, 1]})
    WORLDS["Night"] = world(
        "Night", [0.17, 0.19, 0.25, 1], [0.33, 0.34, 0.42, 1], [0.2, 0.7, 0.9, 1], [0.24, 0.25, 0.32, 1],
        [0.11, 0.11, 0.14, 1], ([0.02, 0.03, 0.1, 1], [0.16, 0.15, 0.36, 1], [0.1, 0.1, 0.22, 1]),
        dict(file="LightNight", LightingSource="Flat", AmbientColor=[0.26, 0.28, 0.42, 1], Fog=True,
             FogColor=[0.1, 0.1, 0.24, 1], Mode="Linear", Start=50, End=190,
             # The moon sinks paler and colder, not into a warm evening sun.
             DuskTint=[0.75, 0.85, 1.0, 0.85]),
        ([0.62, 0.72, 1.0, 1], 0.6, (50, -25, 0)), city, screen=night_screen)


def world_objects(w):
    """The ground, the sun and the props of a world, as the children of a level template."""
    objects = [obj("Grass", scale=(400, 1, 400), components=render(PLANE, w["ground"])),
               # The level's own sun: brighter than the scene's fallback, so it is the one that lights.
               obj("Sun", rotation=w["sun"][2], components=[{"$type": "Light", "color": w["sun"][0],
                                                             "intensity": w["sun"][1]}])]
    if w["sea"]:
        objects.append(obj("Sea", position=(0, 0.03, 130), scale=(400, 1, 220), components=render(PLANE, w["sea"])))
        # Out beyond the palms right of the stations, where a portrait window looks.
        objects.append(obj("SeaRight", position=(150, 0.03, -70), scale=(220, 1, 180),
                           components=render(PLANE, w["sea"])))
    props = []
    for i, p in enumerate(w["props"]):
        props.append(obj(f"{p['kind']}{i}", position=p["position"], rotation=(0, p["turn"], 0), scale=p["scale"],
                         components=render(model(p["kind"]), *(p["materials"] or [BAKED]))))
    objects.append(obj("Props", children=props))
    return objects


make_worlds()

# --- level boards ----------------------------------------------------------------------------
def pulse_tween():
    put("tweens/Pulse.json", {"$type": "DOScaler", "Duration": 0.5, "Ease": "InOutSine", "LoopCount": -1,
                              # No keep flags: a flagged axis keeps the target's current scale.
                              "LoopType": "Yoyo", "TargetScale": {"ToType": [], "x": 1.15, "y": 1.15, "z": 1.15}})
    return "tweens/Pulse.json"


def level_template(name, columns, rows, stations, cars, w):
    spacing = 3.0
    points, refs = [], []
    for r in range(rows):
        for c in range(columns):
            i = r * columns + c
            x = (c - (columns - 1) / 2) * spacing - 1.0
            z = (r - (rows - 1) / 2) * spacing
            points.append(obj(f"Point{i}", tag="WindmillPoint", layer=POINT_LAYER, position=(x, 0, z), components=[
                {"$type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.2, 1, 1.2]},
                {"$type": "WindmillPoint", "Id": i, "Collider": f"Level/Points/Point{i}:BoxCollider"},
            ], children=[obj("Pad", position=(0, 0.04, 0), components=render(model("Pad"), w["pad"]))]))
            refs.append(f"Level/Points/Point{i}")
    station_anim = station_controller()
    gap = 4.5
    chargers = [station(i, (i - (stations - 1) / 2) * gap, station_anim, w) for i in range(stations)]
    car_anim = car_controller()
    car_list = [car(i, -14 - 5 * i, 2 + i % 3, car_anim) for i in range(cars)]
    # Road and grass run on well past the 16:9 view: a portrait window's wider angle sees
    # far down the road and out to the horizon.
    stripes = [obj(f"Stripe{k}", position=(ROAD_X, 0.02, -78 + 4 * k), scale=(0.15, 0.02, 1.6),
                   components=render(BOX, STRIPE)) for k in range(40)]
    put(f"templates/{name}.json", {"$type": "Template", "root": obj("Level", components=[
        {"$type": "LevelFacade", "WindmillPoints": refs,
         "Chargers": [f"Level/Chargers/Charger{i}" for i in range(stations)], "MergeTutorial": "Level/MergeTutorial"},
    ], children=[
        obj("Ground", layer=GROUND_LAYER, position=(0, -0.5, 0),
            components=[{"$type": "BoxCollider", "size": [200, 1, 200]}]),
        *world_objects(w),
        obj("Board", position=(-1.0, 0.0, 0),
            components=render(model("BoardSmall" if columns == 3 else "BoardLarge"), w["board"], w["rim"])),
        obj("Road", position=(ROAD_X, 0.01, 0), scale=(2.6, 0.02, 160), components=render(BOX, w["road"])),
        obj("Stripes", children=stripes),
        obj("Points", children=points),
        obj("Chargers", children=chargers),
        obj("Cars", children=car_list),
        obj("MergeTutorial", active=False, position=(-1.0, 0, -(rows - 1) / 2 * spacing), components=[
            {"$type": "DOPlayer", "TweenDOers": [{"Name": "Pulse", "PlayOptions": "PlayOnEnabled",
                                                  "Target": "Level/MergeTutorial/Hint:Transform",
                                                  "Tween": pulse_tween()}]},
        ], children=[
            # Beyond the board's far edge: above the board it would cross the pads and windmills.
            obj("Hint", position=(0, 0.6, (rows - 1) * spacing + spacing / 2 + 1.3), components=[
                {"$type": "TextLabel", "text": "DRAG ONTO A TWIN TO MERGE", "size": 0.75, "color": [1, 1, 1, 1],
                 "alignment": "Center"},
                {"$type": "BillboardFacingY"}]),
            obj("Arrow", position=(-spacing / 2, 1.4, 0), rotation=(0, 0, 90), scale=(0.5, 1.6, 0.5),
                components=render(CONE, ARROW)),
        ]),
    ])})
    return f"templates/{name}.json"


# --- settings and levels ---------------------------------------------------------------------
windmill_template()
SMALL, LARGE = (3, 3, 3, 3), (4, 3, 4, 4)
_templates = {}


def world_template(board, world_name):
    """The level template of a board size in a world (the farm keeps the plain names)."""
    key = (board, world_name)
    if key not in _templates:
        name = ("LevelSmall" if board == SMALL else "LevelLarge") + ("" if world_name == "Farm" else world_name)
        _templates[key] = level_template(name, *board, WORLDS[world_name])
    return _templates[key]


CARS = settings("CarSettings", "Cars", MoveLimit=18, CarLayerMask={"value": 1 << CAR_LAYER}, RandomDistance=[2.5, 4],
                CarResetLocalZ=0, CarEnterDuration=0.4, CarChargeDuration=1.5, CarExitDuration=0.6,
                CarMoneyGainDelay=0.5, CarMoneyFormat="+{0}")

# What a level pays while the game is away: a small share of the full stations' live pay
# (a car a stay at every full station, far more than the cars bring in play), for an hour at
# most: an hour away with the stations full brings a fifth to under twice a level's target,
# so coming back is worth it and staying away never beats playing.
OFFLINE = settings("OfflineSettings", "Offline", RateFraction=0.01, CapHours=1)


def offline_fields(level_name):
    return {"OfflineSettings": OFFLINE}


# The top windmill of each level: few merges up on the first levels, so a new player makes
# one and sees merging pay to the end; more on the later ones.
TOP_WINDMILL = {"Level1": 3, "Level2": 3, "Level3": 3, "Level4": 4, "Level5": 4, "Level6": 4}


def top_windmill(level_name):
    return min(MAX_LEVEL, TOP_WINDMILL.get(level_name, 4))


# name, template, initial currency, target, windmill cost, cost x, speed, speed x/level, capacities,
# income cost, income cost x, charge income, income x, world (its place, sky and light: WORLDS)
def rect(anchor_min, anchor_max, pivot, position, size):
    return {"$type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def label(name, text, size, colour=(1, 1, 1, 1), alignment="Center", r=None, active=None):
    return obj(name, active=active, components=[r or stretch(), {"$type": "TextLabel", "text": text, "size": size,
                                                                  "color": list(colour), "alignment": alignment}])


# --- postcards -------------------------------------------------------------------------------
# The success screen shows where the next level is: a small flat picture of its world (its
# sky from top to horizon, the sun, hills, its props' shapes and colours, the ground) with
# the world's name. UI rectangles only, so it draws the same headless and on every screen.
def pic(name, x0, y0, x1, y1, colour, children=None):
    """A rectangle between fractions of its parent (left, bottom, right, top)."""
    return obj(name, components=[rect((x0, y0), (x1, y1), (0.5, 0.5), (0, 0), (0, 0)),
                                 {"$type": "Panel", "color": list(colour), "raycastTarget": False}],
               children=children)


def mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)] + [1]


HORIZON = 0.45


def pic_tree(i, x, crown, trunk=(0.45, 0.3, 0.18, 1), kind="Round", size=1.0):
    w, h = 0.022 * size, 0.2 * size
    trunk_box = pic(f"Trunk{i}", x - w / 4, HORIZON - 0.12, x + w / 4, HORIZON - 0.12 + h * 0.45, trunk)
    if kind == "Pine":
        layers = [pic(f"Pine{i}_{k}", x - w * (1.2 - 0.35 * k), HORIZON - 0.06 + h * 0.28 * k,
                      x + w * (1.2 - 0.35 * k), HORIZON - 0.06 + h * 0.28 * (k + 1.2), crown) for k in range(3)]
        return [trunk_box] + layers
    return [trunk_box, pic(f"Crown{i}", x - w, HORIZON - 0.12 + h * 0.35, x + w, HORIZON - 0.12 + h * 1.05, crown)]


def pic_building(i, x, wall, lit, height):
    w = 0.05
    windows = [pic(f"Window{i}_{r}_{c}", x - w + 0.012 + c * 0.038, HORIZON - 0.06 + 0.06 + r * 0.1,
                   x - w + 0.03 + c * 0.038, HORIZON - 0.06 + 0.1 + r * 0.1, lit)
               for r in range(int(height / 0.1) - 1) for c in range(2)]
    return [pic(f"Block{i}", x - w, HORIZON - 0.06, x + w, HORIZON - 0.06 + height, wall, children=None)] + windows


def postcard(world_name, title, hills, shapes, sun_at=(0.8, 0.8), sun_colour=(1, 0.95, 0.7, 1), sun_size=0.07):
    w = WORLDS[world_name]
    top, horizon, _ = w["sky"]
    parts = [pic(f"Sky{i}", 0, HORIZON + (1 - HORIZON) * i / 6, 1, HORIZON + (1 - HORIZON) * (i + 1) / 6,
                 mix(horizon, top, (i + 0.5) / 6)) for i in range(6)]
    sx, sy = sun_at
    parts.append(pic("Sun", sx - sun_size / 4, sy - sun_size, sx + sun_size / 4, sy + sun_size, sun_colour))
    parts += [pic(f"Hill{i}", x0, HORIZON - 0.02, x1, HORIZON + h, colour) for i, (x0, x1, h, colour) in enumerate(hills)]
    parts.append(pic("Ground", 0, 0, 1, HORIZON, w["ground_colour"]))
    if w["sea_colour"]:
        parts.append(pic("Sea", 0, HORIZON - 0.1, 1, HORIZON, w["sea_colour"]))
    parts += shapes
    # The caption's strip: the level number goes on its left (the success screen writes it).
    parts.append(pic("Strip", 0, 0, 1, 0.26, (0.04, 0.06, 0.12, 0.72), children=[
        label("Title", title, 26, colour=(1, 0.9, 0.45, 1), alignment="Right",
              r=rect((0, 0), (1, 1), (1, 0.5), (-14, 0), (-28, 0)))]))
    name = f"Postcard{world_name}"
    put(f"templates/{name}.json", {"$type": "Template", "root": obj(
        "Postcard", components=[stretch(), {"$type": "Panel", "color": [0.96, 0.95, 0.9, 1], "raycastTarget": False}],
        children=[obj("Picture", components=[rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-12, -12))], children=parts)])})
    return f"templates/{name}.json"


def make_postcards():
    green, dark_green = [0.3, 0.62, 0.24, 1], [0.34, 0.56, 0.3, 1]
    farm = postcard("Farm", "GREEN FARMLAND",
                    [(0.0, 0.3, 0.12, dark_green), (0.25, 0.6, 0.08, dark_green), (0.55, 1.0, 0.14, dark_green)],
                    pic_tree(0, 0.12, green) + pic_tree(1, 0.2, green, size=1.3)
                    + [pic("Barn", 0.62, HORIZON - 0.1, 0.72, HORIZON + 0.1, [0.78, 0.2, 0.16, 1]),
                       pic("Roof", 0.61, HORIZON + 0.1, 0.73, HORIZON + 0.15, [0.42, 0.42, 0.46, 1])]
                    + pic_tree(2, 0.88, green, size=1.1))
    coast = postcard("Coast", "SUNNY COAST",
                     [(0.15, 0.3, 0.05, [0.3, 0.55, 0.35, 1]), (0.6, 0.82, 0.07, [0.3, 0.55, 0.35, 1])],
                     pic_tree(0, 0.1, [0.22, 0.66, 0.28, 1], trunk=[0.66, 0.5, 0.32, 1], size=1.5)
                     + pic_tree(1, 0.9, [0.22, 0.66, 0.28, 1], trunk=[0.66, 0.5, 0.32, 1], size=1.2)
                     + [pic("Rock", 0.45, HORIZON - 0.16, 0.52, HORIZON - 0.08, [0.8, 0.74, 0.62, 1])],
                     sun_at=(0.72, 0.82))
    rust, orange, red = [0.55, 0.33, 0.18, 1], [0.95, 0.48, 0.12, 1], [0.78, 0.2, 0.1, 1]
    autumn = postcard("Autumn", "AUTUMN HILLS",
                      [(0.0, 0.4, 0.16, rust), (0.35, 0.75, 0.1, rust), (0.7, 1.0, 0.18, rust)],
                      pic_tree(0, 0.1, orange) + pic_tree(1, 0.18, red, size=1.2)
                      + pic_tree(2, 0.8, [0.18, 0.34, 0.22, 1], kind="Pine", size=1.3) + pic_tree(3, 0.9, orange),
                      sun_at=(0.55, HORIZON + 0.12), sun_colour=(1, 0.62, 0.36, 1), sun_size=0.09)
    snow_white, pine, snowy = [0.93, 0.96, 1.0, 1], [0.18, 0.34, 0.22, 1], [0.8, 0.88, 0.9, 1]
    snow = postcard("Snow", "SNOWY PLAIN",
                    [(0.0, 0.45, 0.12, snow_white), (0.4, 1.0, 0.09, snow_white)],
                    pic_tree(0, 0.1, pine, kind="Pine", size=1.3) + pic_tree(1, 0.19, snowy, kind="Pine")
                    + pic_tree(2, 0.82, pine, kind="Pine", size=1.5) + pic_tree(3, 0.91, snowy, kind="Pine", size=1.1),
                    sun_at=(0.6, 0.8), sun_colour=(0.95, 0.97, 1, 1))
    wall, lit = [0.3, 0.32, 0.42, 1], [1.0, 0.85, 0.5, 1]
    night = postcard("Night", "CITY AT NIGHT", [],
                     pic_building(0, 0.08, wall, lit, 0.42) + pic_building(1, 0.22, wall, lit, 0.3)
                     + pic_building(2, 0.7, wall, lit, 0.5) + pic_building(3, 0.86, wall, lit, 0.34)
                     + [pic("Lamp", 0.45, HORIZON - 0.12, 0.455, HORIZON + 0.1, [0.32, 0.32, 0.38, 1]),
                        pic("LampLight", 0.44, HORIZON + 0.1, 0.465, HORIZON + 0.14, [1, 0.92, 0.7, 1])],
                     sun_at=(0.58, 0.82), sun_colour=(0.9, 0.92, 1, 1), sun_size=0.06)
    return {"Farm": farm, "Coast": coast, "Autumn": autumn, "Snow": snow, "Night": night}


POSTCARDS = make_postcards()

LEVELS = [
    ("Level1", SMALL, 40, 1700, 6, [1.13, 1.18], 1.0, MERGE_X, [8, 60, 140], 21, [1.3, 1.4], 6, 1.4, "Farm"),
    ("Level2", SMALL, 50, 1800, 20, [1.08, 1.12], 1.2, MERGE_X, [30, 300, 640], 60, [1.3, 1.4], 15, 1.4, "Coast"),
    ("Level3", LARGE, 100, 2000, 40, [1.08, 1.12], 1.4, MERGE_X, [42, 360, 640, 860], 120, [1.3, 1.4], 30, 1.4,
     "Autumn"),
    ("Level4", LARGE, 195, 7500, 80, [1.08, 1.12], 1.6, MERGE_X, [50, 480, 820, 1200], 200, [1.3, 1.4], 66, 1.4,
     "Snow"),
    ("Level5", LARGE, 360, 8000, 150, [1.05, 1.08], 1.8, MERGE_X, [56, 800, 1300, 1800], 400, [1.3, 1.4], 165, 1.4,
     "Night"),
    ("Level6", LARGE, 720, 10800, 300, [1.05, 1.08], 2.0, MERGE_X, [50, 830, 1330, 1900], 800, [1.3, 1.4], 300, 1.4,
     "Farm"),
    ("Repeat1", SMALL, 600, 10000, 250, [1.05, 1.08], 2.0, MERGE_X, [50, 1000, 1650], 700, [1.3, 1.4], 250, 1.4,
     "Coast"),
    ("Repeat2", LARGE, 840, 12000, 350, [1.05, 1.08], 2.2, MERGE_X, [64, 1070, 1720, 2550], 900, [1.3, 1.4], 325, 1.4,
     "Night"),
    ("Repeat3", LARGE, 1080, 14000, 450, [1.05, 1.08], 2.4, MERGE_X, [68, 1210, 2000, 2980], 1100, [1.3, 1.4], 400, 1.4,
     "Snow"),
]

for (name, template, initial, target, cost, cost_x, speed, speed_x, capacities, income_cost, income_x, income,
     income_mult, world_name) in LEVELS:
    windmill = settings("WindmillSettings", f"{name}Windmill", WindmillTemplate="templates/Windmill.json",
                        MaxLevel=top_windmill(name), InitialPurchaseCost=cost, PurchaseCostMultiplier=cost_x,
                        InitialProductionSpeed=speed, ProductionSpeedMultiplierPerLevel=speed_x,
                        ProductionSpeedMultiplierOnTap=1.5, WindmillRotationSpeedMultiplierOnTap=2,
                        ElectricProduction=1, GainIndicatorTemplate="templates/GainIndicator.json",
                        GainIndicatorMoveDistance=1.5, GainIndicatorMoveDuration=0.8, GainIndicatorMoveEase="OutQuad",
                        MoveDuration=0.25, MoveEase="OutQuad")
    chargers = settings("ChargerSettings", f"{name}Chargers", ChargerCapacities=capacities)
    incomes = settings("IncomeSettings", f"{name}Income", InitialPurchaseCost=income_cost,
                       PurchaseCostMultiplier=income_x, InitialChargeIncome=income, IncomeMultiplier=income_mult)
    place = WORLDS[world_name]
    put(f"levels/{name}.json", {"$type": "LevelSettings", "LevelFacade": world_template(template, place["name"]), "InitialCurrency": initial,
                                "TargetCurrency": target, "BuyTutorialShowDelay": 1.5,
                                "MergeTutorialShowDuration": 4, "WindmillSettings": windmill,
                                "ChargerSettings": chargers, "IncomeSettings": incomes, "CarSettings": CARS,
                                "LightingSettings": place["light"], **offline_fields(name),
                                "Preview": POSTCARDS[world_name]})

ALL_LEVELS = [f"levels/{l[0]}.json" for l in LEVELS if l[0].startswith("Level")]
REPEAT_LEVELS = [f"levels/{l[0]}.json" for l in LEVELS if l[0].startswith("Repeat")]

# --- scenes ----------------------------------------------------------------------------------
put("scenes/Boot.json", {"$type": "Scene", "objects": [obj("GameSceneLoader", components=[{"$type": "GameSceneLoader"}])]})


def button_controller():
    down = clip("ButtonDown", 0.08, [curve("", "LocalScale", [(0, [1, 1, 1]), (0.08, [0.92, 0.92, 1])])])
    up = clip("ButtonUp", 0.16, [curve("", "LocalScale", [(0, [0.92, 0.92, 1]), (0.08, [1.06, 1.06, 1]),
                                                           (0.16, [1, 1, 1])])])
    return controller("BuyButton", [trigger("ClickDown"), trigger("ClickUp")],
                      [{"name": "Normal"}, {"name": "Down", "clip": down}, {"name": "Up", "clip": up}],
                      [{"to": "Down", "conditions": [on("ClickDown")]}, {"to": "Up", "conditions": [on("ClickUp")]},
                       {"from": "Up", "to": "Normal", "afterClip": True}], default="Normal")


HUD = "Canvas/IngameUI/Panel"


def buy_button(name, caption, x, colour, purchase):
    path = f"{HUD}/{name}"
    return obj(name, components=[
        rect((0.5, 0), (0.5, 0), (0.5, 0), (x, 24), (250, 118)),
        {"$type": "Image", "color": colour},
        {"$type": "Button", "targetGraphic": f"{path}:Image", "normalColor": [1, 1, 1, 1],
         "pressedColor": [0.85, 0.85, 0.85, 1], "disabledColor": [0.55, 0.55, 0.6, 1],
         "onPress": [call(f"{path}:BuyButton", "OnClickDown")], "onRelease": [call(f"{path}:BuyButton", "OnClickUp")],
         "onClick": [call("Canvas/IngameUI:IngameUI", purchase)]},
        {"$type": "Animator", "controller": button_controller()},
        {"$type": "BuyButton", "_buyButton": f"{path}:Button", "_costText": f"{path}/Cost:TextLabel",
         "_name": f"{path}/Name", "_max": f"{path}/Max", "_animator": f"{path}:Animator",
         "_tutorial": f"{path}/Tutorial"},
    ], children=[
        label("Name", caption, 28, r=rect((0, 1), (1, 1), (0.5, 1), (0, -10), (0, 40))),
        label("Cost", "10", 40, colour=(1, 0.92, 0.4, 1), r=rect((0, 0), (1, 0), (0.5, 0), (0, 12), (0, 56))),
        obj("Max", active=False, components=[rect((0, 0), (1, 0), (0.5, 0), (0, 10), (-40, 56)),
                                             {"$type": "Image", "color": [0.85, 0.2, 0.25, 1]}],
            children=[label("Text", "MAX", 36)]),
        obj("Tutorial", active=False, components=[rect((0.5, 1), (0.5, 1), (0.5, 0), (0, 12), (200, 60))], children=[
            label("Text", "TAP HERE", 34, colour=(1, 1, 1, 1)),
        ]),
    ])


def screen(name, kind, children, tint, active=True, fields=None):
    return obj(name, components=[stretch(), {"$type": kind, "_parentPanel": f"Canvas/{name}/Panel:RectTransform",
                                             **(fields or {})}],
               children=[obj("Panel", active=active,
                             components=[stretch()] + ([{"$type": "Panel", "color": tint}] if tint else []),
                             children=children)])


def result_button(screen_name, caption, colour):
    path = f"Canvas/{screen_name}/Panel/Button"
    return obj("Button", components=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -120), (360, 110)),
        {"$type": "Image", "color": colour},
        {"$type": "Button", "targetGraphic": f"{path}:Image", "onClick": [call("Controllers:LevelController", "RestartLevel")]},
    ], children=[label("Text", caption, 44)])


# --- the player's experience: welcome back, settings, goal, celebration ---------------------
def panel_button(path, name, caption, position, size, colour, target, method, text_size=40):
    return obj(name, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), position, size),
        {"$type": "Image", "color": colour},
        {"$type": "Button", "targetGraphic": f"{path}/{name}:Image", "onClick": [call(target, method)]},
    ], children=[label("Text", caption, text_size)])


def card(children, size, colour=(0.08, 0.12, 0.2, 0.96)):
    return obj("Card", components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), size),
                                   {"$type": "Panel", "color": list(colour)}], children=children)


def welcome_back_screen():
    path = "Canvas/WelcomeBackUI/Panel/Card"
    rows = [label(f"Station{i}", "", 30, colour=(0.85, 0.95, 1, 1),
                  r=rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -150 - 44 * i), (560, 40))) for i in range(4)]
    return screen("WelcomeBackUI", "WelcomeBackUI", [card([
        label("Title", "WELCOME BACK!", 56, colour=(1, 0.9, 0.35, 1), r=rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -24), (600, 64))),
        label("Away", "AWAY FOR 0 MIN", 32, r=rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -92), (600, 40))),
        *rows,
        obj("Payout", components=[rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 130), (560, 56))], children=[
            label("Caption", "WHILE AWAY", 30, alignment="Left", r=rect((0, 0), (0.5, 1), (0, 0.5), (0, 0), (0, 0))),
            label("Amount", "+0", 44, colour=(1, 0.86, 0.3, 1), alignment="Right",
                  r=rect((0.5, 0), (1, 1), (1, 0.5), (0, 0), (0, 0))),
        ]),
        panel_button(path, "Continue", "CONTINUE", (0, -190), (320, 84), [0.25, 0.75, 0.4, 1],
                     "Canvas/WelcomeBackUI:WelcomeBackUI", "Continue"),
    ], (640, 480))], [0.02, 0.04, 0.1, 0.6], active=False, fields={
        "_awayText": f"{path}/Away:TextLabel", "_stationTexts": [f"{path}/Station{i}:TextLabel" for i in range(4)],
        "_payoutRow": f"{path}/Payout", "_payoutText": f"{path}/Payout/Amount:TextLabel"})


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def component(o, kind):
    return next(c for c in o["components"] if c["$type"] == kind)


def tell_buttons(hud):
    """The buy buttons say whether they can be paid and what they do."""
    panel = child(hud, "Panel")
    for name in ("Windmill", "Income", "Stage"):
        button = child(panel, name)
        component(button, "BuyButton").update({"_kind": name, "_glint": f"{HUD}/{name}/Glint:Image"})
        button["children"].append(obj("Glint", active=False, components=[
            stretch(), {"$type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False}]))
    full = child(child(child(panel, "Windmill"), "Max"), "Text")
    component(full, "TextLabel").update({"text": "BOARD FULL", "size": 30})
    effect = child(child(panel, "Income"), "Name")
    effect["components"][0] = rect((0, 1), (1, 1), (0.5, 1), (0, -6), (0, 54))
    component(effect, "TextLabel").update({"text": "+40% PER CAR", "size": 21})
    component(hud, "IngameUI").update({"_incomeEffectText": f"{HUD}/Income/Name:TextLabel",
                                       "_incomeEffectFormat": "+{0}% PER CAR\n{1} \u2192 {2}"})


def goal_strip():
    """Under the top bar: each station's state and the target currency with its bar."""
    path = f"{HUD}/Goal"
    stations = [obj(f"Station{i}", components=[rect((0, 0.5), (0, 0.5), (0, 0.5), (24 + 122 * i, 0), (118, 36))],
                    children=[
                        obj("Icon", components=[rect((0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (26, 26)),
                                                {"$type": "Image", "color": [0.35, 0.37, 0.42, 1], "raycastTarget": False}]),
                        label("Text", "LOCKED", 17, alignment="Left", r=rect((0, 0), (1, 1), (0, 0.5), (32, 0), (-32, 0))),
                    ]) for i in range(4)]
    target = obj("Target", components=[rect((1, 0.5), (1, 0.5), (1, 0.5), (-24, 0), (330, 36))], children=[
        label("Text", "0 / 0", 22, colour=(1, 0.86, 0.3, 1), alignment="Left", r=rect((0, 0), (0.5, 1), (0, 0.5), (0, 0), (0, 0))),
        obj("Bar", components=[rect((0.5, 0.25), (1, 0.75), (0.5, 0.5), (0, 0), (0, 0)),
                               {"$type": "Image", "color": [0.2, 0.22, 0.3, 1], "raycastTarget": False}], children=[
            obj("Fill", components=[rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)),
                                    {"$type": "Image", "color": [1, 0.78, 0.25, 1], "raycastTarget": False}])]),
    ])
    return obj("Goal", components=[
        rect((0, 1), (1, 1), (0.5, 1), (0, -84), (0, 46)),
        {"$type": "Panel", "color": [0.08, 0.12, 0.2, 0.55], "raycastTarget": False},
        {"$type": "GoalStripUI", "_stations": [f"{path}/Station{i}" for i in range(4)],
         "_stationIcons": [f"{path}/Station{i}/Icon:Image" for i in range(4)],
         "_stationTexts": [f"{path}/Station{i}/Text:TextLabel" for i in range(4)],
         "_targetText": f"{path}/Target/Text:TextLabel", "_targetBar": f"{path}/Target/Bar/Fill:RectTransform",
         "_stageButton": f"{HUD}/Stage:Transform"},
    ], children=stations + [target])


def gear_button():
    return obj("Gear", components=[
        rect((1, 0.5), (1, 0.5), (1, 0.5), (-18, 0), (64, 64)),
        {"$type": "Image", "color": [0.2, 0.26, 0.38, 1]},
        {"$type": "Button", "targetGraphic": f"{HUD}/TopBar/Gear:Image",
         "onClick": [call("Canvas/SettingsUI:SettingsUI", "Open")]},
    ], children=[label("Text", "\u2699", 44)])


def settings_screen():
    path = "Canvas/SettingsUI/Panel/Card"
    ui = "Canvas/SettingsUI:SettingsUI"

    def row(name, caption, y, controls):
        return obj(name, components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, y), (560, 64))], children=[
            label("Caption", caption, 30, alignment="Left", r=rect((0, 0), (0.5, 1), (0, 0.5), (0, 0), (0, 0))),
            *controls])

    def small(row_name, name, caption, x, method, width=64):
        return obj(name, components=[rect((1, 0.5), (1, 0.5), (1, 0.5), (x, 0), (width, 56)),
                                     {"$type": "Image", "color": [0.25, 0.32, 0.48, 1]},
                                     {"$type": "Button", "targetGraphic": f"{path}/{row_name}/{name}:Image",
                                      "onClick": [call(ui, method)]}],
                   children=[label("Text", caption, 30)])

    def volume(name, caption, y, up, down):
        return row(name, caption, y, [
            small(name, "Down", "-", -150, down),
            label("Value", "100", 30, r=rect((1, 0.5), (1, 0.5), (1, 0.5), (-72, 0), (72, 56))),
            small(name, "Up", "+", 0, up)])

    confirm = obj("Confirm", active=False, components=[stretch(), {"$type": "Panel", "color": [0.12, 0.05, 0.06, 1]}],
                  children=[
                      label("Title", "RESET PROGRESS?", 44, colour=(1, 0.55, 0.5, 1),
                            r=rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -50), (560, 56))),
                      label("Lost", "YOUR LEVEL, YOUR CURRENCY,\nYOUR WINDMILLS AND THE STATIONS'\nCHARGE WILL BE LOST FOR GOOD.", 28,
                            r=rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 40), (580, 150))),
                      panel_button(f"{path}/Confirm", "Yes", "RESET", (-140, -150), (240, 80), [0.85, 0.25, 0.25, 1], ui,
                                   "ConfirmReset", 34),
                      panel_button(f"{path}/Confirm", "No", "KEEP", (140, -150), (240, 80), [0.25, 0.75, 0.4, 1], ui,
                                   "CancelReset", 34),
                  ])
    return screen("SettingsUI", "SettingsUI", [card([
        label("Title", "SETTINGS", 52, colour=(1, 0.9, 0.35, 1), r=rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -20), (560, 60))),
        volume("Music", "MUSIC", -92, "MusicUp", "MusicDown"),
        volume("Effects", "EFFECTS", -166, "EffectsUp", "EffectsDown"),
        row("Haptics", "HAPTICS", -240, [small("Haptics", "Toggle", "ON", 0, "ToggleHaptics", 150)]),
        row("Quality", "QUALITY", -314, [small("Quality", "Toggle", "HIGH", 0, "ToggleQuality", 150)]),
        panel_button(path, "Reset", "RESET PROGRESS", (0, -140), (360, 64), [0.7, 0.22, 0.22, 1], ui, "AskReset", 30),
        label("Version", "VERSION", 20, colour=(1, 1, 1, 0.5), r=rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 14), (400, 24))),
        panel_button(path, "Close", "CLOSE", (0, -218), (260, 70), [0.25, 0.75, 0.4, 1], ui, "Close", 34),
        confirm,
    ], (640, 600))], [0.02, 0.04, 0.1, 0.6], active=False, fields={
        "_musicText": f"{path}/Music/Value:TextLabel", "_effectsText": f"{path}/Effects/Value:TextLabel",
        "_hapticsText": f"{path}/Haptics/Toggle/Text:TextLabel", "_qualityText": f"{path}/Quality/Toggle/Text:TextLabel",
        "_versionText": f"{path}/Version:TextLabel", "_confirmPanel": f"{path}/Confirm"})


# The success screen's column: its title at the top of the screen, the tally, the postcard
# and the button at the bottom, all about one middle anchored to the canvas's left edge at
# half the reference width. A portrait window's canvas is the reference's width, so the
# column stands in its middle, the close-up's stations between the title and the tally; a
# landscape one's is wider, so the column keeps to the left and the stations stand to its
# right (SUCCESS_SHAPES frames them there).
COLUMN_X = 450
TITLE_BOTTOM = 16 + 90  # below the screen's top
TALLY_TOP = 334 + 186  # above the screen's bottom: the top of the column's lower pieces
TITLE_WORDS_HALF = 365  # "LEVEL COMPLETE!" at size 72 is 730 units wide


def in_column(y_anchor, position_y, size):
    return rect((0, y_anchor), (0, y_anchor), (0.5, y_anchor), (COLUMN_X, position_y), size)


def celebrate(success):
    """The success screen counts the level's tally up and names the next level."""
    panel = child(success, "Panel")
    title = child(panel, "Title")
    title["components"][0] = in_column(1, -16, (900, 90))
    base = "Canvas/SuccessUI/Panel/Tally"
    rows = []
    for i, (name, caption) in enumerate([("Time", "TIME"), ("Merges", "MERGES"), ("Highest", "HIGHEST WINDMILL"),
                                         ("Earned", "EARNED")]):
        rows.append(obj(name, components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -10 - 42 * i), (520, 40))], children=[
            label("Caption", caption, 30, colour=(0.85, 0.92, 1, 1), alignment="Left",
                  r=rect((0, 0), (0.65, 1), (0, 0.5), (0, 0), (0, 0))),
            label("Value", "", 34, colour=(1, 0.86, 0.3, 1), alignment="Right", r=rect((0.65, 0), (1, 1), (1, 0.5), (0, 0), (0, 0))),
        ]))
    panel["children"].append(obj("Tally", components=[in_column(0, 334, (580, 186)),
                                                         {"$type": "Panel", "color": [0.08, 0.12, 0.2, 0.85]}],
                                    children=rows))
    # The next level's world on a postcard (its Preview, made under Picture), the level's
    # number on the postcard's strip.
    panel["children"].append(obj("Preview", components=[in_column(0, 160, (580, 156))],
                                 children=[obj("Picture", components=[stretch()]),
                                           label("Next", "NEXT: LEVEL 2", 30, alignment="Left",
                                                 r=rect((0, 0), (0.6, 0), (0, 0), (20, 6), (0, 40)))]))
    button = child(panel, "Button")
    button["components"][0] = in_column(0, 28, (360, 110))
    component(button, "Button")["onClick"] = [call("Canvas/Fader:ScreenFader", "FadeToNextLevel")]
    # A place for the success confetti, under the tally.
    panel["children"].append(obj("Confetti", components=[stretch()]))
    component(success, "SuccessUI").update({
        "_timeText": f"{base}/Time/Value:TextLabel", "_mergesText": f"{base}/Merges/Value:TextLabel",
        "_highestWindmillText": f"{base}/Highest/Value:TextLabel", "_earnedText": f"{base}/Earned/Value:TextLabel",
        "_nextLevelText": "Canvas/SuccessUI/Panel/Preview/Next:TextLabel", "_nextLevelFormat": "NEXT: LEVEL {0}",
        "_nextLevelPreviewParent": "Canvas/SuccessUI/Panel/Preview/Picture:Transform"})


def new_windmill_banner():
    return obj("NewWindmill", components=[stretch(), {"$type": "NewWindmillBanner", "_banner": "Canvas/NewWindmill/Banner",
                                                      "_levelText": "Canvas/NewWindmill/Banner/Level:TextLabel"}],
               children=[obj("Banner", active=False, components=[
                   rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 150), (760, 190)),
                   {"$type": "Panel", "color": [0.05, 0.08, 0.15, 0.85], "raycastTarget": False}],
                             children=[
                                 label("Title", "NEW WINDMILL!", 80, colour=(1, 0.9, 0.35, 1),
                                       r=rect((0, 1), (1, 1), (0.5, 1), (0, -8), (0, 100))),
                                 label("Level", "LEVEL 2", 48, r=rect((0, 0), (1, 0), (0.5, 0), (0, 12), (0, 60))),
                             ])])


def fader():
    return obj("Fader", components=[stretch(), {"$type": "ScreenFader", "_cover": "Canvas/Fader/Cover:Panel"}],
               children=[obj("Cover", active=False, components=[stretch(), {"$type": "Panel", "color": [0.02, 0.03, 0.06, 0]}])])


def quiet_corners(canvas_obj):
    """The tip only while learning, clear of the board; the timer small in a corner."""
    tips = child(canvas_obj, "TutorailUI")
    component(tips, "TutorailUI").update({"_lastLevelNo": 2, "_mergesToLearn": 3})
    hint = child(child(tips, "Panel"), "Hint")
    hint["components"][0] = rect((0, 1), (0, 1), (0, 1), (24, -140), (530, 40))
    timer = child(canvas_obj, "Debug")
    timer["components"][0] = rect((1, 0), (1, 0), (1, 0), (-10, 2), (90, 20))
    component(child(timer, "Timer"), "TextLabel").update({"size": 16, "color": [1, 1, 1, 0.4]})


def experience_hud(canvas_obj):
    hud = child(canvas_obj, "IngameUI")
    tell_buttons(hud)
    panel = child(hud, "Panel")
    panel["children"].append(goal_strip())
    top = child(panel, "TopBar")
    child(top, "Currency")["components"][0] = rect((0.5, 0), (1, 1), (1, 0.5), (-100, 0), (-100, 0))
    top["children"].append(gear_button())
    celebrate(child(canvas_obj, "SuccessUI"))
    quiet_corners(canvas_obj)
    canvas_obj["children"].extend([new_windmill_banner(), settings_screen(), fader()])


def experience_screens():
    return [welcome_back_screen()]


EXPERIENCE_UIS = ["Canvas/WelcomeBackUI:WelcomeBackUI", "Canvas/SettingsUI:SettingsUI"]


# The HUD's widest row (the three buy buttons, 810 units) with a margin either side, and the
# height the layout was drawn for. Expand keeps all of it on any screen: a landscape window
# scales by height (1280x720 is one unit a pixel), a portrait one by width.
canvas = obj("Canvas", components=[{"$type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                    "referenceResolution": [900, 720], "screenMatchMode": "Expand"}], children=[
    screen("IngameUI", "IngameUI", [
        obj("TopBar", components=[rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 84)),
                                  {"$type": "Panel", "color": [0.08, 0.12, 0.2, 0.8], "raycastTarget": False}],
            children=[
                label("Level", "LEVEL 1", 40, alignment="Left", r=rect((0, 0), (0.5, 1), (0, 0.5), (32, 0), (-32, 0))),
                label("Currency", "0", 44, colour=(1, 0.86, 0.3, 1), alignment="Right",
                      r=rect((0.5, 0), (1, 1), (1, 0.5), (-32, 0), (-32, 0))),
            ]),
        buy_button("Windmill", "WINDMILL", -280, [0.2, 0.6, 0.95, 1], "PurchaseWindmill"),
        buy_button("Income", "INCOME", 0, [0.25, 0.75, 0.4, 1], "PurchaseIncome"),
        buy_button("Stage", "NEXT STAGE", 280, [0.95, 0.55, 0.2, 1], "LevelSuccess"),
    ], None, fields={"_levelText": f"{HUD}/TopBar/Level:TextLabel", "_levelTextFormat": "LEVEL {0}",
                     "_currencyAmount": f"{HUD}/TopBar/Currency:TextLabel",
                     "_windmillBuyButton": f"{HUD}/Windmill:BuyButton", "_incomeBuyButton": f"{HUD}/Income:BuyButton",
                     "_stageBuyButton": f"{HUD}/Stage:BuyButton"}),
    screen("SuccessUI", "SuccessUI", [
        label("Title", "LEVEL COMPLETE!", 72, colour=(1, 0.9, 0.35, 1),
              r=rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 90), (900, 120))),
        result_button("SuccessUI", "NEXT LEVEL", [0.25, 0.75, 0.4, 1]),
        success_confetti(),
    ], [0.05, 0.08, 0.15, 0.25], active=False),  # a light dim: the close-up's stations read through it
    screen("FailUI", "FailUI", [
        label("Title", "OUT OF POWER", 72, colour=(1, 0.45, 0.4, 1),
              r=rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 90), (900, 120))),
        result_button("FailUI", "TRY AGAIN", [0.9, 0.4, 0.3, 1]),
    ], [0.15, 0.05, 0.05, 0.7], active=False),
    screen("TutorailUI", "TutorailUI", [
        # Shown on every level, so a tip that holds on all of them, kept small and clear of
        # the top bar and the buy buttons.
        obj("Hint", components=[rect((0, 1), (0, 1), (0, 1), (24, -96), (530, 40)),
                                {"$type": "Panel", "color": [0.08, 0.12, 0.2, 0.55], "raycastTarget": False}],
            children=[label("Text", "TIP: MERGE TWINS TO CHARGE FASTER", 22, colour=(1, 1, 1, 0.9))]),
    ], None, active=False),
    obj("Debug", components=[rect((1, 1), (1, 1), (1, 1), (-24, -88), (160, 30))], children=[
        label("Timer", "0:00", 22, colour=(1, 1, 1, 0.6), alignment="Right")]),
    *experience_screens(),
])

experience_hud(canvas)

# The day goes on as the player grows richer: from the world's own morning sun higher to
# noon, round into the afternoon, and down to a dimmer dusk. It turns and tints the
# level's own sun (AtmosphereController), so every world keeps its light and its look;
# `Dusk` is how much of the world's own dusk tint (its lighting's DuskTint: warm by
# default, cool under the night city's moon) the sun takes on.
ATMOSPHERE = "AtmosphereController"
atmosphere = clip("Atmosphere", 4, [
    curve("", "ComponentValue", [(0, [0, 0, 0]), (1, [8, 5, 0]), (2, [16, 10, 0]), (3, [6, 25, 0]), (4, [-12, 40, 0])],
          name="SunTurn", component=ATMOSPHERE),
    curve("", "ComponentValue", [(0, [1, 1, 1, 1]), (1, [1, 1, 1, 1.05]), (2, [1, 1, 1, 1.11]),
                                 (3, [1, 1, 1, 1.05]), (4, [1, 1, 1, 1])],
          name="SunTint", component=ATMOSPHERE),
    curve("", "ComponentValue", [(0, 0), (1, 0), (2, 0.06), (3, 0.33), (4, 1)], name="Dusk", component=ATMOSPHERE)])
atmosphere_anim = controller("Atmosphere", [{"name": "AtmosphereBlend", "type": "Float"}],
                             [{"name": "Blend", "clip": atmosphere, "timeParameter": "AtmosphereBlend"}], [])

# --- cameras ---------------------------------------------------------------------------------
# What each camera keeps in view, on any window shape (ScreenFraming): the board of the
# larger levels with the tops of its rotors, the stations with their labels and markers,
# and the road where the cars come in. A landscape window looks lower, so the horizon and
# the sky show above the far props. A portrait one turns a quarter to look along the board,
# the road and the stations (the long side of the layout then runs up the screen, not
# across it, so they fill the tall screen instead of a strip of it), at an angle shallow
# enough that a band of horizon and sky stays above them.
# Margins keep the top bar, the tip and the buy buttons off the board (fractions of the
# half-screen: left, right, bottom, top).
# The markers over the stations and the rotors of the back row may rise into the top margin.
GAMEPLAY_AREA = ([[x, 0, z] for x in (-7.6, 5.6) for z in (-5.1, 5.1)] + [[x, 4, z] for x in (-7, 5) for z in (-3, 3)]
                 + [[x, y, z] for x in (8.9, 11.2) for y in (0, 3.6) for z in (-7.8, 7.8)])
GAMEPLAY_SHAPES = [
    {"aspect": 0.45, "pitch": 38, "fieldOfView": 84, "yaw": 90, "margins": [0.08, 0.08, 0.26, 0.6]},
    {"aspect": 0.5625, "pitch": 38, "fieldOfView": 84, "yaw": 90, "margins": [0.08, 0.08, 0.26, 0.6]},
    {"aspect": 0.889, "pitch": 33, "fieldOfView": 68, "margins": [0.1, 0.1, 0.3, 0.34]},
    {"aspect": 1.778, "pitch": 25, "fieldOfView": 62, "margins": [0.1, 0.1, 0.32, 0.38]},
    {"aspect": 2.37, "pitch": 23, "fieldOfView": 56, "margins": [0.1, 0.1, 0.34, 0.42]},
]
# The close-up after a win: the stations, full, with their labels, seen along the row, in
# the part of the screen the success screen's column leaves free (COLUMN_X): on a portrait
# window between the title and the tally, the row running up the screen, on a landscape
# one right of the column. The camera swings round to it from the board as the level ends.
SUCCESS_AREA = [[x, y, z] for x in (6.0, 11.4) for y in (0, 3.9) for z in (-7.6, 7.6)]


def success_margins(aspect):
    """The margins (fractions of the half-screen) that keep the close-up off the column."""
    room = 24  # canvas units between the column's pieces and the stations
    if aspect < 900 / 720:  # the canvas is the reference's width: the band above the tally
        half = 900 / aspect / 2
        return [0.06, 0.06, round((TALLY_TOP + room) / half, 3), round((TITLE_BOTTOM + room) / half, 3)]
    half = 720 * aspect / 2  # the band right of the title's words
    return [round((COLUMN_X + TITLE_WORDS_HALF + room) / half, 3), 0.05, 0.08, 0.12]


# A landscape window's band is tall and narrow: looking down steeper, through a longer lens,
# the row runs up it rather than sinking into the distance.
SUCCESS_SHAPES = [dict(s, pitch=s["pitch"] - 4 if s["aspect"] < 1 else 30,
                       fieldOfView=s["fieldOfView"] if s["aspect"] < 1 else 50,
                       yaw=0, margins=success_margins(s["aspect"])) for s in GAMEPLAY_SHAPES]
# A 4:3 window leaves only a strip right of the title's words: the stations stand below the
# title instead, right of the tally.
SUCCESS_SHAPES.insert(3, {"aspect": 1.333, "pitch": 30, "fieldOfView": 50, "yaw": 0, "margins": [
    round((COLUMN_X + 290 + 24) / 480, 3), 0.03, 0.05, round((TITLE_BOTTOM + 24) / 360, 3)]})
# Nearly square windows: the column fills the canvas's width, and the band between the
# title and the tally is wide and low, so the row is seen side on, running across it; from
# where that band grows too low, the stations stand in the strip right of the tally.
SQUARE_SHAPES = [{"aspect": a, "pitch": 24, "fieldOfView": 40, "yaw": 90, "margins": success_margins(a)}
                 for a in (1.0, 1.12)]
SQUARE_SHAPES += [{"aspect": a, "pitch": 30, "fieldOfView": 50, "yaw": 0, "margins": [
    round((COLUMN_X + 290 + 24) / 450, 3), 0.03, 0.05, round((TITLE_BOTTOM + 24) / (450 / a), 3)]}
    for a in (1.14, 1.25)]
SUCCESS_SHAPES[3:3] = SQUARE_SHAPES
FAIL_SHAPES = [dict(s, pitch=s["pitch"] + 8) for s in GAMEPLAY_SHAPES]


def framing(area, shapes):
    return {"$type": "ScreenFraming", "area": area, "shapes": shapes}


put("scenes/Game.json", {"$type": "Scene", "objects": [
    obj("Controllers", components=[
        {"$type": "ControllerHub", "_controllersPriorityList": [
            "Controllers:DataManager", "Controllers:LevelController", "Controllers:AnalyticsController",
            "Controllers:CameraManager", "Controllers:HapticManager", "Controllers:SoundManager"]},
        {"$type": "DataManager"},
        {"$type": "LevelController", "_allLevels": ALL_LEVELS, "_randomRepeatLevels": REPEAT_LEVELS,
         "_levelParent": "LevelParent:Transform", "_entityController": "EntityController:EntityController"},
        {"$type": "AnalyticsController"},
        {"$type": "CameraManager", "_gameplayCam": "Cameras/Gameplay:VirtualCamera",
         "_successCam": "Cameras/Success:VirtualCamera", "_failCam": "Cameras/Fail:VirtualCamera"},
        {"$type": "HapticManager"},
        {"$type": "SoundManager", "_soundBank": "sounds/SoundBank.json"},
    ]),
    obj("UIManager", components=[{"$type": "UIManager", "_uiPriorityList": [
        "Canvas/IngameUI:IngameUI", "Canvas/SuccessUI:SuccessUI", "Canvas/FailUI:FailUI",
        "Canvas/TutorailUI:TutorailUI", *EXPERIENCE_UIS]}]),
    obj("EntityController", components=[{"$type": "EntityController"}]),
    obj("InputManager", components=[{"$type": "InputManager", "_camera": "Main Camera:Camera",
                                     "_groundLayer": {"value": 1 << GROUND_LAYER},
                                     "_entityLayer": {"value": 1 << ENTITY_LAYER},
                                     "_entitySelectHoldTime": 0.3, "_entityHoldMoveThreshold": 12}]),
    obj("Main Camera", tag="MainCamera", position=(2.5, 15, -15), rotation=(45, 0, 0), components=[
        # The virtual cameras frame each window shape themselves (ScreenFraming).
        {"$type": "Camera", "fieldOfView": 45, "farClipPlane": 260, "clearFlags": "Skybox",
         "backgroundColor": [0.6, 0.75, 0.9, 1]},
        {"$type": "CameraBrain", "blendTime": 0.8},
        {"$type": "AudioListener"}]),
    obj("Cameras", children=[
        obj("Gameplay", position=(2.5, 15, -15), rotation=(45, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 45, "farClipPlane": 260}},
            {"$type": "PerlinNoise", "amplitudeGain": 0, "frequencyGain": 1, "seed": 7,
             "profile": {"positionAmplitude": [0.15, 0.15, 0.05], "positionFrequency": [1.2, 1.5, 1.0],
                         "rotationAmplitude": [0.4, 0.4, 0.2], "rotationFrequency": [1.0, 1.3, 0.8]}},
            framing(GAMEPLAY_AREA, GAMEPLAY_SHAPES)]),
        obj("Success", position=(2.5, 9, -11), rotation=(32, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 5, "lens": {"fieldOfView": 45, "farClipPlane": 260}},
            framing(SUCCESS_AREA, SUCCESS_SHAPES)]),
        obj("Fail", position=(2.5, 20, -19), rotation=(50, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 5, "lens": {"fieldOfView": 45, "farClipPlane": 260}},
            framing(GAMEPLAY_AREA, FAIL_SHAPES)]),
    ]),
    obj("Atmosphere", components=[
        {"$type": "Animator", "controller": atmosphere_anim},
        {"$type": "AtmosphereController", "_atmosphereAnimator": "Atmosphere:Animator",
         "_levelController": "Controllers:LevelController"},
    ]),
    obj("LevelParent"),
    obj("DebugController", components=[{"$type": "DebugController", "_timerText": "Canvas/Debug/Timer:TextLabel",
                                         "_runningColor": [1, 1, 1, 0.4], "_stoppedColor": [1, 0.8, 0.5, 0.55]}]),
    canvas,
]})

# The sounds of the game's moments; scripts/author_sounds.py makes the clips.
def sound(moment, clip, volume, pitch=(0.97, 1.03), gap=0.0, placed=False, step=0.0):
    m = {"Moment": moment, "Clip": f"sounds/{clip}.ogg", "Volume": volume, "PitchRange": list(pitch)}
    if gap:
        m["MinInterval"] = gap
    if placed:
        m["Placed"] = True
    if step:
        m["PitchStepPerLevel"] = step
    return m


put("sounds/SoundBank.json", {"$type": "SoundBank", "Moments": [
    sound("ButtonPress", "Click", 0.5, gap=0.03),
    sound("Purchase", "Pop", 0.8),
    sound("PurchaseRefused", "Refused", 0.7, pitch=(1, 1), gap=0.25),
    sound("PickUp", "PickUp", 0.6),
    sound("Drop", "Drop", 0.7, placed=True),
    sound("Swap", "Swap", 0.7, placed=True),
    # Two semitones a level: a level-6 windmill's chime sits a major sixth above level 2's.
    sound("Merge", "Merge", 0.85, pitch=(1, 1), placed=True, step=2),
    # Twenty cars paying at once make a ripple, not a roar.
    sound("CarPaid", "Coin", 0.45, pitch=(0.94, 1.06), gap=0.12, placed=True),
    sound("StationFull", "StationFull", 0.7, pitch=(1, 1), gap=0.3, placed=True),
    sound("StageButton", "StageButton", 0.7, pitch=(1, 1), gap=1.0),
    sound("LevelSuccess", "Success", 0.8, pitch=(1, 1)),
    sound("LevelFail", "Fail", 0.7, pitch=(1, 1)),
], "MusicLoops": ["sounds/Music1.ogg", "sounds/Music2.ogg", "sounds/Music3.ogg"], "LevelsPerMusic": 2,
    "MusicVolume": 0.5, "MusicCrossfade": 2.0, "Ambience": "sounds/Wind.ogg", "AmbienceVolumePerWindmill": 0.05,
    "AmbienceMaxVolume": 0.4, "AmbienceFadeSpeed": 0.25})

put("scenes.json", {"$type": "SceneList", "Scenes": ["scenes/Boot.json", "scenes/Game.json"]})


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else ROOT
    keep = {"README.md"}
    for folder, _, names in os.walk(root):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/")
            if rel.endswith(".json") and rel not in files and rel not in keep:
                os.remove(os.path.join(folder, n))
    for path, data in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(data, bytes):
            with open(full, "wb") as f:
                f.write(data)
            continue
        with open(full, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    print(f"wrote {len(files)} files", file=sys.stderr)


main()
