#!/usr/bin/env python3
"""Draws the pictures of the room's appearance sub-menu: the day and night icons of the look button.

Run from the repository root: python3 tools/make_scene_assets.py
"""

import argparse
import math
from pathlib import Path

from pictures import write_png

SIZE = 128


def disc(x, y, cx, cy, r):
    """Coverage of a pixel by a disc, softened over one pixel so the edge is not jagged."""
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return max(0.0, min(1.0, r - d + 0.5))


def sun(x, y):
    c = SIZE / 2
    body = disc(x, y, c, c, SIZE * 0.26)
    angle = math.atan2(y + 0.5 - c, x + 0.5 - c)
    ring = disc(x, y, c, c, SIZE * 0.46) - disc(x, y, c, c, SIZE * 0.34)
    rays = ring * (1.0 if math.cos(angle * 8) > 0.3 else 0.0)
    a = max(body, rays)
    return (255, 196, 40, int(a * 255))


def moon(x, y):
    c = SIZE / 2
    a = max(0.0, disc(x, y, c, c, SIZE * 0.36) - disc(x, y, c + SIZE * 0.18, c - SIZE * 0.12, SIZE * 0.30))
    return (220, 228, 255, int(a * 255))


def main():
    argparse.ArgumentParser(prog="tools/make_scene_assets.py",
                            description="Draws the day and night icons of the look button into "
                                        "assets/sprites/scene/. Run from the repository root.").parse_args()
    out = Path("assets/sprites/scene")
    write_png(out / "day.png", SIZE, SIZE, sun)
    write_png(out / "night.png", SIZE, SIZE, moon)


if __name__ == "__main__":
    main()
