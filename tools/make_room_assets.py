#!/usr/bin/env python3
"""Writes the room's stand-in sounds and the check bar's pictures.

The effect sounds are short sine tones, each of its own pitch, so that a listener can tell the
finish, fault and fitted sounds apart until the real effects are made. The pictures are drawn
pixel by pixel. Only the standard library is used, so the script runs on any machine:

    tools/make_room_assets.py [ASSETS_DIR ...]

Each ASSETS_DIR (default: the repository's assets/) gets sounds/ and textures/.
"""
import math
import struct
import sys
import wave
import zlib
from pathlib import Path

RATE = 22050

# File name, pitch in Hz, length in seconds. The order is the controller's clip order.
SOUNDS = [
    ("finish_a.wav", 880.0, 0.25),
    ("finish_b.wav", 988.0, 0.25),
    ("spare.wav", 440.0, 0.10),
    ("fault_a.wav", 196.0, 0.15),
    ("fault_b.wav", 175.0, 0.15),
    ("fault_c.wav", 165.0, 0.15),
    ("fitted.wav", 660.0, 0.12),
]


def write_tone(path, pitch, seconds):
    frames = int(RATE * seconds)
    fade = max(1, int(RATE * 0.01))  # soft edges, no click
    samples = bytearray()
    for i in range(frames):
        envelope = min(1.0, i / fade, (frames - 1 - i) / fade)
        value = 0.4 * envelope * math.sin(2.0 * math.pi * pitch * i / RATE)
        samples += struct.pack("<h", int(value * 32767))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(samples))


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y from the top."""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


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


def main():
    roots = [Path(p) for p in sys.argv[1:]] or [Path(__file__).resolve().parent.parent / "assets"]
    for root in roots:
        sounds = root / "sounds"
        textures = root / "textures"
        sounds.mkdir(parents=True, exist_ok=True)
        textures.mkdir(parents=True, exist_ok=True)
        for name, pitch, seconds in SOUNDS:
            write_tone(sounds / name, pitch, seconds)
        write_png(textures / "arrow.png", 32, 32, arrow)
        write_png(textures / "white.png", 4, 4, lambda x, y: (255, 255, 255, 255))


if __name__ == "__main__":
    main()
