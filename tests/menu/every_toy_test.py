#!/usr/bin/env python3
"""A player who has never seen the toys before finishes every toy of the shipped catalogue, choosing each
from its category's list in the menu, and must earn a medal with each.

The player keeps the first-try pace that the grade limits are measured at (tools/measure_limits.py:
1.5 s to find each piece, one wrong piece per toy), so a toy whose limits are too tight for a first try,
whose list does not open, or whose pieces cannot be sent, fails here. The headless clock runs in frames
of 1/30 s: the same pace in half the frames.
    every_toy_test.py --game build/dev/src/app/toyring
"""

import argparse
import json
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import catalogue  # noqa: E402
import measure_limits as player  # noqa: E402

MENU_OPEN = "MenuOpenCanvas/KnotMenuOpenButton"
BACK = "MenuCanvas/MenuPanel/BackButton"
BACK_TO_TOY = "MenuCanvas/MenuPanel/BackToKnotButton"
REVIEWS = "ReviewsButton"
MEDALS = ("bronze", "silver", "gold")
FPS = 30


def menu_list(game):
    return game.run("get KnotMenu KnotMenuControl buttons")["buttons"]


def choose(game, category, model):
    """Opens the menu, the category's list and the toy's button, and goes back to the toy, as a player taps."""
    game.run(f"press {MENU_OPEN}")
    game.run(f"step {FPS // 2}")
    # The menu opens on the list it showed last: back to the categories first.
    if not menu_list(game)[-1].endswith("/" + REVIEWS):
        game.run(f"press {BACK}")
        game.run("step 1")
    game.run(f'press "{menu_list(game)[category]}"')
    game.run("step 1")
    buttons = [b for b in menu_list(game) if b.rsplit("/", 1)[-1] == model]
    if not buttons:
        raise AssertionError(f"{model} is not in the list of category {category}")
    game.run(f'press "{buttons[0]}"')
    game.run(f"step {FPS // 6}")
    # Choosing the toy already in the room goes straight back to it; another one leaves the menu open.
    if game.run("get GameController GameController knotmenuopen")["knotmenuopen"]:
        game.run(f"press {BACK_TO_TOY}")
    game.run(f"step {FPS // 2}")
    if game.run("find newToy")["path"] != model:
        raise AssertionError(f"choosing {model} from the menu did not bring it into the room")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args(argv)
    listed = json.loads((ROOT / catalogue.CATALOGUE).read_text(encoding="utf-8"))
    failures = []
    medals = 0
    with tempfile.TemporaryDirectory() as data:
        game = player.Game(1, data, binary=args.game, fps=FPS)
        game.run("step 3")
        for category, (prefix, pieces) in enumerate(catalogue.CATEGORIES):
            models = listed[prefix + "Prefab_name"]
            if len(models) < 5:
                failures.append(f"the {pieces}-piece list offers {len(models)} toys, fewer than five")
            for model in models:
                try:
                    choose(game, category, model)
                    player.assemble(game, model, pieces, player.PACES["first"])
                except (AssertionError, RuntimeError) as error:
                    failures.append(f"{model}: {error}")
                    continue
                prefs = game.run("prefs")["prefs"]
                grade = prefs.get(model + "osztalyzat", "")
                if prefs.get(model + "kirakva") != "kirakva" or grade not in MEDALS:
                    failures.append(f"{model}: finished in {prefs.get(model + 'bestTime')} s with "
                                    f"'{grade or 'no medal'}'")
                else:
                    medals += 1
        game.close()
    for line in failures:
        print(line)
    print(f"{medals} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
