"""The toy descriptions refuse typos: each broken description below is refused with a line naming the
file, the line, the piece and the key, and the shipped ones all pass."""

import copy
import json
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import descriptions  # noqa: E402

DUCK = json.loads((ROOT / "tools/toys/duck.json").read_text(encoding="utf-8"))


def broken(change):
    desc = copy.deepcopy(DUCK)
    change(desc)
    return desc


def rename(obj, old, new):
    obj[new] = obj.pop(old)


# (what is wrong, the change, what the one line must hold)
CASES = [
    ("a misspelt optional key of a piece", lambda d: rename(d["pieces"][0], "ringScale", "ringscale"),
     ["pieces[0] 'Body'", "unknown key 'ringscale'", "did you mean 'ringScale'"]),
    ("a misspelt required key of a piece", lambda d: rename(d["pieces"][1], "collider", "colider"),
     ["pieces[1] 'Head'", "unknown key 'colider'", "did you mean 'collider'"]),
    ("a required key left out", lambda d: d["pieces"][1].pop("collider"), ["pieces[1] 'Head'", "missing key 'collider'"]),
    ("a misspelt list of details", lambda d: rename(d["pieces"][2], "details", "detials"),
     ["pieces[2] 'Beak'", "unknown key 'detials'", "did you mean 'details'"]),
    ("a misspelt key of a detail", lambda d: rename(d["pieces"][0]["details"][0], "rot", "rotation"),
     ["pieces[0] 'Body'/details[0] 'Tail'", "unknown key 'rotation'"]),
    ("a misspelt size of a shape", lambda d: rename(d["pieces"][1]["mesh"], "radius", "raduis"),
     ["pieces[1] 'Head'/mesh", "unknown key 'raduis'", "did you mean 'radius'"]),
    ("an unknown shape", lambda d: d["pieces"][2]["mesh"].update(shape="cube"),
     ["pieces[2] 'Beak'/mesh/shape", "'cube'"]),
    ("a bevel on a ball", lambda d: d["pieces"][0]["mesh"].update(bevel=1),
     ["pieces[0] 'Body'/mesh", "unknown key 'bevel'"]),
    ("a missing top-level key", lambda d: d.pop("limits"), ["missing key 'limits'"]),
    ("a misspelt top-level key", lambda d: rename(d, "focus", "fokus"), ["unknown key 'fokus'"]),
    ("a misspelt setting", lambda d: d.update(settings={"lokesspeed": 300}),
     ["settings", "unknown key 'lokesspeed'", "did you mean 'lokesSpeed'"]),
    ("a limit that is no number", lambda d: d["limits"].update(gold="4"), ["limits/gold", "'4'"]),
    ("a colour without its hash", lambda d: d["materials"].update(body="FFD21FFF"), ["materials/body"]),
    ("a material the toy lacks", lambda d: d["pieces"][1].update(material="gold"),
     ["pieces[1] 'Head'", "material 'gold' is not one of the toy's materials"]),
    ("a piece without a material", lambda d: d["pieces"][1].pop("material"),
     ["pieces[1] 'Head'", "missing key 'material'"]),
    ("two pieces of one name", lambda d: d["pieces"][2].update(name="Head"), ["pieces", "'Head'"]),
    ("two details of one name", lambda d: d["pieces"][1]["details"][1].update(name="EyeLeft"),
     ["pieces[1] 'Head'/details", "'EyeLeft'"]),
    ("a name unlike its file", lambda d: d.update(name="goose"), ["name", "duck.json"]),
]


class RefusedDescriptions(unittest.TestCase):
    def test_each_fault_is_one_line_naming_file_piece_and_key(self):
        for what, change, expected in CASES:
            with self.subTest(what):
                text = json.dumps(broken(change), indent=2)
                with self.assertRaises(descriptions.DescriptionError) as refused:
                    descriptions.check("tools/toys/duck.json", text)
                lines = refused.exception.lines
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("tools/toys/duck.json:"), lines[0])
                for part in expected:
                    self.assertIn(part, lines[0])

    def test_the_line_number_is_the_line_of_the_misspelt_key(self):
        desc = broken(lambda d: rename(d["pieces"][2], "ringScale", "ringscale"))
        text = json.dumps(desc, indent=2)
        with self.assertRaises(descriptions.DescriptionError) as refused:
            descriptions.check("tools/toys/duck.json", text)
        number = int(refused.exception.lines[0].split(":")[1])
        self.assertIn('"ringscale"', text.splitlines()[number - 1])

    def test_every_fault_of_a_file_is_named_at_once(self):
        desc = broken(lambda d: (rename(d["pieces"][0], "ringScale", "ringscale"), d.pop("balloons")))
        with self.assertRaises(descriptions.DescriptionError) as refused:
            descriptions.check("tools/toys/duck.json", json.dumps(desc, indent=2))
        self.assertEqual(len(refused.exception.lines), 2)

    def test_a_file_that_is_no_json_names_its_line(self):
        with self.assertRaises(descriptions.DescriptionError) as refused:
            descriptions.check("tools/toys/duck.json", '{\n  "name": "duck",\n  "limits": }\n')
        self.assertTrue(refused.exception.lines[0].startswith("tools/toys/duck.json:3: not JSON"))


class ShippedDescriptions(unittest.TestCase):
    def test_every_shipped_description_passes(self):
        for path in sorted((ROOT / "tools/toys").glob("*.json")):
            with self.subTest(path.name):
                descriptions.check(path.relative_to(ROOT), path.read_text(encoding="utf-8"))


if __name__ == "__main__":
    unittest.main()
