"""Reads the toy descriptions of tools/toys/ and refuses one that does not follow tools/toy.schema.json.

Each refusal is one line naming the file, its line, the piece (or detail, balloon ...) and the key, so
that a misspelt optional key is not dropped in silence and a missing one is not a KeyError:
    tools/toys/crane.json:14: pieces[2] 'Hook': unknown key 'detials' (did you mean 'details'?)
"""

import difflib
import json
import re
from pathlib import Path

import jsonschema

TOOLS = Path(__file__).resolve().parent
SCHEMA_FILE = TOOLS / "toy.schema.json"
DESCRIPTIONS = Path("tools/toys")


class DescriptionError(Exception):
    """The lines that say what is wrong with one description."""

    def __init__(self, lines):
        super().__init__("\n".join(lines))
        self.lines = lines


def schema():
    return json.loads(SCHEMA_FILE.read_text(encoding="utf-8"))


def _place(desc, path):
    """pieces[2] 'Hook'/details[0] 'Tail' for a path into the description, named where it has names."""
    parts = []
    value = desc
    for step in path:
        value = _step(value, step)
        if isinstance(step, int):
            named = value.get("name") if isinstance(value, dict) else None
            parts[-1] += f"[{step}]" + (f" '{named}'" if isinstance(named, str) else "")
        else:
            parts.append(step)
    return "/".join(parts)


def _allowed(error):
    """The keys the schema allows where an unknown key was found."""
    properties = error.schema.get("properties", {})
    return [k for k in properties if k != "$schema"]


def _lines_of(error, desc):
    """(key, text) for each fault of a schema error: the key whose line shows the fault, or None where
    the fault is what is missing from an object (its own line shows it), and the text without the file."""
    where = _place(desc, list(error.absolute_path))
    prefix = f"{where}: " if where else ""
    if error.validator == "additionalProperties" and error.validator_value is False:
        extra = sorted(set(error.instance) - set(error.schema.get("properties", {})))
        out = []
        for key in extra:
            near = difflib.get_close_matches(key, _allowed(error), n=1)
            hint = f" (did you mean '{near[0]}'?)" if near else f" (allowed: {', '.join(_allowed(error))})"
            out.append((key, f"{prefix}unknown key '{key}'{hint}", ("meant", near[0] if near else None)))
        return out
    if error.validator == "required":
        key = re.match(r"'([^']*)'", error.message)
        name = key.group(1) if key else error.message
        return [(None, f"{prefix}missing key '{name}'", ("missing", name))]
    key = error.absolute_path[-1] if error.absolute_path else None
    return [(key if isinstance(key, str) else None, f"{prefix}{error.message}", (None, None))]


def _step(value, step):
    """The value one step down a path, or None where the path leaves the description."""
    if isinstance(value, dict) and isinstance(step, str):
        return value.get(step)
    if isinstance(value, list) and isinstance(step, int) and step < len(value):
        return value[step]
    return None


def _line_number(text, desc, path, key):
    """The line of the file where the fault is: the key's own line where it can be told, else the line
    of the nearest named object on the way there."""
    lines = text.splitlines()
    start = 0
    value = desc
    for step in path:
        value = _step(value, step)
        if isinstance(value, dict) and isinstance(value.get("name"), str):
            pattern = re.compile(r'"name"\s*:\s*' + re.escape(json.dumps(value["name"])))
            start = next((i for i in range(start, len(lines)) if pattern.search(lines[i])), start)
    if key:
        pattern = re.compile(re.escape(json.dumps(key)) + r"\s*:")
        found = next((i for i in range(start, len(lines)) if pattern.search(lines[i])), None)
        if found is not None:
            return found + 1
    return start + 1


def check(path, text):
    """The description in `text` (read from `path`), checked; raises DescriptionError naming each fault."""
    try:
        desc = json.loads(text)
    except json.JSONDecodeError as e:
        raise DescriptionError([f"{path}:{e.lineno}: not JSON: {e.msg}"])
    validator = jsonschema.Draft202012Validator(schema())
    found = []
    for error in validator.iter_errors(desc):
        for key, line, (kind, name) in _lines_of(error, desc):
            found.append((tuple(error.absolute_path), key, line, kind, name))
    # A misspelt required key is both unknown and missing: the line that says what it was meant to be
    # is enough.
    meant = {(where, name) for where, _, _, kind, name in found if kind == "meant"}
    faults = []
    for where, key, line, kind, name in found:
        if kind == "missing" and (where, name) in meant:
            continue
        number = _line_number(text, desc, list(where), key)
        faults.append((number, f"{path}:{number}: {line}"))
    if faults:
        raise DescriptionError([line for _, line in sorted(faults)])
    faults = _meaning(path, desc)
    if faults:
        raise DescriptionError(faults)
    return desc


def _twice(names):
    return sorted({n for n in names if names.count(n) > 1})


def _meaning(path, desc):
    """What the schema cannot say: names that must agree with the file and with one another, and
    materials that must be the toy's own."""
    faults = []
    if desc["name"] != Path(path).stem:
        faults.append(f"{path}: name: the toy is named '{desc['name']}'; the file must be {desc['name']}.json")
    for group in ("pieces", "balloons"):
        for name in _twice([p["name"] for p in desc[group]]):
            faults.append(f"{path}: {group}: two are named '{name}'; each needs a name of its own")

    def material(where, part, optional):
        name = part.get("material")
        if name is None and not optional:
            faults.append(f"{path}: {where}: missing key 'material' (only a mesh from a .glb file may leave it out)")
        elif name is not None and "/" not in name and name not in desc["materials"]:
            faults.append(f"{path}: {where}: material '{name}' is not one of the toy's materials")

    for i, piece in enumerate(desc["pieces"]):
        where = f"pieces[{i}] '{piece['name']}'"
        material(where, piece, "file" in piece["mesh"])
        details = piece.get("details", [])
        for name in _twice([d["name"] for d in details]):
            faults.append(f"{path}: {where}/details: two are named '{name}'")
        for j, detail in enumerate(details):
            material(f"{where}/details[{j}] '{detail['name']}'", detail, "file" in detail["mesh"])
    for i, balloon in enumerate(desc["balloons"]):
        material(f"balloons[{i}] '{balloon['name']}'", balloon, False)
    return faults


def load(path):
    return check(path, Path(path).read_text(encoding="utf-8"))


def all_paths():
    return sorted(DESCRIPTIONS.glob("*.json"))
