"""The toys of the shipped catalogue, assets/catalogue/FishingKnots.json, for the tools that take toy
names: each refuses a name the catalogue does not list rather than doing nothing in silence."""

import json
from pathlib import Path

CATALOGUE = Path("assets/catalogue/FishingKnots.json")
CATEGORIES = [("Three", 3), ("Five", 5), ("Seven", 7), ("Ten", 10), ("Thirteen", 13)]


def toys():
    """(model name, picture name, piece count) of every listed toy, in catalogue order."""
    catalogue = json.loads(CATALOGUE.read_text(encoding="utf-8"))
    for category, pieces in CATEGORIES:
        for model, picture in zip(catalogue.get(category + "Prefab_name", []),
                                  catalogue.get(category + "Texture_name", [])):
            yield model, picture, pieces


def refuse_unknown(parser, names):
    """Stops the tool through its argument parser when a name is not in the catalogue."""
    listed = [model for model, _, _ in toys()]
    for name in names:
        if name not in listed:
            parser.error(f"'{name}' is not in {CATALOGUE} (it lists: {', '.join(listed)}); "
                         "docs/authoring.md says how to list a toy")
