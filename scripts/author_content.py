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
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

ENTITY_LAYER = 8
POINT_LAYER = 9
GROUND_LAYER = 10
CAR_LAYER = 11

files = {}


def put(path, data):
    files[path] = data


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
GRASS = material("Grass", [0.32, 0.56, 0.3, 1])
BOARD = material("Board", [0.7, 0.6, 0.45, 1])
PAD = material("Pad", [0.52, 0.43, 0.32, 1])
ROAD = material("Road", [0.26, 0.27, 0.31, 1])
STRIPE = material("Stripe", [0.95, 0.95, 0.9, 1])
FREE = material("Free", [0.3, 0.9, 0.4, 1])
BLOCKED = material("Blocked", [0.95, 0.3, 0.28, 1])
# Amber, apart from the tutorial arrow's and the station roofs' yellow, even in full sun.
MERGE = material("Merge", [1.0, 0.6, 0.1, 1])
WINDMILL_BASE = material("WindmillBase", [0.55, 0.56, 0.62, 1])
STATION_BODY = material("StationBody", [0.35, 0.38, 0.45, 1], shader="StationFill",
                        floats={"_VerticalFogThreshold": 0}, colors={"_FillColor": [0.25, 0.85, 1.0, 1]})
STATION_ROOF = material("StationRoof", [0.98, 0.76, 0.2, 1])
LOCK = material("Lock", [0.5, 0.5, 0.55, 1])
ARROW = material("Arrow", [1.0, 0.85, 0.2, 1])
# The station glow's cyan: the car is taking what the station holds, and green would vanish on the grass.
CHARGE_RING = material("ChargeRing", [0.25, 0.85, 1.0, 1])
SKY_DAY = material("SkyDay", [1, 1, 1, 1], shader="Skybox",
                   colors={"_TopColor": [0.3, 0.52, 0.85, 1], "_HorizonColor": [0.8, 0.88, 0.95, 1],
                           "_BottomColor": [0.8, 0.88, 0.95, 1]})
SKY_DUSK = material("SkyDusk", [1, 1, 1, 1], shader="Skybox",
                    colors={"_TopColor": [0.28, 0.25, 0.55, 1], "_HorizonColor": [0.98, 0.62, 0.42, 1],
                            "_BottomColor": [0.9, 0.6, 0.5, 1]})

# --- shapes ----------------------------------------------------------------------------------
DISC = primitive("Disc", "Cylinder")
BOX = primitive("Box", "Box")
PLANE = primitive("Plane", "Plane")
SPHERE = primitive("Sphere", "Sphere")
CONE = primitive("Cone", "Cone")
STATION = mesh("Station", [part("Box", (0, 1.1, 0), (1.4, 2.2, 1.0)),
                           part("Box", (0, 2.3, 0), (1.7, 0.2, 1.3), slot=1),
                           part("Box", (-0.8, 0.9, 0), (0.2, 0.3, 0.3), slot=1)])

# One look per windmill level: taller, more blades and a new colour each time.
WINDMILL_LOOKS = [
    # height, colour, blades, blade length
    # Level 1 is a pale grey-blue, not white: in full sun white clips flat and loses its shape.
    (2.0, [0.8, 0.83, 0.9, 1], 2, 0.9),
    (2.4, [0.45, 0.75, 1.0, 1], 3, 1.0),
    (2.8, [0.45, 0.9, 0.5, 1], 3, 1.15),
    (3.2, [1.0, 0.85, 0.3, 1], 4, 1.25),
    (3.6, [1.0, 0.55, 0.25, 1], 5, 1.35),
    (4.0, [0.75, 0.45, 1.0, 1], 6, 1.5),
]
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
    """Confetti raining over the board when a level is won (shown with the success screen)."""
    return particles("Confetti", FX_FLAT, {"duration": 1.6, "startLifetime": 3.2, "startLifetimeSpread": 0.3,
                                           "startSpeed": 1.5, "startSpeedSpread": 0.8, "startSize": 0.32,
                                           "gravity": 1.6, "drag": 0.6, "maxParticles": 260},
                     {"shape": "Box", "box": [16, 0.5, 8]}, emission=90, burst=90,
                     colours=[[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0]],
                     random_colours=[[0.95, 0.3, 0.35, 1], [0.3, 0.6, 1, 1], [1, 0.85, 0.25, 1],
                                     [0.35, 0.85, 0.45, 1], [0.85, 0.45, 0.95, 1]],
                     position=(2.5, 7.5, 3.5))


def windmill_level(index):
    height, colour, blades, length = WINDMILL_LOOKS[index]
    level = index + 1
    paint = material(f"Windmill{level}", colour)
    tower = mesh(f"WindmillTower{level}", [
        part("Cylinder", (0, height / 2, 0), (0.34 + 0.04 * index, height, 0.34 + 0.04 * index)),
        part("Box", (0, height + 0.15, -0.1), (0.5, 0.45, 0.9), (0.9, 0.9, 0.92, 1)),
    ])
    # A rotor spins about its own X axis (the windmill turns it about that axis at Init to
    # set where the spin starts): the blades lie in its YZ plane, and the Rotor object is
    # turned so that X points along the wind, the windmill's Z (docs/content.md).
    rotor_parts = [part("Sphere", (0, 0, 0), (0.32, 0.32, 0.32), (0.95, 0.3, 0.25, 1))]
    for b in range(blades):
        angle = 360.0 / blades * b
        rad = math.radians(angle)
        rotor_parts.append(part("Box", (0, round(math.cos(rad) * length / 2, 4), round(math.sin(rad) * length / 2, 4)),
                                (0.05, length, 0.22), euler=(angle, 0, 0)))
    rotor = mesh(f"WindmillRotor{level}", rotor_parts)
    blade_rate = round((90 + 20 * index) * (BLADE_X / MERGE_X) ** index, 2)
    return obj(f"L{level}", active=False, components=render(tower, paint), children=[
        obj("Rotor", position=(0, height + 0.15, -0.62), rotation=(0, 90, 0),
            components=render(rotor, paint) + [{"$type": "Rotator", "rotationRate": [blade_rate, 0, 0]}]),
    ])


def windmill_template():
    pop_in = clip("WindmillAdd", 0.35, [curve("Visual", "LocalScale", [(0, [0.2, 0.2, 0.2]), (0.2, [1.15, 1.15, 1.15]),
                                                                        (0.35, [1, 1, 1])]),
                                         curve("BuyFx", "Active", [(0, 0), (0.05, 1)])])
    merge = clip("WindmillMerge", 0.45, [curve("Visual", "LocalScale", [(0, [1, 1, 1]), (0.15, [0.7, 1.3, 0.7]),
                                                                         (0.3, [1.25, 0.85, 1.25]), (0.45, [1, 1, 1])]),
                                          curve("MergeFx", "Active", [(0, 0), (0.05, 1)])],
                 events=[{"time": 0.3, "method": "ShowGainIndicator"}])
    anim = controller("Windmill", [trigger("Add"), trigger("Merge")],
                      [{"name": "Idle"}, {"name": "Add", "clip": pop_in}, {"name": "Merge", "clip": merge}],
                      [{"to": "Add", "conditions": [on("Add")]}, {"to": "Merge", "conditions": [on("Merge")]},
                       {"from": "Add", "to": "Idle", "afterClip": True},
                       {"from": "Merge", "to": "Idle", "afterClip": True}], default="Idle")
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
        obj("Base", position=(0, 0.05, 0), scale=(1.5, 0.1, 1.5), components=render(DISC, WINDMILL_BASE)),
        obj("Visual", children=levels),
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


def station(index, z, anim):
    path = f"Level/Chargers/Charger{index}"
    return obj(f"Charger{index}", position=(STATION_X, 0, z), components=[
        {"$type": "Rigidbody"},
        {"$type": "Animator", "controller": anim},
        {"$type": "Charger", "_id": index, "_meshRenderer": f"{path}/Body:MeshRenderer",
         "_chargedAmountText": f"{path}/Label:TextLabel", "_carTrigger": f"{path}/ParkingZone:BoxCollider",
         "_carExitingCollider": f"{path}/Exit:BoxCollider", "_animator": f"{path}:Animator"},
    ], children=[
        obj("Body", rotation=(0, 90, 0), components=render(STATION, STATION_BODY, STATION_ROOF)),
        obj("Label", position=(0, 3.1, 0), components=[
            {"$type": "TextLabel", "text": "0%", "size": 0.7, "color": [1, 1, 1, 1], "alignment": "Center"},
            {"$type": "BillboardFacingY"}]),
        obj("Lock", position=(0, 1.2, -0.8), scale=(0.7, 0.8, 0.3), components=render(BOX, LOCK)),
        obj("NextMarker", position=(0, 4.0, 0), rotation=(180, 0, 0), scale=(0.6, 0.7, 0.6),
            components=render(CONE, ARROW)),
        obj("ParkingZone", position=(ROAD_X - STATION_X, 0.5, 0), active=False,
            components=[{"$type": "BoxCollider", "isTrigger": True, "size": [1.5, 1, 0.6]}]),
        obj("Exit", position=(ROAD_X - STATION_X, 0.5, 1.8),
            components=[{"$type": "BoxCollider", "size": [1.5, 1, 0.4]}]),
    ])


def car_controller():
    drive = clip("CarDrive", 1, [curve("", "ComponentValue", [(0, 6), (1, 6)], name="CarSpeed", component="Car")],
                 loop=True)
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


CAR_PAINTS = [material(f"CarPaint{i}", c) for i, c in enumerate(
    [[0.92, 0.26, 0.25, 1], [0.25, 0.5, 0.95, 1], [0.98, 0.8, 0.2, 1], [0.3, 0.8, 0.45, 1]])]
CAR_TRIM = material("CarTrim", [0.9, 0.92, 0.95, 1])
CAR_BODIES = [
    mesh("CarHatch", [part("Box", (0, 0.45, 0), (1.0, 0.45, 2.0)),
                      part("Box", (0, 0.85, -0.15), (0.9, 0.4, 1.1), (0.75, 0.85, 0.95, 1), 1)]
         + [part("Cylinder", (x, 0.25, z), (0.5, 0.2, 0.5), (0.12, 0.12, 0.14, 1), 1, (0, 0, 90))
            for x in (-0.5, 0.5) for z in (-0.65, 0.65)]),
    mesh("CarVan", [part("Box", (0, 0.7, 0), (1.1, 0.9, 2.2)),
                    part("Box", (0, 0.9, 0.9), (1.0, 0.4, 0.1), (0.75, 0.85, 0.95, 1), 1)]
         + [part("Cylinder", (x, 0.25, z), (0.5, 0.2, 0.5), (0.12, 0.12, 0.14, 1), 1, (0, 0, 90))
            for x in (-0.55, 0.55) for z in (-0.7, 0.7)]),
    mesh("CarSport", [part("Box", (0, 0.35, 0), (1.1, 0.3, 2.3)),
                      part("Box", (0, 0.62, -0.2), (0.85, 0.28, 0.9), (0.75, 0.85, 0.95, 1), 1)]
         + [part("Cylinder", (x, 0.22, z), (0.45, 0.2, 0.45), (0.12, 0.12, 0.14, 1), 1, (0, 0, 90))
            for x in (-0.55, 0.55) for z in (-0.75, 0.75)]),
]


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
                    components=render(CAR_BODIES[b % len(CAR_BODIES)], CAR_PAINTS[(index + b) % len(CAR_PAINTS)],
                                      CAR_TRIM))
                for b in range(bodies)]),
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


# --- level boards ----------------------------------------------------------------------------
def pulse_tween():
    put("tweens/Pulse.json", {"$type": "DOScaler", "Duration": 0.5, "Ease": "InOutSine", "LoopCount": -1,
                              # No keep flags: a flagged axis keeps the target's current scale.
                              "LoopType": "Yoyo", "TargetScale": {"ToType": [], "x": 1.15, "y": 1.15, "z": 1.15}})
    return "tweens/Pulse.json"


def level_template(name, columns, rows, stations, cars):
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
            ], children=[obj("Pad", position=(0, 0.03, 0), scale=(2.2, 0.06, 2.2), components=render(DISC, PAD))]))
            refs.append(f"Level/Points/Point{i}")
    board_w = columns * spacing + 1.0
    board_d = rows * spacing + 1.0
    station_anim = station_controller()
    gap = 4.5
    chargers = [station(i, (i - (stations - 1) / 2) * gap, station_anim) for i in range(stations)]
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
        obj("Grass", scale=(400, 1, 400), components=render(PLANE, GRASS)),
        obj("Board", position=(-1.0, 0.0, 0), scale=(board_w, 0.04, board_d), components=render(BOX, BOARD)),
        obj("Road", position=(ROAD_X, 0.01, 0), scale=(2.6, 0.02, 160), components=render(BOX, ROAD)),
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
def settings(kind, name, **fields):
    put(f"settings/{name}.json", {"$type": kind, **fields})
    return f"settings/{name}.json"


windmill_template()
SMALL = level_template("LevelSmall", 3, 3, 3, 3)
LARGE = level_template("LevelLarge", 4, 3, 4, 4)

CARS = settings("CarSettings", "Cars", MoveLimit=18, CarLayerMask={"value": 1 << CAR_LAYER}, RandomDistance=[2.5, 4],
                CarResetLocalZ=0, CarEnterDuration=0.4, CarChargeDuration=1.5, CarExitDuration=0.6,
                CarMoneyGainDelay=0.5, CarMoneyFormat="+{0}")

LIGHTS = {
    "Morning": settings("LightingSettings", "LightMorning", LightingSource="Trilight",
                        SkyColor=[0.62, 0.7, 0.82, 1], EquatorColor=[0.5, 0.52, 0.5, 1],
                        GroundColor=[0.32, 0.3, 0.25, 1], SkyboxMaterial=SKY_DAY),
    "Noon": settings("LightingSettings", "LightNoon", LightingSource="Flat", AmbientColor=[0.5, 0.52, 0.55, 1],
                     SkyboxMaterial=SKY_DAY, Fog=True, FogColor=[0.8, 0.88, 0.95, 1], Mode="Linear", Start=30,
                     End=90),
    "Haze": settings("LightingSettings", "LightHaze", LightingSource="Skybox", LightingIntensityMultiplier=1.1,
                     SkyboxMaterial=SKY_DAY, Fog=True, FogColor=[0.78, 0.84, 0.9, 1], Mode="Exponential",
                     Density=0.012),
    "Dusk": settings("LightingSettings", "LightDusk", LightingSource="Trilight", SkyColor=[0.55, 0.45, 0.65, 1],
                     EquatorColor=[0.62, 0.45, 0.4, 1], GroundColor=[0.25, 0.2, 0.22, 1], SkyboxMaterial=SKY_DUSK,
                     Fog=True, FogColor=[0.9, 0.62, 0.5, 1], Mode="Linear", Start=25, End=80),
}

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
# income cost, income cost x, charge income, income x, lighting
LEVELS = [
    ("Level1", SMALL, 40, 1700, 6, [1.13, 1.18], 1.0, MERGE_X, [8, 60, 140], 21, [1.3, 1.4], 6, 1.4, "Morning"),
    ("Level2", SMALL, 50, 1800, 20, [1.08, 1.12], 1.2, MERGE_X, [30, 300, 640], 60, [1.3, 1.4], 15, 1.4, "Noon"),
    ("Level3", LARGE, 100, 2000, 40, [1.08, 1.12], 1.4, MERGE_X, [42, 360, 640, 860], 120, [1.3, 1.4], 30, 1.4,
     "Haze"),
    ("Level4", LARGE, 195, 7500, 80, [1.08, 1.12], 1.6, MERGE_X, [50, 480, 820, 1200], 200, [1.3, 1.4], 66, 1.4,
     "Dusk"),
    ("Level5", LARGE, 360, 8000, 150, [1.05, 1.08], 1.8, MERGE_X, [56, 800, 1300, 1800], 400, [1.3, 1.4], 165, 1.4,
     "Morning"),
    ("Level6", LARGE, 720, 10800, 300, [1.05, 1.08], 2.0, MERGE_X, [50, 830, 1330, 1900], 800, [1.3, 1.4], 300, 1.4,
     "Noon"),
    ("Repeat1", SMALL, 600, 10000, 250, [1.05, 1.08], 2.0, MERGE_X, [50, 1000, 1650], 700, [1.3, 1.4], 250, 1.4,
     "Haze"),
    ("Repeat2", LARGE, 840, 12000, 350, [1.05, 1.08], 2.2, MERGE_X, [64, 1070, 1720, 2550], 900, [1.3, 1.4], 325, 1.4,
     "Dusk"),
    ("Repeat3", LARGE, 1080, 14000, 450, [1.05, 1.08], 2.4, MERGE_X, [68, 1210, 2000, 2980], 1100, [1.3, 1.4], 400, 1.4,
     "Morning"),
]

for (name, template, initial, target, cost, cost_x, speed, speed_x, capacities, income_cost, income_x, income,
     income_mult, light) in LEVELS:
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
    put(f"levels/{name}.json", {"$type": "LevelSettings", "LevelFacade": template, "InitialCurrency": initial,
                                "TargetCurrency": target, "BuyTutorialShowDelay": 1.5,
                                "MergeTutorialShowDuration": 4, "WindmillSettings": windmill,
                                "ChargerSettings": chargers, "IncomeSettings": incomes, "CarSettings": CARS,
                                "LightingSettings": LIGHTS[light], **offline_fields(name)})

ALL_LEVELS = [f"levels/{l[0]}.json" for l in LEVELS if l[0].startswith("Level")]
REPEAT_LEVELS = [f"levels/{l[0]}.json" for l in LEVELS if l[0].startswith("Repeat")]

# --- scenes ----------------------------------------------------------------------------------
put("scenes/Boot.json", {"$type": "Scene", "objects": [obj("GameSceneLoader", components=[{"$type": "GameSceneLoader"}])]})


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"$type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def label(name, text, size, colour=(1, 1, 1, 1), alignment="Center", r=None, active=None):
    return obj(name, active=active, components=[r or stretch(), {"$type": "TextLabel", "text": text, "size": size,
                                                                  "color": list(colour), "alignment": alignment}])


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


def celebrate(success):
    """The success screen counts the level's tally up and names the next level."""
    panel = child(success, "Panel")
    title = child(panel, "Title")
    title["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 250), (900, 100))
    base = "Canvas/SuccessUI/Panel/Tally"
    rows = []
    for i, (name, caption) in enumerate([("Time", "TIME"), ("Merges", "MERGES"), ("Highest", "HIGHEST WINDMILL"),
                                         ("Earned", "EARNED")]):
        rows.append(obj(name, components=[rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -16 - 50 * i), (520, 46))], children=[
            label("Caption", caption, 30, colour=(0.85, 0.92, 1, 1), alignment="Left",
                  r=rect((0, 0), (0.65, 1), (0, 0.5), (0, 0), (0, 0))),
            label("Value", "", 34, colour=(1, 0.86, 0.3, 1), alignment="Right", r=rect((0.65, 0), (1, 1), (1, 0.5), (0, 0), (0, 0))),
        ]))
    panel["children"].append(obj("Tally", components=[rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 90), (580, 232)),
                                                         {"$type": "Panel", "color": [0.08, 0.12, 0.2, 0.85]}],
                                    children=rows))
    panel["children"].append(label("Next", "NEXT: LEVEL 2", 36, r=rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -60), (600, 48))))
    button = child(panel, "Button")
    button["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -160), (360, 110))
    component(button, "Button")["onClick"] = [call("Canvas/Fader:ScreenFader", "FadeToNextLevel")]
    # A place for the success confetti, under the tally.
    panel["children"].append(obj("Confetti", components=[stretch()]))
    component(success, "SuccessUI").update({
        "_timeText": f"{base}/Time/Value:TextLabel", "_mergesText": f"{base}/Merges/Value:TextLabel",
        "_highestWindmillText": f"{base}/Highest/Value:TextLabel", "_earnedText": f"{base}/Earned/Value:TextLabel",
        "_nextLevelText": "Canvas/SuccessUI/Panel/Next:TextLabel", "_nextLevelFormat": "NEXT: LEVEL {0}"})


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
    ], [0.05, 0.08, 0.15, 0.7], active=False),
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

atmosphere = clip("Atmosphere", 4, [curve("Sun", "LocalEulerAngles", [(0, [35, -40, 0]), (1, [45, -35, 0]),
                                                                       (2, [55, -30, 0]), (3, [48, -20, 0]),
                                                                       (4, [30, -10, 0])])])
atmosphere_anim = controller("Atmosphere", [{"name": "AtmosphereBlend", "type": "Float"}],
                             [{"name": "Blend", "clip": atmosphere, "timeParameter": "AtmosphereBlend"}], [])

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
        # The floor keeps the board, the road and the stations in on a portrait window; a
        # 16:9 one is wider than it, so it looks the same with or without.
        {"$type": "Camera", "fieldOfView": 45, "minHorizontalFieldOfView": 66, "farClipPlane": 200, "clearFlags": "Skybox",
         "backgroundColor": [0.6, 0.75, 0.9, 1]},
        {"$type": "CameraBrain", "blendTime": 0.8},
        {"$type": "AudioListener"}]),
    obj("Cameras", children=[
        obj("Gameplay", position=(2.5, 15, -15), rotation=(45, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 10, "lens": {"fieldOfView": 45, "farClipPlane": 200}},
            {"$type": "PerlinNoise", "amplitudeGain": 0, "frequencyGain": 1, "seed": 7,
             "profile": {"positionAmplitude": [0.15, 0.15, 0.05], "positionFrequency": [1.2, 1.5, 1.0],
                         "rotationAmplitude": [0.4, 0.4, 0.2], "rotationFrequency": [1.0, 1.3, 0.8]}}]),
        obj("Success", position=(2.5, 9, -11), rotation=(32, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 5, "lens": {"fieldOfView": 45, "farClipPlane": 200}}]),
        obj("Fail", position=(2.5, 20, -19), rotation=(50, 0, 0), components=[
            {"$type": "VirtualCamera", "priority": 5, "lens": {"fieldOfView": 45, "farClipPlane": 200}}]),
    ]),
    obj("Atmosphere", components=[
        {"$type": "Animator", "controller": atmosphere_anim},
        {"$type": "AtmosphereController", "_atmosphereAnimator": "Atmosphere:Animator",
         "_levelController": "Controllers:LevelController"},
    ], children=[obj("Sun", rotation=(35, -40, 0), components=[
        {"$type": "Light", "color": [1.0, 0.96, 0.88, 1], "intensity": 1.05}])]),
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
        with open(full, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    print(f"wrote {len(files)} files", file=sys.stderr)


main()
