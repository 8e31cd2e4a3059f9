#!/usr/bin/env python3
"""Draws the menu's pictures: the category pictures, the medals and the mark of a toy assembled
without a medal.

Every picture is drawn here from simple shapes with soft edges, so the files can be made again at any
time and the output is the same bytes on every run. Only the standard library is used:

    tools/make_menu_pictures.py [ASSETS_DIR]

ASSETS_DIR (default: the repository's assets/) gets sprites/menu/. The toys' own pictures in JatekKepek/
are rendered from the toys by tools/render_pictures.py.
"""
import argparse
import math
from pathlib import Path

from pictures import write_png


def coverage(distance):
    """How much of a pixel a shape covers, from the signed distance of its centre to the edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def layered(shapes):
    """A picture of shapes painted in order over a clear background: [(distance(px, py), colour)]."""

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        r = g = b = a = 0.0
        for distance, colour in shapes:
            cover = coverage(distance(px, py)) * colour[3] / 255.0
            if cover <= 0.0:
                continue
            # "Over" compositing with straight alpha.
            out_a = cover + a * (1.0 - cover)
            r = (colour[0] * cover + r * a * (1.0 - cover)) / out_a
            g = (colour[1] * cover + g * a * (1.0 - cover)) / out_a
            b = (colour[2] * cover + b * a * (1.0 - cover)) / out_a
            a = out_a
        return (round(r), round(g), round(b), round(a * 255.0))

    return pixel


# The category pictures: the piece count as dots on a ring, in the category's colour.
CATEGORIES = [
    (3, (232, 94, 80, 255)),
    (5, (240, 170, 50, 255)),
    (7, (90, 190, 110, 255)),
    (10, (70, 150, 230, 255)),
    (13, (160, 100, 220, 255)),
]


def category(pieces, colour, size=128):
    centre = size / 2.0
    ring = size * 0.34
    dot = size * (0.12 if pieces <= 7 else 0.085)
    shapes = [(lambda x, y: circle(x, y, centre, centre, size * 0.47), (255, 255, 255, 235))]
    for k in range(pieces):
        angle = -math.pi / 2.0 + 2.0 * math.pi * k / pieces
        cx = centre + ring * math.cos(angle)
        cy = centre + ring * math.sin(angle)
        shapes.append((lambda x, y, cx=cx, cy=cy: circle(x, y, cx, cy, dot), colour))
    return layered(shapes)


# The medals by grade; "none" is an empty socket, so that every toy button has the same layout.
MEDALS = [
    ("medal_none.png", (200, 200, 205, 110), None),
    ("medal_bronze.png", (205, 127, 50, 255), (150, 86, 30, 255)),
    ("medal_silver.png", (200, 205, 210, 255), (140, 146, 155, 255)),
    ("medal_gold.png", (255, 213, 74, 255), (196, 150, 20, 255)),
]


def medal(fill, rim, size=96):
    centre = size / 2.0
    shapes = []
    if rim is None:
        # A ring only: the place where a medal will be.
        shapes.append((lambda x, y: abs(circle(x, y, centre, centre, size * 0.38)) - size * 0.04, fill))
        return layered(shapes)
    shapes.append((lambda x, y: circle(x, y, centre, centre, size * 0.44), rim))
    shapes.append((lambda x, y: circle(x, y, centre, centre, size * 0.36), fill))
    points = []
    for k in range(10):
        radius = size * (0.22 if k % 2 == 0 else 0.09)
        angle = -math.pi / 2.0 + math.pi * k / 5.0
        points.append((centre + radius * math.cos(angle), centre + radius * math.sin(angle)))

    def star(x, y):
        # Inside test by winding, with a soft edge from the distance to the nearest side.
        inside = False
        nearest = float("inf")
        for i, (ax, ay) in enumerate(points):
            bx, by = points[(i + 1) % len(points)]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
            nearest = min(nearest, math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)))
        return -nearest if inside else nearest

    shapes.append((star, rim))
    return layered(shapes)


def segment(px, py, ax, ay, bx, by, half_width):
    t = max(0.0, min(1.0, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)) - half_width


def assembled(size=96):
    """The mark of a toy put together without a medal: a tick on a small green disc, smaller than a
    medal, so it reads as done but not as won."""
    c = size / 2.0
    w = size * 0.055
    return layered([
        (lambda x, y: circle(x, y, c, c, size * 0.30), (60, 150, 95, 255)),
        (lambda x, y: segment(x, y, c - size * 0.14, c + size * 0.01, c - size * 0.04, c + size * 0.11, w),
         (255, 255, 255, 255)),
        (lambda x, y: segment(x, y, c - size * 0.04, c + size * 0.11, c + size * 0.15, c - size * 0.10, w),
         (255, 255, 255, 255)),
    ])


def main():
    parser = argparse.ArgumentParser(prog="tools/make_menu_pictures.py",
                                     description="Draws the menu's category pictures, medals and assembled "
                                                 "mark; the toys' pictures come from tools/render_pictures.py.")
    parser.add_argument("assets", nargs="?", metavar="ASSETS_DIR",
                        help="gets sprites/menu/ (default: the repository's assets/)")
    given = parser.parse_args().assets
    assets = Path(given) if given else Path(__file__).resolve().parent.parent / "assets"
    for pieces, colour in CATEGORIES:
        write_png(assets / "sprites" / "menu" / f"category_{pieces}.png", 128, 128, category(pieces, colour))
    for name, fill, rim in MEDALS:
        write_png(assets / "sprites" / "menu" / name, 96, 96, medal(fill, rim))
    write_png(assets / "sprites" / "menu" / "medal_assembled.png", 96, 96, assembled())


if __name__ == "__main__":
    main()
