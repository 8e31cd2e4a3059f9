#!/usr/bin/env python3
"""Follows docs/authoring.md's "Add a toy" on a copy of the checkout's assets and tools: a new
three-piece toy is described, built, listed, named in every language, drawn, checked and then played
through the console to a medal. Any step that fails fails the test with its output.

    python3 tests/tools/add_toy_test.py --game build/dev/src/app/toyring
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import measure_limits  # noqa: E402

TOY = "mushroom"


def run(command, cwd, **kwargs):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def describe(work):
    """Step 1: a copy of the duck, made a mushroom of a stem, a cap and a spot."""
    desc = json.loads((work / "tools/toys/duck.json").read_text(encoding="utf-8"))
    desc.update({
        "$schema": "../toy.schema.json",
        "name": TOY,
        "materials": {"stem": "#F4EBD9FF", "cap": "#D9302BFF", "spot": "#FFFFFFFF"},
        "focus": [0, 9, 0],
        "pieces": [
            {"name": "Stem", "at": [0, 5, 0], "mesh": {"shape": "cylinder", "radius": 3, "height": 10, "bevel": 0.8},
             "material": "stem", "collider": 5, "ringScale": 0.7},
            {"name": "Cap", "at": [0, 12, 0], "mesh": {"shape": "sphere", "radius": 7}, "material": "cap",
             "collider": 6, "ringScale": 0.6},
            {"name": "Spot", "at": [3, 17.5, 0], "mesh": {"shape": "sphere", "radius": 1.6}, "material": "spot",
             "collider": 3, "ringScale": 1.6},
        ],
    })
    (work / f"tools/toys/{TOY}.json").write_text(json.dumps(desc, indent=2) + "\n", encoding="utf-8")


def list_it(work):
    """Step 3: the catalogue and every language table."""
    path = work / "assets/catalogue/FishingKnots.json"
    catalogue = json.loads(path.read_text(encoding="utf-8"))
    for key, value in (("Name", "Mushroom"), ("Prefab_name", TOY), ("Texture_name", TOY)):
        catalogue["Three" + key].append(value)
    path.write_text(json.dumps(catalogue, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
    for table in sorted((work / "assets/lang").glob("*.json")):
        texts = json.loads(table.read_text(encoding="utf-8"))
        texts[f"toy.{TOY}"] = "Mushroom"
        texts[f"about.{TOY}"] = "A toadstool of three pieces."
        table.write_text(json.dumps(texts, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


class Console:
    fps = 60  # the headless frame time, as measure_limits.py plays it

    def __init__(self, game, assets, data):
        self.p = subprocess.Popen([game, "--headless", "--console", "--seed", "3", "--assets", assets,
                                   "--data-dir", data, "--toy", TOY],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, bufsize=1)

    def run(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        reply = json.loads(self.p.stdout.readline())
        if "error" in reply:
            sys.exit(f"{line}: {reply['error']}")
        return reply


def play(game, assets):
    """Plays the new toy at the quick pace, as the limits are measured, and gives its grade."""
    with tempfile.TemporaryDirectory() as data:
        console = Console(game, assets, data)
        console.run("step 60")
        measure_limits.assemble(console, TOY, 3, measure_limits.PACES["quick"])
        prefs = console.run("prefs")["prefs"]
        console.run("quit")
        console.p.wait()
        return prefs.get(TOY + "osztalyzat", "")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the toyring program to follow the guide with")
    game = str(Path(parser.parse_args(argv).game).resolve())
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        shutil.copytree(ROOT / "assets", work / "assets")
        shutil.copytree(ROOT / "tools", work / "tools", ignore=shutil.ignore_patterns("node_modules", "__pycache__"))
        describe(work)
        run([sys.executable, "tools/make_toys.py", TOY], work)
        list_it(work)
        # The picture is drawn by Mesa, whose own allocations LeakSanitizer would report under --asan.
        asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS=asan)
        with tempfile.TemporaryDirectory() as data:
            run([game, "--assets", "assets", "--data-dir", data, "--render-picture", TOY,
                 f"assets/JatekKepek/{TOY}.png"], work, env=env)
        print(run([game, "--check", "--assets", "assets"], work), end="")
        run([sys.executable, "tools/make_toys.py", "--verify"], work)
        grade = play(game, str(work / "assets"))
        if grade not in ("bronze", "silver", "gold"):
            sys.exit(f"the new toy was not finished with a medal (grade '{grade}')")
        print(f"the new toy {TOY} was checked and played to {grade}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
