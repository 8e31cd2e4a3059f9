#!/usr/bin/env python3
"""Writes the room's effect sounds and its interface pictures.

Everything is synthesised here, so the files can be made again at any time and nothing of anybody
else's is needed: the sounds are sums of sine tones under simple envelopes, the pictures are drawn
pixel by pixel with soft edges. The output is the same bytes on every run. Only the standard
library is used, so the script runs on any machine:

    tools/make_room_assets.py [ASSETS_DIR ...]

Each ASSETS_DIR (default: the repository's assets/) gets sounds/ and textures/.
"""
import argparse
import math
import random
import struct
import wave
from pathlib import Path

from pictures import write_png

RATE = 22050

# Equal-tempered pitches in Hz of the notes the sounds use.
NOTE = {
    "G2": 98.00, "A2": 110.00, "B2": 123.47,
    "G4": 392.00, "B4": 493.88,
    "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "A5": 880.00, "B5": 987.77,
    "C6": 1046.50, "E6": 1318.51, "G6": 1567.98,
}


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix_into(buffer, samples, start_seconds):
    start = int(RATE * start_seconds)
    if len(buffer) < start + len(samples):
        buffer.extend([0.0] * (start + len(samples) - len(buffer)))
    for i, value in enumerate(samples):
        buffer[start + i] += value


def bell(pitch, seconds, decay):
    """A struck note: the tone with a quiet octave above it, a 5 ms attack and an exponential decay."""
    out = []
    attack = int(RATE * 0.005)
    for i in range(int(RATE * seconds)):
        t = i / RATE
        envelope = min(1.0, i / attack) * math.exp(-t / decay)
        tone = math.sin(2 * math.pi * pitch * t) + 0.25 * math.sin(2 * math.pi * 2 * pitch * t)
        out.append(envelope * tone)
    return out


def arpeggio(notes, step, ring):
    """Notes struck one after another `step` seconds apart, the last one left to ring."""
    out = []
    for k, name in enumerate(notes):
        last = k == len(notes) - 1
        mix_into(out, bell(NOTE[name], ring if last else step * 3, 0.35 if last else 0.12), k * step)
    return out


def buzz(pitch, seconds):
    """A soft low hum: a few odd harmonics falling off fast (so nothing harsh), a slow wobble, and
    gentle ends. It says "not that one" without scolding."""
    out = []
    frames = int(RATE * seconds)
    edge = int(RATE * 0.02)
    for i in range(frames):
        t = i / RATE
        envelope = min(1.0, i / edge, (frames - 1 - i) / edge)
        wobble = 1.0 - 0.25 * (0.5 + 0.5 * math.sin(2 * math.pi * 14 * t))
        tone = sum(math.sin(2 * math.pi * pitch * h * t) / (h * h) for h in (1, 3, 5, 7))
        out.append(envelope * wobble * tone)
    return out


def click(seed):
    """A bright tick: a short burst of two high partials over a pinch of noise, gone in 60 ms."""
    noise = random.Random(seed)
    out = []
    for i in range(int(RATE * 0.06)):
        t = i / RATE
        tone = math.sin(2 * math.pi * 2400 * t) + 0.6 * math.sin(2 * math.pi * 3600 * t)
        out.append(math.exp(-t / 0.012) * tone + math.exp(-t / 0.002) * noise.uniform(-0.5, 0.5))
    return out


def normalised(samples, peak):
    highest = max(abs(s) for s in samples) or 1.0
    return [s * peak / highest for s in samples]


# File name and how it sounds. The order is the puzzle controller's clip order: two finish sounds,
# one the controller never plays, three fault sounds, the fitted sound.
SOUNDS = [
    ("finish_a.wav", lambda: arpeggio(["C5", "E5", "G5", "C6"], 0.09, 0.6), 0.5),
    ("finish_b.wav", lambda: arpeggio(["G4", "B4", "D5", "G5", "B5"], 0.075, 0.6), 0.5),
    ("spare.wav", lambda: arpeggio(["E5", "A5"], 0.12, 0.4), 0.35),
    ("fault_a.wav", lambda: buzz(NOTE["A2"], 0.22), 0.35),
    ("fault_b.wav", lambda: buzz(NOTE["G2"], 0.22), 0.35),
    ("fault_c.wav", lambda: buzz(NOTE["B2"], 0.22), 0.35),
    ("fitted.wav", lambda: click(7), 0.45),
]


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


def coverage(distance):
    """How much of a pixel a shape covers whose edge is `distance` pixels away (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def rgba(color, cover):
    r, g, b = color
    return (r, g, b, int(round(255 * cover)))


def arrow(x, y, size=32):
    """An upward chevron on a clear ground: the way the piece goes when it is sent."""
    cx = (size - 1) / 2.0
    # Two arms from the tip at the top down to the sides, 5 pixels thick.
    arm = abs(x - cx)
    on_chevron = 0 <= (y - 4) - arm * 0.9 <= 5 and arm <= 13
    on_shaft = arm <= 2.5 and 10 <= y <= 28
    if on_chevron or on_shaft:
        return (255, 255, 255, 255)
    return (255, 255, 255, 0)


def rounded_rect(x, y, width=128, height=64, radius=32):
    """A white pill, its ends half-circles: button and panel backgrounds, tinted by their images. The
    interface draws it in nine slices (assets/ui/button.json), each corner a quarter of a circle."""
    px, py = x + 0.5, y + 0.5
    dx = max(radius - px, 0.0, px - (width - radius))
    dy = max(radius - py, 0.0, py - (height - radius))
    return rgba((255, 255, 255), coverage(math.hypot(dx, dy) - radius))


def circle_distance(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def maci(x, y):
    """A bear's face ("maci"), the sign of the details panel: brown head and ears, a light muzzle,
    dark eyes and nose."""
    px, py = x + 0.5, y + 0.5
    layers = [
        ((122, 78, 44), min(circle_distance(px, py, 14, 14, 9), circle_distance(px, py, 50, 14, 9))),
        ((150, 98, 56), circle_distance(px, py, 32, 36, 24)),
        ((230, 200, 160), circle_distance(px, py, 32, 44, 10)),
        ((40, 28, 20), min(circle_distance(px, py, 23, 30, 3.2), circle_distance(px, py, 41, 30, 3.2))),
        ((40, 28, 20), circle_distance(px, py, 32, 40, 4)),
    ]
    color, alpha = (0, 0, 0), 0.0
    for layer_color, distance in layers:
        cover = coverage(distance)
        if cover > 0.0:
            color = tuple(int(round(c * (1 - cover) + l * cover)) for c, l in zip(color, layer_color)) \
                if alpha > 0.0 else layer_color
            alpha = max(alpha, cover)
    return rgba(color, alpha)


def cross(x, y, size=64, half_length=20, half_width=5):
    """A white X: closes the details panel."""
    px, py = x + 0.5 - size / 2, y + 0.5 - size / 2
    distance = float("inf")
    for sx in (1, -1):
        # Distance to a rounded bar along the diagonal (1, sx).
        along = (px + sx * py) / math.sqrt(2)
        across = (px * sx - py) / math.sqrt(2)
        over = max(abs(along) - half_length, 0.0)
        distance = min(distance, math.hypot(over, across) - half_width)
    return rgba((255, 255, 255), coverage(distance))


def star(x, y, size=64, outer=29, inner=12):
    """A white five-pointed star, tinted bronze, silver or gold where it is used."""
    px, py = x + 0.5 - size / 2, y + 0.5 - size / 2 + 2
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / 5 - math.pi / 2
        points.append((r * math.cos(a), r * math.sin(a)))
    inside = False
    edge = float("inf")
    for i in range(10):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
        vx, vy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((px - x1) * vx + (py - y1) * vy) / (vx * vx + vy * vy)))
        edge = min(edge, math.hypot(px - x1 - t * vx, py - y1 - t * vy))
    return rgba((255, 255, 255), coverage(-edge if inside else edge))


PICTURES = [
    ("arrow.png", 32, 32, arrow),
    ("white.png", 4, 4, lambda x, y: (255, 255, 255, 255)),
    ("button.png", 128, 64, rounded_rect),
    ("maci.png", 64, 64, maci),
    ("x.png", 64, 64, cross),
    ("star.png", 64, 64, star),
]


def main():
    parser = argparse.ArgumentParser(prog="tools/make_room_assets.py",
                                     description="Writes the room's effect sounds and interface pictures.")
    parser.add_argument("roots", nargs="*", metavar="ASSETS_DIR",
                        help="each gets sounds/ and textures/ (default: the repository's assets/)")
    roots = [Path(p) for p in parser.parse_args().roots] or [Path(__file__).resolve().parent.parent / "assets"]
    for root in roots:
        sounds = root / "sounds"
        textures = root / "textures"
        sounds.mkdir(parents=True, exist_ok=True)
        textures.mkdir(parents=True, exist_ok=True)
        for name, make, peak in SOUNDS:
            write_wav(sounds / name, normalised(make(), peak))
        for name, width, height, pixel in PICTURES:
            write_png(textures / name, width, height, pixel)


if __name__ == "__main__":
    main()
