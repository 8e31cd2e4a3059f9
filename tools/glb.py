"""Writes meshes as a glTF 2.0 binary (.glb), and makes the rounded shapes the toy descriptions ask for.

The shapes are made in the format's own space (right-handed, +y up, triangles counter-clockwise seen
from outside), with smooth normals; the game turns them into its own space when it reads the file.
Only the standard library is used, and the same meshes always give the same bytes.
"""

import json
import math
import struct

ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
TRIANGLES = 4

# Steps along a rounded edge (a quarter circle) and around a cylinder: enough that the highlight runs
# smoothly along an edge at the sizes a toy is seen, few enough to stay cheap on a software renderer.
EDGE_STEPS = 4
AROUND = 24


class Mesh:
    """Vertices (position, normal, uv) and triangles, every triangle facing the way its normals do."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.triangles = []

    def vertex(self, position, normal, uv):
        self.positions.append(tuple(float(c) for c in position))
        self.normals.append(_unit(normal))
        self.uvs.append((float(uv[0]), float(uv[1])))
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        """Adds a, b, c turned so that they face the way their normals point; a squeezed one is dropped."""
        pa, pb, pc = (self.positions[i] for i in (a, b, c))
        face = _cross(_sub(pb, pa), _sub(pc, pa))
        if _dot(face, face) < 1e-14:
            return
        normal = tuple(sum(self.normals[i][k] for i in (a, b, c)) for k in range(3))
        self.triangles.append((a, b, c) if _dot(face, normal) >= 0 else (a, c, b))

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)


def _sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(v):
    length = math.sqrt(_dot(v, v))
    return tuple(float(c) / length for c in v)


def _round(x):
    # Rounded so that the same shape gives the same bytes whatever the platform's last bits do.
    return round(x, 6) + 0.0


def rounded_box(size, bevel):
    """A box of `size` whose edges and corners are rounded with radius `bevel`: a ball of that radius
    swept over the inner box. The ball's grid is split at its axes, and the split rows and columns,
    stretched over the inner box, make the flat faces."""
    half = [s / 2 - bevel for s in size]
    if min(half) <= 0:
        raise ValueError(f"a bevel of {bevel} needs every size above {2 * bevel}")
    mesh = Mesh()
    steps = EDGE_STEPS
    grid = []
    for j in range(2 * (steps + 1)):
        hemisphere = -1 if j <= steps else 1
        k = j if j <= steps else j - (steps + 1)
        lat = (-math.pi / 2 + k * math.pi / 2 / steps) if hemisphere < 0 else k * math.pi / 2 / steps
        row = []
        for i in range(4 * (steps + 1)):
            quadrant, m = divmod(i, steps + 1)
            lon = (quadrant + m / steps) * math.pi / 2
            d = (math.cos(lat) * math.cos(lon), math.sin(lat), math.cos(lat) * math.sin(lon))
            sx = 1 if quadrant in (0, 3) else -1
            sz = 1 if quadrant in (0, 1) else -1
            p = (sx * half[0] + bevel * d[0], hemisphere * half[1] + bevel * d[1], sz * half[2] + bevel * d[2])
            uv = (i / (4 * (steps + 1) - 1), j / (2 * (steps + 1) - 1))
            row.append(mesh.vertex([_round(c) for c in p], d, uv))
        grid.append(row)
    columns = len(grid[0])
    for j in range(len(grid) - 1):
        for i in range(columns):
            n = (i + 1) % columns
            mesh.quad(grid[j][i], grid[j][n], grid[j + 1][n], grid[j + 1][i])
    # The top and bottom faces: the four corners where the poles of the quadrants stand.
    for row, normal in ((grid[-1], (0, 1, 0)), (grid[0], (0, -1, 0))):
        corners = [mesh.vertex(mesh.positions[row[q * (steps + 1)]], normal, (0.5, 0.5)) for q in range(4)]
        mesh.quad(*corners)
    return mesh


def rounded_cylinder(radius, height, bevel):
    """A cylinder upright along y whose two rims are rounded with radius `bevel`."""
    if bevel >= radius or 2 * bevel >= height:
        raise ValueError(f"a bevel of {bevel} needs a radius above it and a height above {2 * bevel}")
    half = height / 2
    # The profile from the bottom centre out, up the side and in to the top centre: (distance from
    # the axis, height, normal out, normal up).
    profile = [(0.0, -half, 0.0, -1.0)]
    for k in range(EDGE_STEPS + 1):
        a = -math.pi / 2 + k * math.pi / 2 / EDGE_STEPS
        profile.append((radius - bevel + bevel * math.cos(a), -half + bevel + bevel * math.sin(a),
                        math.cos(a), math.sin(a)))
    for k in range(EDGE_STEPS + 1):
        a = k * math.pi / 2 / EDGE_STEPS
        profile.append((radius - bevel + bevel * math.cos(a), half - bevel + bevel * math.sin(a),
                        math.cos(a), math.sin(a)))
    profile.append((0.0, half, 0.0, 1.0))
    mesh = Mesh()
    rings = []
    for j, (r, y, nr, ny) in enumerate(profile):
        ring = []
        for i in range(AROUND + 1):
            a = 2 * math.pi * (i % AROUND) / AROUND
            c, s = math.cos(a), math.sin(a)
            normal = (nr * c, ny, nr * s) if (nr or ny) else (0, 1, 0)
            ring.append(mesh.vertex((_round(r * c), _round(y), _round(r * s)), normal,
                                    (i / AROUND, j / (len(profile) - 1))))
        rings.append(ring)
    for j in range(len(rings) - 1):
        for i in range(AROUND):
            mesh.quad(rings[j][i], rings[j][i + 1], rings[j + 1][i + 1], rings[j + 1][i])
    return mesh


def write(meshes):
    """The bytes of a .glb holding `meshes` ({name: Mesh}), each a node of the one scene."""
    binary = bytearray()
    views, accessors, gltf_meshes, nodes = [], [], [], []

    def add_view(data, target):
        while len(binary) % 4:
            binary.append(0)
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data), "target": target})
        binary.extend(data)
        return len(views) - 1

    def add_accessor(view, component, count, kind, extra=None):
        accessor = {"bufferView": view, "componentType": component, "count": count, "type": kind}
        accessor.update(extra or {})
        accessors.append(accessor)
        return len(accessors) - 1

    for name, mesh in sorted(meshes.items()):
        count = len(mesh.positions)
        position = add_view(b"".join(struct.pack("<3f", *p) for p in mesh.positions), ARRAY_BUFFER)
        floats = [struct.unpack("<3f", struct.pack("<3f", *p)) for p in mesh.positions]
        bounds = {"min": [min(p[k] for p in floats) for k in range(3)],
                  "max": [max(p[k] for p in floats) for k in range(3)]}
        attributes = {
            "POSITION": add_accessor(position, FLOAT, count, "VEC3", bounds),
            "NORMAL": add_accessor(add_view(b"".join(struct.pack("<3f", *n) for n in mesh.normals), ARRAY_BUFFER),
                                   FLOAT, count, "VEC3"),
            "TEXCOORD_0": add_accessor(add_view(b"".join(struct.pack("<2f", *uv) for uv in mesh.uvs),
                                                ARRAY_BUFFER), FLOAT, count, "VEC2"),
        }
        wide = count > 65535
        flat = [i for t in mesh.triangles for i in t]
        data = struct.pack(f"<{len(flat)}{'I' if wide else 'H'}", *flat)
        indices = add_accessor(add_view(data, ELEMENT_ARRAY_BUFFER), UNSIGNED_INT if wide else UNSIGNED_SHORT,
                               len(flat), "SCALAR")
        gltf_meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": indices,
                                                          "mode": TRIANGLES}]})
        nodes.append({"name": name, "mesh": len(gltf_meshes) - 1})
    while len(binary) % 4:
        binary.append(0)
    document = {
        "asset": {"version": "2.0", "generator": "toyring tools/make_toys.py"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "meshes": gltf_meshes,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(binary)}],
    }
    text = json.dumps(document, separators=(",", ":"), sort_keys=True).encode("utf-8")
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(binary), b"BIN\0") + bytes(binary))
