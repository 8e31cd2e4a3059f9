#!/usr/bin/env python3
"""Renders the list picture of every toy of the catalogue with the game itself, into assets/JatekKepek/.

Each picture gets its record beside it (NAME.source.json), which `toyring --check` compares with the toy
as it is now. Run from the repository root after changing a toy:
    python3 tools/render_pictures.py            every toy of the catalogue
    python3 tools/render_pictures.py car boat   only these models
No display is needed: the window opens on SDL's offscreen driver.
"""

import argparse
import os
import subprocess
import sys
from pathlib import Path

import catalogue

PICTURES = Path("assets/JatekKepek")
BINARY = Path("build/dev/src/app/toyring")


def main(argv):
    parser = argparse.ArgumentParser(
        prog="tools/render_pictures.py",
        description="Builds the game (dev preset) and renders the list pictures of the catalogue's toys "
                    "into assets/JatekKepek/, each with its record NAME.source.json. Run from the "
                    "repository root; no display is needed.")
    parser.add_argument("names", nargs="*", metavar="NAME", help="only these toys; every toy when none is given")
    args = parser.parse_args(argv)
    catalogue.refuse_unknown(parser, args.names)
    # The build also copies the assets beside the game, which is where it reads them (and its font) from.
    subprocess.run(["cmake", "--preset", "dev"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "dev", "--target", "toyring"], check=True,
                   stdout=subprocess.DEVNULL)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    failed = 0
    data = Path("build/dev/picture-data")
    for model, picture, _ in catalogue.toys():
        if args.names and model not in args.names:
            continue
        out = PICTURES / f"{picture}.png"
        result = subprocess.run([str(BINARY), "--data-dir", str(data), "--render-picture", model, str(out)], env=env)
        print(f"{out}: {'rendered' if result.returncode == 0 else 'FAILED'}")
        failed += result.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
