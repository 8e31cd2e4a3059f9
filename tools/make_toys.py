#!/usr/bin/env python3
"""Builds the toy models of assets/Jatekok/ from the short descriptions in tools/toys/.

A toy's pieces are described once; the model file holds each piece twice (the model piece that stays
in the assembled toy and the free-standing copy on the ring), so both are written from the one
description, together with the toy's materials. A description is checked against tools/toy.schema.json
first: a misspelt or missing key refuses it, naming the file, the piece and the key.
"""

import argparse
import json
import sys
from pathlib import Path

import descriptions
import glb

ASSETS = Path("assets")

# What every toy shares unless its description says otherwise.
DEFAULTS = {
    "highlight": ["materials/highlight.json"],
    "highlightDetail": "materials/highlight_detail.json",
    "startColor": "#2F5BFF90",
    "endColor": "#FF6A00D8",
    "ColorSpeed": 0.8,
    "lokesSpeed": 400,
    "Foktavolsag": 30,
    "sugar": 50,
    "horizontalSpeed": 6,
    "popUp": "timelines/toy_popUp.json",
    "finish": "timelines/toy_finish.json",
    "ringY": 10,
    "ringScale": 0.8,
    "beginScale": 1,
    "balloonRadius": 2.5,
}

# The check bar stands straight in front of the ring centre (180 degrees); the slots are spread
# evenly around it, so a fresh toy shows its pieces to either side of the bar.
BAR_ANGLE = 180


def start_angle(count, spacing):
    return BAR_ANGLE + spacing * (count + 1) / 2


def material_path(toy, name):
    """A material of the toy's own folder by its short name, or a path under assets/ as it is."""
    return name if "/" in name else f"materials/{toy}/{name}.json"


def bevelled(mesh):
    """The rounded shape a mesh with a bevel stands for, made here and written into the toy's .glb."""
    if mesh["shape"] == "box":
        return glb.rounded_box(mesh.get("size", [1, 1, 1]), mesh["bevel"])
    return glb.rounded_cylinder(mesh.get("radius", 0.5), mesh.get("height", 1), mesh["bevel"])


def mesh_file(toy):
    return f"meshes/{toy}.glb"


def bevel_name(mesh):
    """The name of a bevelled shape in the toy's .glb, made of its sizes, so that parts of one shape
    (the wheels of a car) share one mesh: "box 20x4x10 bevel 1.2"."""
    if mesh["shape"] == "box":
        sizes = mesh.get("size", [1, 1, 1])
    else:
        sizes = [mesh.get("radius", 0.5), mesh.get("height", 1)]
    return f"{mesh['shape']} {'x'.join(f'{v:g}' for v in sizes)} bevel {mesh['bevel']:g}"


def renderer(toy, part):
    """A part's renderer. A bevelled shape is drawn from the toy's own .glb; a part whose mesh comes
    from a modelled file and names no material wears the file's colour."""
    mesh = part["mesh"]
    if "bevel" in mesh:
        mesh = {"file": mesh_file(toy), "mesh": bevel_name(mesh)}
    out = {"type": "Renderer", "mesh": mesh}
    if "material" in part:
        out["material"] = material_path(toy, part["material"])
    return out


def bevelled_meshes(desc):
    """Every bevelled shape of the toy, by its name in the toy's .glb."""
    out = {}
    for piece in desc["pieces"]:
        for part in [piece] + piece.get("details", []):
            if "bevel" in part["mesh"]:
                out[bevel_name(part["mesh"])] = bevelled(part["mesh"])
    return out


def placed(name, part, extra=None):
    obj = {"name": name, "localPosition": part.get("at", [0, 0, 0])}
    if "rot" in part:
        obj["localRotation"] = part["rot"]
    if extra:
        obj.update(extra)
    return obj


def details(toy, piece):
    out = []
    for d in piece.get("details", []):
        obj = placed(d["name"], d)
        obj["components"] = [renderer(toy, d)]
        out.append(obj)
    return out


def model_piece(toy, piece):
    obj = placed(piece["name"], piece)
    obj["components"] = [renderer(toy, piece), {"type": "TimelinePlayer", "playOnAwake": False}]
    obj["children"] = details(toy, piece)
    return obj


def ring_piece(toy, piece):
    # Ring pieces stand upright at the ring centre until the scatter puts them on their slots.
    obj = {"name": "Ring" + piece["name"], "localPosition": [0, 0, 0]}
    obj["components"] = [renderer(toy, piece), {"type": "SphereCollider", "radius": piece["collider"]}]
    obj["children"] = details(toy, piece)
    return obj


def balloons(toy, desc, radius):
    children = []
    for b in desc["balloons"]:
        part = {"mesh": {"shape": "sphere", "radius": b.get("radius", radius)}, "material": b["material"]}
        obj = placed(b["name"], b)
        obj["components"] = [renderer(toy, part)]
        children.append(obj)
    return {"name": "Balloons", "localPosition": [0, 0, 0], "active": False, "components": [],
            "children": children}


def board(name, desc, s):
    pieces = desc["pieces"]
    ring = lambda key, default: [p.get(key, default) for p in pieces]
    return {
        "type": "ContainerController",
        "MentesName": name,
        "bronzeTime": desc["limits"]["bronze"],
        "silverTime": desc["limits"]["silver"],
        "goldTime": desc["limits"]["gold"],
        "szetszortJatekdarabok": [f"{name}/RingCenter/Ring{p['name']}" for p in pieces],
        "eredetiJatekDarabok": [f"{name}/Model/{p['name']}" for p in pieces],
        "atlatszoMaterial": s["highlight"],
        "secondAtlatszoMaterial": s["highlightDetail"],
        "yPos": ring("ringY", s["ringY"]),
        "Allscale": ring("ringScale", s["ringScale"]),
        "beginScale": ring("beginScale", s["beginScale"]),
        "Foktavolsag": s["Foktavolsag"],
        "sugar": s["sugar"],
        "startAngle": s.get("startAngle", start_angle(len(pieces), s["Foktavolsag"])),
        "SecondFocus": f"{name}/SecondFocus",
        "startColor": s["startColor"],
        "endColor": s["endColor"],
        "ColorSpeed": s["ColorSpeed"],
        "lokesSpeed": s["lokesSpeed"],
        "popUp": s["popUp"],
        "finishActivate": f"{name}/Balloons",
        "finishDirectorActivate": name,
    }


def build(desc):
    name = desc["name"]
    s = dict(DEFAULTS, **desc.get("settings", {}))
    root = {
        "name": name,
        "tag": "newToy",
        "localPosition": [0, 0, 0],
        "components": [
            board(name, desc, s),
            {"type": "TouchControl", "szetszortJatekokCenter": f"{name}/RingCenter",
             "horizontalSpeed": s["horizontalSpeed"]},
            {"type": "TimelinePlayer", "playableAsset": s["finish"], "playOnAwake": False},
        ],
        "children": [
            {"name": "Model", "localPosition": [0, 0, 0], "components": [],
             "children": [model_piece(name, p) for p in desc["pieces"]]},
            {"name": "RingCenter", "localPosition": [0, 0, 0], "components": [],
             "children": [ring_piece(name, p) for p in desc["pieces"]]},
            {"name": "SecondFocus", "localPosition": desc["focus"], "components": []},
            balloons(name, desc, s["balloonRadius"]),
        ],
    }
    return {"objects": [root]}


def dump(value, indent=0):
    """JSON as the hand-written assets have it: objects one key a line, short lists of numbers inline."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(not isinstance(v, (dict, list)) for v in value) and all(not isinstance(v, str) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [f"{pad}  {dump(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def outputs(desc):
    """Every file a description makes, by path, with its text."""
    name = desc["name"]
    files = {ASSETS / "Jatekok" / f"{name}.json": dump(build(desc)) + "\n"}
    for material, color in desc["materials"].items():
        files[ASSETS / "materials" / name / f"{material}.json"] = json.dumps({"colors": {"_BaseColor": color}}) + "\n"
    meshes = bevelled_meshes(desc)
    if meshes:
        files[ASSETS / mesh_file(name)] = glb.write(meshes)
    return files


def as_bytes(content):
    return content if isinstance(content, bytes) else content.encode("utf-8")


def arguments(argv):
    parser = argparse.ArgumentParser(
        prog="tools/make_toys.py",
        description="Writes the toy models of assets/Jatekok/ and their materials from the descriptions "
                    "in tools/toys/. Run from the repository root.")
    parser.add_argument("names", nargs="*", metavar="NAME",
                        help="only these toys (the names of their descriptions); every toy when none is given")
    parser.add_argument("--verify", action="store_true",
                        help="write nothing; say which generated files differ from their descriptions "
                             "(exit status 1 when any do)")
    args = parser.parse_args(argv)
    known = {path.stem for path in descriptions.all_paths()}
    unknown = [name for name in args.names if name not in known]
    if unknown:
        parser.error(f"no description tools/toys/{unknown[0]}.json (the toys are: {', '.join(sorted(known))})")
    return args


def main(argv):
    args = arguments(argv)
    stale = []
    refused = []
    for path in descriptions.all_paths():
        if args.names and path.stem not in args.names:
            continue
        try:
            desc = descriptions.load(path)
        except descriptions.DescriptionError as e:
            refused += e.lines
            continue
        for out, text in outputs(desc).items():
            if args.verify:
                if not out.exists() or out.read_bytes() != as_bytes(text):
                    stale.append(f"{out}: differs from {path}; run python3 tools/make_toys.py {desc['name']}")
                continue
            out.parent.mkdir(parents=True, exist_ok=True)
            out.write_bytes(as_bytes(text))
    for line in refused + stale:
        print(line, file=sys.stderr if line in refused else sys.stdout)
    return 1 if refused or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
