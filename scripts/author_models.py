"""Writes the game's 3D models (content/models/*.glb) with Blender, headless:

    blender -b --factory-startup --python scripts/author_models.py

Every model is built here from a few bevelled, flat-shaded shapes, so the whole set keeps
one low-poly style and anyone can change a table and run it again (or open a .glb in a 3D
editor). The build reads only the committed .glb files; Blender is an authoring tool.

Conventions the game relies on (engine/render/ModelReader.h):
- Coordinates are the game's: +Y up, the camera looks along +Z, so a model's front is -Z.
  They are exported as they are (no Z-up conversion).
- Colours are the glTF materials' base colours (linear RGB), one material per colour. A
  material named "N.NAME" draws with the renderer's material slot N (the slots list of a
  model names them); the content gives each slot a material: white keeps the authored
  colours, a tinted one recolours everything of that slot.
- A rotor spins about its own X axis, its front (the hub's nose) towards +X: the game
  turns a rotor about X at random when a windmill starts, which then only sets where the
  spin starts.

A software rasteriser pays for every triangle, in the scene and again in the sun's shadow
map, so a model keeps only faces someone can see: every camera looks down from well above
the board (and the sun shines from above, its shadow map drawing the faces towards it), so
undersides of things on the ground are left out, as are ends that sit inside another part;
details too small for their bevel to reach a pixel, even in the close-up, have none.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "models")

WHITE = (1, 1, 1)
BEVEL = 0.04


def shade(colour, f):
    return tuple(min(1.0, c * f) for c in colour)


class Model:
    """One .glb: pieces added in place, each with a colour and a material slot."""

    def __init__(self, name, slots=("Paint",)):
        self.name = name
        self.slots = list(slots)
        self.bm = bmesh.new()
        self.colour = self.bm.faces.layers.int.new("colour")
        self.palette = []  # (slot, rgb) of each colour met, indexed by the face layer
        # Faces of finished pieces are marked: new ones (and their bevels) read 0. Python's
        # face objects cannot tell them apart, since a bevel may move the mesh's storage.
        self.done = self.bm.faces.layers.int.new("done")

    def _new_faces(self):
        return [f for f in self.bm.faces if f[self.done] == 0]

    def _take(self, colour, slot, matrix, bevel=0.0, closed=True, open_faces=(), bevel_if=None):
        """Finishes the piece just made (still in its own frame): drops the faces that look
        along `open_faces` (ones that sit on the ground or inside another part, never seen),
        bevels the edges left (those `bevel_if` accepts, where given), places and colours it."""
        faces = self._new_faces()
        if closed:
            bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        hidden = [f for f in faces if any(f.normal.dot(Vector(d)) > 0.999 for d in open_faces)]
        if hidden:
            bmesh.ops.delete(self.bm, geom=hidden, context="FACES_ONLY")
            faces = self._new_faces()
        if bevel > 0:
            # The rim of an opening stays sharp: it lies against what hides it.
            edges = [e for e in {e for f in faces for e in f.edges}
                     if not e.is_boundary and (bevel_if is None or bevel_if(e))]
            if edges:
                bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=1, affect="EDGES", clamp_overlap=True)
            faces = self._new_faces()
        verts = list({v for f in faces for v in f.verts})
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)
        key = self._colour_key(slot, colour)
        for f in faces:
            f.smooth = False
            f[self.done] = 1
            f[self.colour] = key
        return faces

    def _colour_key(self, slot, colour):
        entry = (slot, tuple(round(c, 4) for c in colour))
        if entry not in self.palette:
            self.palette.append(entry)
        return self.palette.index(entry)

    def box(self, centre, size, colour=WHITE, slot=0, rotate=None, bevel=BEVEL, hide="", round_sides=True):
        """A box; `hide` names its faces left out, in its own axes before `rotate`: "-y" is
        the underside, "+z" the back, "-x+x" both ends. Without `round_sides` its upright
        edges are not bevelled, only the rims of its top and bottom."""
        r = bmesh.ops.create_cube(self.bm, size=1.0)
        # Sized before the bevel, so the bevel is even on every side.
        bmesh.ops.transform(self.bm, matrix=Matrix.Diagonal((*size, 1)), verts=r["verts"])
        m = Matrix.Translation(Vector(centre)) @ (rotate or Matrix.Identity(4))
        on_rim = None if round_sides else (lambda e: any(abs(f.normal.y) > 0.999 for f in e.link_faces))
        self._take(colour, slot, m, min(bevel, min(size) * 0.3), open_faces=box_faces(hide), bevel_if=on_rim)

    def prism(self, base, height, r_bottom, r_top, colour=WHITE, slot=0, sides=8, bevel=BEVEL, axis="Y",
              turn=0.0, hide=(), round_sides=True):
        """A tapered n-sided column from `base` up `height` (along +Y, or +X/+Z). `hide`
        leaves out its "bottom" or "top" (with their bevels); without `round_sides` only the
        rims of its ends are bevelled, not the edges along it."""
        bmesh.ops.create_cone(self.bm, cap_ends=True, segments=sides, radius1=r_bottom, radius2=r_top, depth=height)
        # create_cone stands on Z, centred; lay it on the wanted axis with its base at `base`.
        to_y = Matrix.Rotation(-math.pi / 2, 4, "X")
        lay = {"Y": Matrix.Identity(4), "X": Matrix.Rotation(-math.pi / 2, 4, "Z"),
               "-X": Matrix.Rotation(math.pi / 2, 4, "Z"), "Z": Matrix.Rotation(math.pi / 2, 4, "X"),
               "-Z": Matrix.Rotation(-math.pi / 2, 4, "X")}[axis]
        m = (Matrix.Translation(Vector(base)) @ lay @ Matrix.Rotation(turn, 4, "Y") @
             Matrix.Translation((0, height / 2, 0)) @ to_y)
        ends = {"bottom": (0, 0, -1), "top": (0, 0, 1)}
        on_end = None if round_sides else (lambda e: any(abs(f.normal.z) > 0.999 for f in e.link_faces))
        self._take(colour, slot, m, min(bevel, height * 0.2, max(r_top, 0.01) * 0.3),
                   open_faces=[ends[o] for o in hide], bevel_if=on_end)

    def blob(self, centre, radius, colour=WHITE, slot=0, squash=(1, 1, 1), seed=0, jitter=0.0):
        """A low-poly ball (an icosphere of 1 subdivision), squashed and roughened."""
        r = bmesh.ops.create_icosphere(self.bm, subdivisions=1, radius=radius)
        for i, v in enumerate(r["verts"]):
            k = 1 + jitter * math.sin(seed * 12.9898 + i * 78.233)
            v.co = v.co * k
        m = Matrix.Translation(Vector(centre)) @ Matrix.Diagonal((*squash, 1))
        self._take(colour, slot, m)

    def blade(self, root, length, width_root, width_tip, thickness, twist_deg, angle, colour, tip_colour=None,
              slot=0, rings_at=(0.0, 0.375, 0.75, 1.0)):
        """A twisted blade in the rotor's YZ plane, from `root` outward at `angle` about X; its
        root end is inside the hub, so it has none."""
        bm = self.bm
        rings = []
        steps = len(rings_at) - 1  # the last step takes the tip colour
        for t in rings_at:
            w = width_root + (width_tip - width_root) * t
            th = thickness * (1 - 0.5 * t)
            twist = math.radians(twist_deg) * (1 - t)
            ring = []
            for (a, b) in ((-w / 2, -th / 2), (w / 2, -th / 2), (w / 2, th / 2), (-w / 2, th / 2)):
                # Chord across Z, thickness along X, then the pitch turns it about the blade.
                x = b * math.cos(twist) - a * math.sin(twist)
                z = b * math.sin(twist) + a * math.cos(twist)
                ring.append(bm.verts.new((x, root + length * t, z)))
            rings.append(ring)
        new_faces = []
        for s in range(steps):
            for k in range(4):
                a, b = rings[s][k], rings[s][(k + 1) % 4]
                c, d = rings[s + 1][(k + 1) % 4], rings[s + 1][k]
                new_faces.append((bm.faces.new((a, b, c, d)), s))
        new_faces.append((bm.faces.new(rings[-1]), steps))
        root_end = bm.faces.new(rings[0][::-1])
        bmesh.ops.recalc_face_normals(bm, faces=[f for f, _ in new_faces] + [root_end])
        bm.faces.remove(root_end)
        faces = [f for f, _ in new_faces]
        verts = list({v for f in faces for v in f.verts})
        bmesh.ops.transform(bm, matrix=Matrix.Rotation(math.radians(angle), 4, "X"), verts=verts)
        for f, s in new_faces:
            f.smooth = False
            c = tip_colour if tip_colour and s >= steps - 1 else colour
            f[self.done] = 1
            f[self.colour] = self._colour_key(slot, c)

    def save(self):
        # One glTF material per colour, named "SLOT.NAME" so the game draws it with its slot.
        for f in self.bm.faces:
            f.material_index = f[self.colour]
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for k, (slot, colour) in enumerate(self.palette):
            obj.data.materials.append(colour_material(f"{slot}.{self.slots[slot]}{k}", colour))
        for o in bpy.context.scene.objects:
            o.select_set(o == obj)
        bpy.context.view_layer.objects.active = obj
        path = os.path.join(OUT, self.name + ".glb")
        bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=False,
                                  export_apply=True, export_normals=True, export_colors=False,
                                  export_texcoords=False, export_materials="EXPORT", export_animations=False,
                                  export_extras=False, export_cameras=False, export_lights=False)
        materials = list(obj.data.materials)
        bpy.data.objects.remove(obj)
        bpy.data.meshes.remove(mesh)
        for mat in materials:  # so the next model's names are free again
            bpy.data.materials.remove(mat)
        written.append(self.name)


def box_faces(names):
    """The outward directions of the box faces "-x", "+y", ... named in `names`."""
    axes = {"x": 0, "y": 1, "z": 2}
    faces = []
    for k in range(0, len(names), 2):
        d = [0, 0, 0]
        d[axes[names[k + 1]]] = 1 if names[k] == "+" else -1
        faces.append(tuple(d))
    return faces


def colour_material(name, colour):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*colour, 1.0)
    bsdf.inputs["Roughness"].default_value = 0.8
    return mat


written = []

# --- windmills -------------------------------------------------------------------------------
# One look per level: taller, bigger rotor, new colour and one more detail each level. The
# rotor radius stays under half the board's spacing (3), so neighbours never cross blades.
WINDMILLS = [
    # height, paint, trim, rotor radius
    (2.0, (0.80, 0.83, 0.90), (0.95, 0.95, 0.97), 0.85),
    (2.4, (0.35, 0.65, 1.00), (0.95, 0.95, 0.97), 0.95),
    (2.8, (0.35, 0.85, 0.45), (0.95, 0.95, 0.97), 1.04),
    (3.2, (1.00, 0.80, 0.22), (0.98, 0.96, 0.90), 1.12),
    (3.6, (1.00, 0.45, 0.18), (0.98, 0.94, 0.88), 1.21),
    (4.0, (0.62, 0.35, 1.00), (1.00, 0.80, 0.25), 1.30),
]
STONE = (0.45, 0.45, 0.5)


def windmill(level):
    # Nothing looks at a windmill from below: undersides and the ends that sit inside
    # another part are left out, and small details have no bevel, which would be under a
    # pixel even in the close-up; the thin rings are bevelled round their rims only.
    height, paint, trim, _ = WINDMILLS[level - 1]
    m = Model(f"WindmillTower{level}")
    sides = 6 if level == 1 else 8
    base_r = 0.26 + 0.025 * level
    m.prism((0, 0, 0), 0.22, base_r + 0.16, base_r + 0.1, STONE, sides=sides, hide=("bottom",))
    # The shaft stands in the base and ends inside the nacelle.
    m.prism((0, 0.22, 0), height - 0.22, base_r, base_r * 0.55, paint, sides=sides, hide=("bottom", "top"))
    if level >= 2:  # a trim band halfway up
        m.prism((0, height * 0.45, 0), 0.12, base_r * 0.8 + 0.04, base_r * 0.78 + 0.04, trim, sides=sides,
                hide=("bottom",), round_sides=False)
    if level >= 3:  # a door facing the camera
        m.box((0, 0.5, -base_r * 0.92), (0.22, 0.42, 0.08), shade(paint, 0.45), bevel=0.0, hide="-y+z")
    if level >= 4:  # a balcony ring under the nacelle
        m.prism((0, height - 0.3, 0), 0.08, base_r * 0.55 + 0.16, base_r * 0.55 + 0.16, trim, sides=sides,
                hide=("bottom",), round_sides=False)
    if level >= 5:  # a second band and a window
        m.prism((0, height * 0.7, 0), 0.1, base_r * 0.65 + 0.04, base_r * 0.63 + 0.04, trim, sides=sides,
                hide=("bottom",), round_sides=False)
        m.box((0, height * 0.58, -base_r * 0.74), (0.14, 0.18, 0.06), (0.3, 0.75, 1.0), bevel=0.0, hide="-y+z")
    # The nacelle, long along Z, with a tail fin behind (its front inside the nacelle).
    m.box((0, height + 0.15, -0.05), (0.42, 0.4, 0.9), trim if level < 6 else paint, hide="-y")
    m.box((0, height + 0.15, 0.55), (0.06, 0.36, 0.4), paint, bevel=0.0, hide="-y-z")
    if level == 6:  # the top level: a golden crown and a beacon
        m.prism((0, height + 0.35, -0.05), 0.12, 0.2, 0.24, trim, sides=8, hide=("bottom",))
        m.blob((0, height + 0.55, -0.05), 0.09, (1.0, 0.25, 0.2))
    m.save()

    height, paint, trim, radius = WINDMILLS[level - 1]
    r = Model(f"WindmillRotor{level}")
    # Hub: a short drum against the nacelle and a nose cone, pointing +X (the rotor's front).
    r.prism((-0.1, 0, 0), 0.16, 0.16, 0.16, paint, sides=8, axis="X", bevel=0.0, hide=("bottom", "top"))
    r.prism((0.06, 0, 0), 0.16, 0.16, 0.0, trim, sides=8, axis="X", bevel=0.0, hide=("bottom",))
    tip = trim if level >= 2 else None
    for b in range(3):
        r.blade(0.1, radius - 0.1, 0.26 + 0.01 * level, 0.1, 0.07, 28, 120 * b, (0.96, 0.96, 0.98), tip)
    r.save()


# --- cars ------------------------------------------------------------------------------------
GLASS = (0.18, 0.25, 0.35)
LIGHT = (1.0, 0.95, 0.7)
TAIL = (0.9, 0.15, 0.12)
RUBBER = (0.1, 0.1, 0.12)
RIM = (0.8, 0.8, 0.82)
BUMPER = (0.3, 0.3, 0.33)

# name: body length, width, body height, floor, cabin (length, height, z offset), wheel z
CARS = {
    "CarHatch": (2.0, 1.0, 0.42, 0.2, (1.1, 0.4, 0.15), 0.65),
    "CarVan": (2.2, 1.1, 0.8, 0.22, (1.5, 0.0, -0.1), 0.72),
    "CarSport": (2.3, 1.1, 0.3, 0.16, (0.9, 0.3, 0.2), 0.78),
    "CarPickup": (2.3, 1.1, 0.45, 0.24, (0.8, 0.42, -0.2), 0.75),
}


def car(name):
    length, width, body_h, floor, (cab_l, cab_h, cab_z), _ = CARS[name]
    # Slot 0 takes the car's paint from the content; slot 1 keeps the baked trim colours.
    # The windows, lamps and bumpers stand a little proud of the body: their backs are inside
    # it, their undersides face the road, and a bevel on them would be under a pixel.
    m = Model(name, slots=("Paint", "Trim"))
    top = floor + body_h
    m.box((0, floor + body_h / 2, 0), (width, body_h, length), WHITE, 0, bevel=0.08, hide="-y")
    if cab_h > 0:
        m.box((0, top + cab_h / 2, cab_z), (width * 0.86, cab_h, cab_l), WHITE, 0, bevel=0.08, hide="-y")
        # Windows: front, back and both sides, a little proud of the cabin.
        m.box((0, top + cab_h * 0.5, cab_z - cab_l / 2 - 0.005), (width * 0.74, cab_h * 0.7, 0.04), GLASS, 1, bevel=0.0,
              hide="+z-y")
        m.box((0, top + cab_h * 0.5, cab_z + cab_l / 2 + 0.005), (width * 0.74, cab_h * 0.7, 0.04), GLASS, 1, bevel=0.0,
              hide="-z-y")
        for x in (-1, 1):
            m.box((x * (width * 0.43 + 0.005), top + cab_h * 0.5, cab_z), (0.04, cab_h * 0.66, cab_l * 0.82), GLASS, 1,
                  bevel=0.0, hide=("-x" if x > 0 else "+x") + "-y")
    else:  # the van: one tall body with a windscreen band at the front
        m.box((0, top - 0.2, length / 2 - 0.005 - 0.02), (width * 0.8, 0.3, 0.05), GLASS, 1, bevel=0.0, hide="-z-y")
        for x in (-1, 1):
            m.box((x * (width / 2 + 0.005), top - 0.2, length * 0.28), (0.04, 0.28, 0.6), GLASS, 1, bevel=0.0,
                  hide=("-x" if x > 0 else "+x") + "-y")
    # Lamps front (+Z, the way it drives) and back, bumpers.
    for x in (-1, 1):
        m.box((x * width * 0.33, floor + body_h * 0.6, length / 2 + 0.01), (0.2, 0.1, 0.04), LIGHT, 1, bevel=0.0,
              hide="-z-y")
        m.box((x * width * 0.33, floor + body_h * 0.6, -length / 2 - 0.01), (0.2, 0.1, 0.04), TAIL, 1, bevel=0.0,
              hide="+z-y")
    m.box((0, floor + 0.06, length / 2 + 0.02), (width * 0.9, 0.12, 0.08), BUMPER, 1, bevel=0.0, hide="-z-y")
    m.box((0, floor + 0.06, -length / 2 - 0.02), (width * 0.9, 0.12, 0.08), BUMPER, 1, bevel=0.0, hide="+z-y")
    m.save()


def car_axle():
    """Two wheels on one axle, centred, turning about X: a car's front or back pair. Their
    inner faces are under the car; a dark tyre shows no bevel."""
    m = Model("CarAxle", slots=("Trim",))
    for x in (-1, 1):
        axis = "X" if x > 0 else "-X"
        m.prism((x * 0.4, 0, 0), 0.2, 0.25, 0.25, RUBBER, sides=10, axis=axis, bevel=0.0, hide=("bottom",))
        m.prism((x * 0.6, 0, 0), 0.02, 0.14, 0.12, RIM, sides=6, axis=axis, bevel=0.0, hide=("bottom",))
    m.save()


# --- stations --------------------------------------------------------------------------------
def station():
    # The post, cable and canopy; the screen that fills is a model of its own (the station's
    # fill reads the height of the whole mesh it is drawn on). Faces on the ground, inside
    # another part or under the canopy (the cameras are all above it) are left out.
    m = Model("StationPost")
    m.box((0, 0.08, 0), (1.3, 0.16, 1.0), (0.55, 0.56, 0.6), bevel=0.05, hide="-y")
    m.box((0, 1.05, 0.05), (0.9, 1.9, 0.55), (0.92, 0.93, 0.95), bevel=0.1, hide="-y+y")
    m.box((0, 2.05, 0.05), (1.0, 0.14, 0.65), (0.2, 0.22, 0.26), bevel=0.05, hide="-y")
    # Cable: down from the post's road side to a holster.
    m.box((-0.5, 1.1, -0.05), (0.12, 0.3, 0.2), (0.2, 0.22, 0.26), bevel=0.03, hide="+x-y")
    m.box((-0.58, 0.75, -0.05), (0.06, 0.6, 0.06), (0.12, 0.12, 0.14), bevel=0.0, hide="-y")
    m.box((-0.7, 0.42, -0.05), (0.3, 0.06, 0.06), (0.12, 0.12, 0.14), bevel=0.0, hide="-x-y")
    m.box((-0.86, 0.5, -0.05), (0.08, 0.22, 0.12), (0.25, 0.85, 1.0), bevel=0.0, hide="-y")
    # Canopy on two pillars, over the post only: the car beside it stays in sight.
    for z in (-0.55, 0.65):
        m.box((0.55, 1.3, z), (0.14, 2.6, 0.14), (0.55, 0.56, 0.6), bevel=0.03, hide="-y+y")
    m.box((0.1, 2.7, 0.05), (1.9, 0.16, 1.7), (0.98, 0.76, 0.2), bevel=0.06, hide="-y")
    m.box((0.1, 2.6, 0.05), (1.8, 0.06, 1.6), (0.95, 0.95, 0.9), bevel=0.02, hide="-y+y")
    m.save()

    s = Model("StationScreen")  # its back is against the post
    s.box((0, 1.2, -0.24), (0.62, 1.2, 0.1), WHITE, bevel=0.03, hide="+z")
    s.save()

    lock = Model("Padlock")
    lock.box((0, 0, 0), (0.6, 0.5, 0.22), (0.95, 0.75, 0.2), bevel=0.06)
    for x in (-1, 1):
        lock.box((x * 0.2, 0.38, 0), (0.09, 0.32, 0.09), (0.75, 0.75, 0.8), bevel=0.02, hide="-y")
    lock.box((0, 0.56, 0), (0.49, 0.09, 0.09), (0.75, 0.75, 0.8), bevel=0.02)
    lock.box((0, 0.02, -0.12), (0.1, 0.18, 0.04), (0.25, 0.2, 0.1), bevel=0.0, hide="+z")
    lock.save()

    # The marker over the station being filled: a shaft and a head pointing down.
    arrow = Model("Arrow")
    arrow.box((0, 0.55, 0), (0.28, 0.6, 0.28), WHITE, bevel=0.05, hide="-y")
    arrow.prism((0, -0.25, 0), 0.5, 0.0, 0.5, WHITE, sides=4, bevel=0.02, turn=math.pi / 4)
    arrow.save()


# --- board -----------------------------------------------------------------------------------
def board(name, columns, rows, spacing=3.0):
    """The board: a slab (slot 0) inside a raised rim (slot 1), centred on the origin. Of the
    slab only its top shows."""
    w, d = columns * spacing + 1.0, rows * spacing + 1.0
    m = Model(name, slots=("Board", "Rim"))
    m.box((0, 0.05, 0), (w - 0.3, 0.1, d - 0.3), WHITE, 0, bevel=0.0, hide="-y-x+x-z+z")
    rim = 0.35
    for z in (-1, 1):
        m.box((0, 0.12, z * (d / 2 - rim / 2)), (w, 0.24, rim), WHITE, 1, bevel=0.08, hide="-y")
    for x in (-1, 1):
        m.box((x * (w / 2 - rim / 2), 0.12, 0), (rim, 0.24, d - 2 * rim + 0.02), WHITE, 1, bevel=0.08, hide="-y")
    m.save()


def pads():
    # A pad lies on the board, its inner disc on the pad: no undersides.
    p = Model("Pad")
    p.prism((0, 0, 0), 0.06, 1.08, 1.02, WHITE, sides=8, bevel=0.03, turn=math.pi / 8, hide=("bottom",),
            round_sides=False)
    p.prism((0, 0.06, 0), 0.03, 0.8, 0.78, shade(WHITE, 0.82), sides=8, bevel=0.0, turn=math.pi / 8, hide=("bottom",))
    p.save()
    # The windmill's foot ring takes the free / blocked / merge colours when it is dragged.
    ring = Model("BaseRing")
    ring.prism((0, 0, 0), 0.08, 0.88, 0.84, WHITE, sides=12, bevel=0.03, hide=("bottom",), round_sides=False)
    ring.save()


# --- props -----------------------------------------------------------------------------------
TRUNK = (0.45, 0.3, 0.18)


def props():
    # Foliage is slot 0, so each world paints its trees; slot 1 is the trunk. A trunk stands
    # in the ground and ends inside the foliage, too thin for bevels along it; nothing shows
    # a prop's underside.
    pine = Model("PineTree", slots=("Foliage", "Trunk"))
    pine.prism((0, 0, 0), 0.6, 0.14, 0.11, WHITE, 1, sides=6, hide=("bottom", "top"), round_sides=False)
    for i, (y, r) in enumerate(((0.5, 0.85), (1.15, 0.68), (1.75, 0.48))):
        pine.prism((0, y, 0), 0.9 - 0.1 * i, r, 0.05, shade(WHITE, 1 - 0.08 * i), 0, sides=7, turn=i * 0.4,
                   hide=("bottom",))
    pine.save()

    tree = Model("RoundTree", slots=("Foliage", "Trunk"))
    # Its trunk keeps its bevels: the foliage's roughness follows the order the bevel leaves
    # the mesh's vertices in.
    tree.prism((0, 0, 0), 1.0, 0.16, 0.12, WHITE, 1, sides=6, hide=("bottom", "top"))
    tree.blob((0, 1.5, 0), 0.75, WHITE, 0, seed=1, jitter=0.12)
    tree.blob((0.35, 1.25, -0.2), 0.48, shade(WHITE, 0.9), 0, seed=2, jitter=0.1)
    tree.blob((-0.3, 1.3, 0.25), 0.45, shade(WHITE, 0.85), 0, seed=3, jitter=0.1)
    tree.save()

    palm = Model("PalmTree", slots=("Foliage", "Trunk"))
    for i in range(5):  # the trunk bends, so only the last piece's top is hidden (in the crown)
        palm.prism((0.06 * i * i / 4, i * 0.5, 0), 0.52, 0.14 - 0.012 * i, 0.12 - 0.012 * i, shade(WHITE, 1 - 0.05 * (i % 2)),
                   1, sides=6, hide=("bottom", "top") if i == 4 else ("bottom",), round_sides=False)
    top = (0.25, 2.55, 0)
    for k in range(6):
        a = k * math.pi / 3
        leaf = Matrix.Rotation(a, 4, "Y") @ Matrix.Rotation(math.radians(-25), 4, "Z")
        palm.box((top[0] + 0.55 * math.cos(a), top[1] - 0.1, top[2] - 0.55 * math.sin(a)), (1.2, 0.05, 0.32), WHITE, 0,
                 rotate=leaf, bevel=0.0, hide="-x-y")
    palm.blob(top, 0.16, (0.5, 0.35, 0.2), 1)
    palm.save()

    bush = Model("Bush")
    for i, (x, z, r) in enumerate(((0, 0, 0.45), (0.4, 0.1, 0.35), (-0.35, -0.05, 0.32))):
        bush.blob((x, r * 0.7, z), r, shade(WHITE, 1 - 0.07 * i), seed=i, jitter=0.12, squash=(1, 0.85, 1))
    bush.save()

    rock = Model("Rock")
    rock.blob((0, 0.25, 0), 0.5, WHITE, seed=5, jitter=0.22, squash=(1.2, 0.7, 1))
    rock.blob((0.45, 0.15, 0.2), 0.28, shade(WHITE, 0.9), seed=7, jitter=0.2, squash=(1, 0.7, 1))
    rock.save()

    fence = Model("Fence")  # 4 units long along X
    for x in (-2, -1, 0, 1, 2):
        fence.box((x, 0.45, 0), (0.12, 0.9, 0.12), WHITE, bevel=0.03, hide="-y", round_sides=False)
    for y in (0.35, 0.7):  # the rails end inside the outer posts
        fence.box((0, y, 0), (4.1, 0.1, 0.06), shade(WHITE, 0.9), bevel=0.02, hide="-x+x-y")
    fence.save()

    cloud = Model("Cloud")
    for i, (x, y, r) in enumerate(((0, 0, 1.4), (1.4, -0.2, 1.0), (-1.3, -0.3, 1.0), (0.6, 0.5, 0.9))):
        cloud.blob((x, y, 0), r, shade(WHITE, 1 - 0.04 * i), seed=i + 10, jitter=0.06, squash=(1, 0.7, 0.8))
    cloud.save()

    hill = Model("Hill")  # a wide mound for the horizon, 1 unit high before scaling
    r = bmesh.ops.create_icosphere(hill.bm, subdivisions=2, radius=1.0)
    for i, v in enumerate(r["verts"]):
        v.co.z = max(v.co.z, 0.0)
        v.co *= 1 + 0.08 * math.sin(i * 3.1)
    hill._take(WHITE, 0, Matrix.Rotation(-math.pi / 2, 4, "X"), open_faces=[(0, 0, -1)])  # not its flat bottom
    hill.save()

    barn = Model("Barn", slots=("Walls", "Roof"))
    barn.box((0, 0.9, 0), (2.4, 1.8, 3.0), WHITE, 0, bevel=0.05, hide="-y")
    for s in (-1, 1):
        barn.box((s * 0.68, 2.2, 0), (1.5, 0.12, 3.2), WHITE, 1, rotate=Matrix.Rotation(math.radians(-s * 35), 4, "Z"),
                 bevel=0.03, hide="-y")
    barn.box((0, 1.95, 0), (1.6, 0.7, 2.9), WHITE, 0, bevel=0.0, hide="-y")
    barn.box((0, 0.7, -1.51), (0.9, 1.3, 0.04), (0.95, 0.95, 0.92), 1, bevel=0.0, hide="+z-y")
    barn.save()

    # A block of the city's edge: slot 1 is the windows, lit at night by an emissive material.
    # A window is a pane just proud of the wall with its sill on top; its sides would be
    # under a pixel.
    for name, floors, width in (("BuildingLow", 3, 3.0), ("BuildingTall", 7, 2.6)):
        b = Model(name, slots=("Walls", "Windows"))
        h = floors * 0.9 + 0.4
        b.box((0, h / 2, 0), (width, h, 2.4), WHITE, 0, bevel=0.06, hide="-y")
        b.box((0, h + 0.1, 0), (width * 0.9, 0.2, 2.1), shade(WHITE, 0.8), 0, bevel=0.04, hide="-y")
        cols = int(width / 0.7)
        for f in range(floors):
            for c in range(cols):
                x = (c - (cols - 1) / 2) * 0.62
                y = 0.7 + f * 0.9
                b.box((x, y, -1.22), (0.34, 0.45, 0.04), WHITE, 1, bevel=0.0, hide="+z-y-x+x")
                b.box((width / 2 + 0.02, y, (c - (cols - 1) / 2) * 0.62 * 2.2 / width), (0.04, 0.45, 0.34), WHITE, 1,
                      bevel=0.0, hide="-x-y-z+z")
        b.save()

    lamp = Model("StreetLamp", slots=("Pole", "Lamp"))
    lamp.prism((0, 0, 0), 2.6, 0.07, 0.05, WHITE, 0, sides=6, hide=("bottom", "top"))
    lamp.box((0.3, 2.6, 0), (0.7, 0.08, 0.12), WHITE, 0, bevel=0.02, hide="-y")
    lamp.box((0.55, 2.5, 0), (0.3, 0.1, 0.22), WHITE, 1, bevel=0.02, hide="-y")
    lamp.save()


def main():
    os.makedirs(OUT, exist_ok=True)
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for level in range(1, len(WINDMILLS) + 1):
        windmill(level)
    for name in CARS:
        car(name)
    car_axle()
    station()
    board("BoardSmall", 3, 3)
    board("BoardLarge", 4, 3)
    pads()
    props()
    keep = {n + ".glb" for n in written}
    for name in os.listdir(OUT):
        if name.endswith(".glb") and name not in keep:
            os.remove(os.path.join(OUT, name))
    print(f"author_models: wrote {len(written)} models", file=sys.stderr)


main()
